#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace ostrel {

// The app's one error value: what failed (domain and code) and the text a screen shows. Thrown by
// asynchronous work and caught by the screens, which show `message`.
struct AppError : std::exception {
  QString domain;
  int code = 0;
  QString message;
  std::optional<QString> cause;

  AppError() = default;
  AppError(QString domain, int code, QString message, std::optional<QString> cause = std::nullopt)
      : domain(std::move(domain)),
        code(code),
        message(std::move(message)),
        cause(std::move(cause)) {}

  const char* what() const noexcept override {
    what_ = message.toStdString();
    return what_.c_str();
  }

private:
  mutable std::string what_;
};

}  // namespace ostrel
