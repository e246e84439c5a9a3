#include "trading/common/TradingErrors.h"

#include "platform/AppError.h"
#include "platform/EmailAddresses.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

QString maskedFailureText(const std::exception& error) {
  const auto* app = dynamic_cast<const AppError*>(&error);
  const QString text = app ? app->message() : QString::fromUtf8(error.what());
  return maskEmailAddresses(text, QString(TradingKeys::emailReplacement));
}

}  // namespace ostrel
