#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "messages/GameRecords.h"

namespace ostrel {

// The dashboard's swaps cache document: id and reward card ids per swap. A document that is not
// an array of such objects reads as empty. Pure; any thread.
QByteArray encodeSwapsPreview(const std::vector<game::SwapDefinition>& swaps);
std::vector<game::SwapDefinition> decodeSwapsPreview(const QByteArray& data);

// The part of a reply that the preview reads: the swaps, in order, that bring one of the first
// `rewardIds` distinct reward ids (trimmed, not empty), each with its id and only the reward cards
// that bring a new one. Nothing else is read, so nothing else is stored.
std::vector<game::SwapDefinition> usedSwapsPreview(const std::vector<game::SwapDefinition>& swaps,
                                                   std::size_t rewardIds);

// The reward card ids the preview shows, in order, trimmed, without empty ones or repeats.
QStringList swapsPreviewIds(const std::vector<game::SwapDefinition>& swaps, std::size_t rewardIds);

}  // namespace ostrel
