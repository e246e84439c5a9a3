/*
 * Builds the error value with a UTF-8 copy of its message, because `what` returns a pointer that
 * must stay valid after the call.
 */
#include "platform/AppError.h"

namespace ostrel {

// `what_` reads the member `message_`, not the moved-from parameter, so `message_` must stay
// declared before it.
AppError::AppError(QString domain, int code, QString message, std::optional<QString> cause)
    : domain_(std::move(domain)),
      code_(code),
      message_(std::move(message)),
      cause_(std::move(cause)),
      what_(message_.toStdString()) {}

AppError AppError::cancellation() {
  return AppError(QString(kCancellationDomain), 1, QStringLiteral("The operation was cancelled."));
}

bool AppError::isCancellation() const {
  // The code and message play no part: any error in this domain counts.
  return domain_ == kCancellationDomain;
}

bool AppError::operator==(const AppError& other) const {
  return domain_ == other.domain_ && code_ == other.code_ && message_ == other.message_ &&
         cause_ == other.cause_;
}

QString failureText(const std::exception& error) {
  if (const auto* appError = dynamic_cast<const AppError*>(&error)) return appError->message();
  return QString::fromUtf8(error.what());
}

}  // namespace ostrel
