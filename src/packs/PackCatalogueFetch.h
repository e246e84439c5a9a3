#pragma once

#include <qcoro/qcorotask.h>
#include <functional>
#include <vector>

#include "cards/PackImageLoader.h"
#include "packs/PackCatalogue.h"

namespace ostrel {

class Clock;

// The pack catalogue as every pack screen reads it: GetPacks, its payload decoded strictly, the
// packs whose offer has ended dropped, and those `keep` refuses (when given); the first of the
// rest up to the shown-list limit, in document order. Call and decoding errors reach the caller
// unchanged; there is no fallback catalogue. Null `getPacks`: the shared game client; null
// `clock`: the shared clock.
QCoro::Task<std::vector<PackDefinition>> fetchPackDefinitions(
    PackCatalogueFetch getPacks = {}, Clock* clock = nullptr,
    std::function<bool(const PackDefinition&)> keep = {});

}  // namespace ostrel
