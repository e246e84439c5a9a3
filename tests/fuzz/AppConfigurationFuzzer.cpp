// The app configuration document (the shipped one or the file OSTREL_APP_CONFIG names) and every
// value read from it.

#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/AppConfiguration.h"

// libFuzzer calls this repeatedly in one process. Nothing is compared: a crash, a hang or a
// sanitizer report is what counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  // The result is a configuration and not an optional, so the values below are read even when the
  // bytes are no usable document.
  const AppConfiguration configuration =
      AppConfiguration::fromJson(fuzz::bytesOf(data, size), QStringLiteral("fuzz"));
  (void)configuration.appIdentifier();
  for (const ServerEndpoint& endpoint :
       {configuration.gameServer(), configuration.gamesServer(), configuration.marketServer(),
        configuration.tradingServer()}) {
    (void)endpoint;
  }
  (void)configuration.lanServerHost();
  (void)configuration.trustRootsFile();
  (void)configuration.imageCdnBaseUrl();
  (void)configuration.googleSignIn().isConfigured();
  (void)configuration.appleSignIn().isConfigured();
  (void)configuration.marketPriceGuideNames();
  (void)configuration.marketGameModeAbbreviation();
  (void)configuration.resourcesDirectory();
  (void)configuration.value(QStringLiteral("AdMobApplicationID"));
  // Zero lets libFuzzer keep the input in its corpus.
  return 0;
}
