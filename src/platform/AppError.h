#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace ostrel {

// The app's one error value: what coroutines throw and screens show. `message` is the text for
// the user; `cause` is the underlying failure where one is known (a status text, a library error).
//
// Cancellation is an AppError too (domain "Cancellation"), so that a screen's catch sees it as
// one more failure; `isCancellation()` tells it apart.
class AppError : public std::exception {
public:
  AppError(QString domain, int code, QString message, std::optional<QString> cause = std::nullopt);

  // What a cancelled sleep or task throws.
  static AppError cancellation();
  bool isCancellation() const;

  const QString& domain() const { return domain_; }
  int code() const { return code_; }
  const QString& message() const { return message_; }
  const std::optional<QString>& cause() const { return cause_; }

  // `message` in UTF-8.
  const char* what() const noexcept override { return what_.c_str(); }

  bool operator==(const AppError& other) const;

private:
  QString domain_;
  int code_;
  QString message_;
  std::optional<QString> cause_;
  std::string what_;
};

inline constexpr QLatin1StringView kCancellationDomain{"Cancellation"};

// The text a screen shows for a failure: an AppError's message, else the exception's text.
QString failureText(const std::exception& error);

}  // namespace ostrel
