#pragma once

#include <QString>
#include <cstdint>

namespace ostrel {

// 1 000 000 and more as whole millions with "M", 1000 and more as whole thousands with "K", else
// the number ("12K", "1M"). Pure; any thread.
QString compactCountText(std::int64_t n);

// 1000 and more as whole thousands with a lower-case "k" and no millions step ("1250k"), else
// the number. Pure; any thread.
QString compactCoinText(std::int32_t n);

}  // namespace ostrel
