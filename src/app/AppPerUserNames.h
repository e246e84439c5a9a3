#pragma once

#include <vector>

#include "players/PerUserNames.h"

namespace ostrel {

// Every file and settings key the app names after the signed-in account.
std::vector<PerUserName> appPerUserNames();

}  // namespace ostrel
