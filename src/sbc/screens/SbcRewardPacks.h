#pragma once

#include <QString>
#include <optional>

#include "messages/game.pb.h"

namespace ostrel {

// A reward pack as the SBC screens show it: its normalised id, display name and artwork address
// on the image CDN.
struct SBCRewardPackInfo {
  QString id;
  QString name;
  QString imageURL;

  bool operator==(const SBCRewardPackInfo&) const = default;
};

// The pack id trimmed and lower-cased, then put through the alias table (looked up without a
// leading "valuo_pack_", which otherwise stays on). Pure; any thread.
QString normalizeSbcRewardPackId(const QString& packId);

// The catalogue entry of the id, or a name and artwork made from the id when the catalogue does
// not know it; every id yields one. `cdnBaseUrl` has no trailing "/"; the overload without it
// takes the app's image CDN. Pure; any thread.
SBCRewardPackInfo sbcRewardPackInfo(const QString& packId, const QString& cdnBaseUrl);
SBCRewardPackInfo sbcRewardPackInfo(const QString& packId);

// One line naming the first `limit` packs with an id ("Gold Pack • Rare Pack x2 • +3 more"), or
// nothing when no pack has an id. Pure; any thread.
std::optional<QString> sbcRewardPackSummary(
    const google::protobuf::RepeatedPtrField<game::SwapPackReward>& packs, int limit);

// A set's subtitle without its "• Console: …" and "• PC: …" price annotations, trimmed. Pure;
// any thread.
QString cleanSbcSubtitle(const QString& subtitle);

}  // namespace ostrel
