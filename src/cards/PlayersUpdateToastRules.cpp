/*
 * Holds the toast's sizing and text rules as functions of their arguments alone. Card and frame
 * heights share the ratio 475:828. The rules for initials and image keys trim first and then work
 * on UTF-8 views into the record, making a QString at the end.
 */
#include "cards/PlayersUpdateToastRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "players/UnicodeText.h"

namespace ostrel {
namespace {

QString text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

PlayersUpdateToastMetrics PlayersUpdateToastMetrics::forWidth(double availableWidth) {
  PlayersUpdateToastMetrics metrics;
  // The layouts meet in a jump: 699 gives the narrow maximum of 404, 700 gives 540. A width of 390
  // gives a card of 366 by about 210.
  metrics.wide = availableWidth >= 700;
  metrics.cardWidth = metrics.wide ? std::clamp(availableWidth - 160, 280.0, 720.0)
                                   : std::clamp(availableWidth - 24, 280.0, 404.0);
  metrics.cardHeight = metrics.cardWidth * 475.0 / 828.0;
  return metrics;
}

double playersUpdateToastFrameHeight(std::optional<HorizontalSizeClass> sizeClass) {
  return (sizeClass == HorizontalSizeClass::Regular ? 720.0 : 404.0) * 475.0 / 828.0;
}

QString playersUpdateCountBadgeText(int playerCount) {
  return QString::number(std::min(playerCount, 3)) + QStringLiteral(" NEW");
}

QString playerInitials(const PlayerRecord& record) {
  // Only an absent name falls back to the id; a blank name ends as "?".
  const std::string& source = record.name ? *record.name : record.id;
  const std::string_view trimmed = unicode::trimWhitespaceAndNewlines(source);
  if (trimmed.empty()) return QStringLiteral("?");
  std::string initials;
  int words = 0;
  std::size_t start = 0;
  while (start <= trimmed.size() && words < 2) {
    const std::size_t end = std::min(trimmed.find(' ', start), trimmed.size());
    // Adjacent spaces leave an empty piece that doesn't count as a word, so "ana  de souza" gives
    // "AD".
    if (end > start) {
      const auto clusters = unicode::graphemeClusters(trimmed.substr(start, end - start));
      if (!clusters.empty()) initials += clusters.front();
      ++words;
    }
    start = end + 1;
  }
  const QString result = text(unicode::upperCased(initials));
  return result.isEmpty() ? QStringLiteral("?") : result;
}

std::optional<QString> playersUpdateImageKey(const PlayerRecord& record) {
  if (record.cardImage) {
    const std::string_view image = unicode::trimWhitespaceAndNewlines(*record.cardImage);
    if (!image.empty()) return text(image);
  }
  std::string_view id = unicode::trimWhitespaceAndNewlines(record.id);
  if (id.empty()) return std::nullopt;
  // Runs after trimming, so " id42 " gives "42".
  if (id.substr(0, 2) == "id") id.remove_prefix(2);
  return text(id);
}

}  // namespace ostrel
