#pragma once

#include <qcoro/qcorotask.h>
#include <vector>

#include "cards/PackImageLoader.h"
#include "packs/PackCatalogue.h"

namespace ostrel {

class Clock;

// The pack catalogue as every pack screen reads it: GetPacks, its payload decoded strictly, the
// packs whose offer has ended dropped, document order. Call and decoding errors reach the caller
// unchanged; there is no fallback catalogue. Null `getPacks`: the shared game client; null
// `clock`: the shared clock.
QCoro::Task<std::vector<PackDefinition>> fetchPackDefinitions(PackCatalogueFetch getPacks = {},
                                                              Clock* clock = nullptr);

}  // namespace ostrel
