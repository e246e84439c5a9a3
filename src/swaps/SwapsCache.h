#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "messages/GameRecords.h"

namespace ostrel {

class Settings;

// The cached copy of the last swap list, as JSON records with the definition's field names.
// Unknown fields are not kept, and a definition without rewards comes back with empty rewards.
struct CachedCardRequirement {
  std::string cardID;
  qint32 count = 0;
};
struct CachedPackReward {
  std::string packID;
  qint32 count = 0;
};
struct CachedPlayerReward {
  std::string cardID;
  qint32 count = 0;
};
struct CachedRewards {
  qint32 coins = 0;
  qint32 xp = 0;
  std::vector<CachedPackReward> packs;
  std::vector<CachedPlayerReward> players;
};
struct CachedSwap {
  std::string id;
  std::string name;
  std::string subtitle;
  std::string themeColor;
  std::string bannerImageURL;
  qint32 requiredCount = 0;
  std::vector<CachedCardRequirement> requiredCards;
  CachedRewards rewards;
  qint64 expiresAt = 0;
  qint32 maxCompletionsPerUser = 0;
  qint32 userCompletions = 0;

  static CachedSwap fromDefinition(const game::SwapDefinition& definition);
  game::SwapDefinition toDefinition() const;
};

// The JSON text of a list of records (compact, every key written).
QByteArray encodeSwapsCache(const std::vector<CachedSwap>& swaps);
// The records of a stored text; empty unless every record has every key with its type and
// width (unknown keys are ignored).
std::vector<CachedSwap> decodeSwapsCache(const QByteArray& data);

// The swaps cache in the settings, under "cached_swaps_v1_" and the per-user part of the user
// name (the signed-in account). Main thread.
class SwapsCache {
public:
  explicit SwapsCache(Settings& settings) : settings_(settings) {}

  static QString storageKey(const QString& username);
  // Stores the list (an empty one too) and removes the device-wide value of earlier versions.
  void save(const std::vector<game::SwapDefinition>& swaps, const QString& username);
  // The stored list, or an empty one when there is none or it does not decode.
  std::vector<CachedSwap> load(const QString& username) const;

private:
  Settings& settings_;
};

}  // namespace ostrel
