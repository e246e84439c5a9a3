#include "packs/PackCatalogueFetch.h"

#include "net/GRPCLoginService.h"

namespace ostrel {

QCoro::Task<std::vector<PackDefinition>> fetchPackDefinitions(PackCatalogueFetch getPacks,
                                                              Clock* clock) {
  if (!getPacks) getPacks = [] { return GRPCLoginService::shared().getPacks(); };
  std::function<std::vector<PackDefinition>(const QByteArray&)> decode =
      [](const QByteArray& payload) { return decodePacksResponse(payload).packs; };
  co_return co_await ostrel::fetchPackDefinitions<PackDefinition>(std::move(getPacks),
                                                                  std::move(decode), clock);
}

}  // namespace ostrel
