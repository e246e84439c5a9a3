/*
 * Turns a failure into masked screen text; the pointer overload rethrows what it holds to learn
 * its type, then passes a standard exception to the other overload.
 */
#include "trading/common/TradingErrors.h"

#include "net/CallFailureText.h"
#include "platform/AppError.h"
#include "platform/EmailAddresses.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

QString maskedFailureText(const std::exception& error) {
  return maskEmailAddresses(callFailureText(error), QString(TradingKeys::emailReplacement));
}

QString maskedFailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return maskedFailureText(caught);
  } catch (...) {
  }
  return QStringLiteral("Something went wrong.");
}

}  // namespace ostrel
