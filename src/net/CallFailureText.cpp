/*
 * Words failed calls for the user and sorts out transport failures, which get a general
 * "unavailable" text in place of their status. Failures arrive either as a raw GrpcCallFailure,
 * which callFailureError turns into an AppError, or as an exception already mapped, which is
 * recognised by its domain and code.
 */
#include "net/CallFailureText.h"

#include <grpcpp/support/status_code_enum.h>

#include "net/GameClientKeys.h"
#include "net/GamesClientKeys.h"
#include "net/GrpcCall.h"
#include "net/GrpcStatusName.h"
#include "platform/AppError.h"
#include "platform/OperationTimeout.h"

namespace ostrel {

bool isTransportStatus(int code) {
  return code == grpc::StatusCode::UNAVAILABLE || code == grpc::StatusCode::DEADLINE_EXCEEDED;
}

bool isTransportFailure(const AppError& error) {
  // A timeout counts whatever its code; the other domains also need a transport status code.
  if (error.domain() == kTimeoutErrorDomain) return true;
  // The game and trading clients map call failures under one domain, the games client its own.
  return (error.domain() == GameErrorDomain::failure ||
          error.domain() == GamesErrorDomain::games) &&
         isTransportStatus(error.code());
}

bool isTransportFailure(const std::exception& error) {
  const auto* appError = dynamic_cast<const AppError*>(&error);
  return appError && isTransportFailure(*appError);
}

QString callFailureText(const std::exception& error) {
  const auto* appError = dynamic_cast<const AppError*>(&error);
  // Exceptions other than AppError, and AppErrors of other kinds, keep their own failure text.
  if (!appError || !isTransportFailure(*appError)) return failureText(error);
  if (appError->domain() == GamesErrorDomain::games) return QString(GamesText::unavailable);
  return QString(GameText::unavailable);
}

namespace {

QString statusLine(const GrpcCallFailure& failure) {
  return QStringLiteral("FAILURE ") + grpcStatusName(failure.statusCode()) + QStringLiteral(": ") +
         failure.statusMessage();
}

}  // namespace

std::optional<QString> hiddenStatusLine(const GrpcCallFailure& failure) {
  if (!isTransportStatus(failure.statusCode())) return std::nullopt;
  return statusLine(failure);
}

QString callFailureText(const GrpcCallFailure& failure, FailureCause cause,
                        QLatin1StringView unavailableText) {
  // Tested before the status code, so an oversized reply gets its own text even under a transport
  // status.
  if (failure.isReplyTooLarge()) return QString(kReplyTooLargeText);
  if (isTransportStatus(failure.statusCode())) return QString(unavailableText);
  QString text = statusLine(failure);
  if (cause == FailureCause::shown && failure.cause()) {
    text += QStringLiteral(" (cause: ") + *failure.cause() + u')';
  }
  return text;
}

AppError callFailureError(QLatin1StringView domain, const GrpcCallFailure& failure,
                          FailureCause cause, QLatin1StringView unavailableText) {
  // The code survives in the AppError, so isTransportFailure can still classify it if the domain
  // is one it knows. The status line goes along only when the text hides it.
  return AppError(QString(domain), failure.statusCode(),
                  callFailureText(failure, cause, unavailableText), hiddenStatusLine(failure));
}

}  // namespace ostrel
