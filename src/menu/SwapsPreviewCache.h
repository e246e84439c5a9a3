#pragma once

#include <QByteArray>
#include <vector>

#include "messages/GameRecords.h"

namespace ostrel {

// The dashboard's swaps cache document: id and reward card ids per swap. A document that is not
// an array of such objects reads as empty. Pure; any thread.
QByteArray encodeSwapsPreview(const std::vector<game::SwapDefinition>& swaps);
std::vector<game::SwapDefinition> decodeSwapsPreview(const QByteArray& data);

}  // namespace ostrel
