#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

namespace ostrel {

// Display names of nation, league and club ids: built once on first use (also under concurrent
// first use) and never changed; any thread.
const QHash<std::int64_t, QString>& nationNamesById();
const QHash<std::int64_t, QString>& leagueNamesById();
const QHash<std::int64_t, QString>& clubNamesById();

}  // namespace ostrel
