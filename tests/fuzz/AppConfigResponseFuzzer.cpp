// The server's app configuration (the JSON document of the GetAppConfig reply) and the review
// account rule over it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzInput.h"
#include "app/AppConfigResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const std::optional<AppConfigResponse> response =
      AppConfigResponse::decode(fuzz::bytesOf(data, size));
  if (!response) return 0;
  for (const QString& username : {QString(), QStringLiteral(" Reviewer@Example.com ")}) {
    (void)isReviewPlaceholderAccount(
        username, response->hidePlayerFaces, response->reviewPlaceholderMode,
        response->reviewPlaceholderEmailGateEnabled, response->reviewPlaceholderEmailHashes);
  }
  return 0;
}
