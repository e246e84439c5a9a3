#pragma once

// Texts as the messages carry them (UTF-8), and the session that a signed request names.

#include <QString>
#include <string>

namespace ostrel::wire {

inline std::string utf8(const QString& text) {
  return text.toStdString();
}

inline QString text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

template <class Request>
void setSession(Request& request, const QString& token) {
  request.mutable_session()->set_session_token(utf8(token));
}

}  // namespace ostrel::wire
