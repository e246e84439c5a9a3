#pragma once

#include <qcoro/qcorotask.h>

#include "teams/MyTeam.h"
#include "teams/TeamsServices.h"

namespace ostrel {

// True when the squad holds no card (nothing is asked) or every placed card id is, spelled
// exactly, among the owned ids: the server's list, else (the request failed) the owned-card ids
// file. An empty owned set passes no squad with a card. Never throws.
QCoro::Task<bool> validateSquadOwnership(MyTeam team, TeamsServices services);

}  // namespace ostrel
