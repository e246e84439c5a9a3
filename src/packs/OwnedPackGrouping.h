#pragma once

#include <QString>
#include <map>
#include <vector>

#include "messages/game.pb.h"

namespace ostrel {

// The saved packs by the pack id of their snapshot ("" for an entry without one), each group
// in the order of `packs`.
std::map<QString, std::vector<game::OwnedPack>> groupOwnedPacksByPackID(
    const std::vector<game::OwnedPack>& packs);

}  // namespace ostrel
