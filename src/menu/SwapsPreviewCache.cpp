/*
 * Turns swap definitions into a small JSON document and back, and cuts a list of swaps down to
 * what a preview needs. Encoding and decoding mirror each other on two keys, so a change to one
 * has to be made in the other. The id list is drawn from the cut-down swaps, so both follow the
 * same limit and the same rule for repeats.
 */
#include "menu/SwapsPreviewCache.h"

#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

namespace ostrel {

QByteArray encodeSwapsPreview(const std::vector<game::SwapDefinition>& swaps) {
  nlohmann::json document = nlohmann::json::array();
  for (const game::SwapDefinition& swap : swaps) {
    nlohmann::json ids = nlohmann::json::array();
    for (const game::SwapPlayerReward& reward : swap.rewards().players())
      ids.push_back(reward.card_id());
    document.push_back({{"id", swap.id()}, {"rewardPlayerIds", std::move(ids)}});
  }
  // Ids are the server's bytes; invalid UTF-8 is replaced rather than failing the write.
  const std::string text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return QByteArray::fromStdString(text);
}

std::vector<game::SwapDefinition> decodeSwapsPreview(const QByteArray& data) {
  const nlohmann::json document = nlohmann::json::parse(data.constBegin(), data.constEnd(), nullptr,
                                                        /*allow_exceptions=*/false);
  // With exceptions off, a parse error yields a discarded value, which is not an array and so ends
  // here too.
  if (!document.is_array()) return {};
  std::vector<game::SwapDefinition> swaps;
  for (const nlohmann::json& entry : document) {
    // One malformed entry rejects the whole document, including the swaps already decoded.
    if (!entry.is_object()) return {};
    const auto id = entry.find("id");
    const auto ids = entry.find("rewardPlayerIds");
    if (id == entry.end() || !id->is_string() || ids == entry.end() || !ids->is_array()) return {};
    game::SwapDefinition swap;
    swap.set_id(id->get<std::string>());
    for (const nlohmann::json& cardId : *ids) {
      if (!cardId.is_string()) return {};
      game::SwapPlayerReward* reward = swap.mutable_rewards()->add_players();
      reward->set_card_id(cardId.get<std::string>());
      // The document holds no counts, so a reward encoded with count 3 comes back with 1.
      reward->set_count(1);
    }
    swaps.push_back(std::move(swap));
  }
  return swaps;
}

// With a limit of 3, swaps A [1, 1, 2], B [2] and C [3, 4] give A [1, 2] and C [3]: B brings
// nothing new, and 4 comes after the limit is reached.
std::vector<game::SwapDefinition> usedSwapsPreview(const std::vector<game::SwapDefinition>& swaps,
                                                   std::size_t rewardIds) {
  std::vector<game::SwapDefinition> used;
  QSet<QString> taken;
  const auto full = [&] { return static_cast<std::size_t>(taken.size()) >= rewardIds; };
  for (const game::SwapDefinition& swap : swaps) {
    if (full()) break;
    game::SwapDefinition kept;
    kept.set_id(swap.id());
    for (const game::SwapPlayerReward& reward : swap.rewards().players()) {
      if (full()) break;
      // A repeat or an empty id adds nothing to the preview; kept, a server's repeats would
      // grow the stored document without bound.
      const QString id = QString::fromStdString(reward.card_id()).trimmed();
      if (id.isEmpty() || taken.contains(id)) continue;
      taken.insert(id);
      game::SwapPlayerReward* copy = kept.mutable_rewards()->add_players();
      // The id is copied untrimmed; the trimmed form serves only the comparison, so
      // swapsPreviewIds trims again.
      copy->set_card_id(reward.card_id());
      copy->set_count(reward.count());
    }
    if (kept.rewards().players_size() > 0) used.push_back(std::move(kept));
  }
  return used;
}

QStringList swapsPreviewIds(const std::vector<game::SwapDefinition>& swaps, std::size_t rewardIds) {
  // The used part holds each distinct id once, in order.
  QStringList ids;
  for (const game::SwapDefinition& swap : usedSwapsPreview(swaps, rewardIds)) {
    for (const game::SwapPlayerReward& reward : swap.rewards().players()) {
      ids.append(QString::fromStdString(reward.card_id()).trimmed());
    }
  }
  return ids;
}

}  // namespace ostrel
