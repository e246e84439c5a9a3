/*
 * Checks that every card placed in a squad is owned. The server is asked first and the file is
 * read only when that request fails. An empty answer from the server is no failure: it rejects the
 * squad without a look at the file.
 */
#include "teams/SquadOwnership.h"

#include <QSet>

#include "net/GRPCLoginService.h"

namespace ostrel {

namespace {

QCoro::Task<std::optional<QSet<QString>>> serverOwnedIds(const TeamsServices& services) {
  try {
    // A call that was not set counts as a failed request and leads to the file.
    if (!services.getOwnedCards) co_return std::nullopt;
    const std::vector<CardCount> owned = co_await services.getOwnedCards();
    // Only the ids count here: a card the server lists with a count of 0 is still owned.
    QSet<QString> ids;
    for (const CardCount& entry : owned) {
      if (!entry.cardId.isEmpty()) ids.insert(entry.cardId);
    }
    co_return ids;
  } catch (...) {
    co_return std::nullopt;
  }
}

// Failures end as an empty set, which the caller answers with false.
QCoro::Task<QSet<QString>> fileOwnedIds(const TeamsServices& services) {
  try {
    if (!services.loadOwnedCardIdsFile) co_return QSet<QString>();
    co_return co_await services.loadOwnedCardIdsFile();
  } catch (...) {
    co_return QSet<QString>();
  }
}

}  // namespace

// Both parameters are taken by value so the coroutine frame owns them across suspensions; the
// helpers' references point into this frame.
QCoro::Task<bool> validateSquadOwnership(MyTeam team, TeamsServices services) {
  const std::vector<QString> placed = team.placedCardIds();
  if (placed.empty()) co_return true;
  std::optional<QSet<QString>> owned = co_await serverOwnedIds(services);
  if (!owned) {
    QSet<QString> fromFile = co_await fileOwnedIds(services);
    owned = std::move(fromFile);
  }
  if (owned->isEmpty()) co_return false;
  for (const QString& id : placed)
    if (!owned->contains(id)) co_return false;
  co_return true;
}

}  // namespace ostrel
