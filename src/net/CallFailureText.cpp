#include "net/CallFailureText.h"

#include "net/GrpcCall.h"
#include "net/GrpcStatusName.h"

namespace ostrel {

QString callFailureText(const GrpcCallFailure& failure, FailureCause cause) {
  if (failure.isReplyTooLarge()) return QString(kReplyTooLargeText);
  QString text = QStringLiteral("FAILURE ") + grpcStatusName(failure.statusCode()) +
                 QStringLiteral(": ") + failure.statusMessage();
  if (cause == FailureCause::shown && failure.cause()) {
    text += QStringLiteral(" (cause: ") + *failure.cause() + u')';
  }
  return text;
}

}  // namespace ostrel
