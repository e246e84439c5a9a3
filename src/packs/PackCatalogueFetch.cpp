/*
 * Binds the generic pack fetch to the catalogue, supplying the default call, the strict decoder
 * and the shown-list limit.
 */
#include "packs/PackCatalogueFetch.h"

#include "net/GRPCLoginService.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

QCoro::Task<std::vector<PackDefinition>> fetchPackDefinitions(
    PackCatalogueFetch getPacks, Clock* clock, std::function<bool(const PackDefinition&)> keep) {
  if (!getPacks) getPacks = [] { return GRPCLoginService::shared().getPacks(); };
  std::function<std::vector<PackDefinition>(const QByteArray&)> decode =
      [](const QByteArray& payload) { return decodePacksResponse(payload).packs; };
  // The explicit template argument selects the generic fetch and rules out this function itself.
  co_return co_await ostrel::fetchPackDefinitions<PackDefinition>(
      std::move(getPacks), std::move(decode), clock, std::move(keep), std::size_t(kShownListLimit));
}

}  // namespace ostrel
