/*
 * Turns a list of opened cards into the choices the results screen needs: the hero, the card
 * orders, the tint, the sizes, the downloads and where a drag sends a card. The card functions
 * leave the list as it is and mostly return positions in it, so a result fits only the list it was
 * worked out from. The hero choice and the two orders share the rating and new rules but break id
 * ties in opposite directions.
 */
#include "packs/results/PackResultsRules.h"

#include <QSet>
#include <algorithm>
#include <numeric>

#include "cards/CardFaceRules.h"

namespace ostrel {

namespace {

// Whether `card` replaces `best` as the best pull.
bool beats(const PackCardDisplay& card, const PackCardDisplay& best) {
  // An absent rating compares below a present one, so an unrated card wins only when no card is
  // rated.
  if (card.rating != best.rating) return card.rating > best.rating;
  if (card.isNew != best.isNew) return card.isNew;
  // Equal ids give false, so the scan keeps the earlier of two equal cards.
  return best.id < card.id;
}

std::vector<std::size_t> ordered(const std::vector<PackCardDisplay>& cards, bool ratingAscending) {
  std::vector<std::size_t> positions(cards.size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  std::sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
    const PackCardDisplay& x = cards[a];
    const PackCardDisplay& y = cards[b];
    if (x.rating != y.rating) return ratingAscending ? x.rating < y.rating : x.rating > y.rating;
    if (x.isNew != y.isNew) return x.isNew;
    if (x.id != y.id) return x.id < y.id;
    // The stored position settles full ties. std::sort is not stable, so without it the order of
    // two copies of one card would be unspecified.
    return a < b;
  });
  return positions;
}

}  // namespace

std::optional<std::size_t> bestPullPosition(const std::vector<PackCardDisplay>& cards) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!best || beats(cards[i], cards[*best])) best = i;
  }
  return best;
}

QString normalizedAccentKey(const std::optional<QString>& colorKey) {
  QString key = colorKey.value_or(QString()).trimmed().toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  return key;
}

QColor accentTint(const std::optional<QString>& colorKey) {
  const QString key = normalizedAccentKey(colorKey);
  const auto has = [&](const char* word) { return key.contains(QLatin1String(word)); };
  // The platform's yellow and cyan in the dark appearance.
  static const QColor systemYellow = QColor::fromRgbF(1.0f, 0.839f, 0.039f);
  static const QColor systemCyan = QColor::fromRgbF(0.392f, 0.824f, 1.0f);
  // The tests look for substrings, so their order decides for a key with two keywords: "Rare Gold"
  // becomes "rare_gold" and gets the blue of "rare", not the gold tint.
  if (has("legend") || has("icon")) return systemYellow;
  if (has("toty")) return QColor::fromRgbF(0.30f, 0.75f, 1.00f);
  if (has("epic") || has("purple")) return QColor::fromRgbF(0.75f, 0.35f, 1.00f);
  if (has("rare") || has("blue")) return QColor::fromRgbF(0.30f, 0.75f, 1.00f);
  if (has("green")) return QColor::fromRgbF(0.25f, 0.90f, 0.55f);
  if (has("gold")) return QColor::fromRgbF(0.95f, 0.85f, 0.35f);
  return systemCyan;
}

std::vector<std::size_t> swipeOrder(const std::vector<PackCardDisplay>& cards) {
  return ordered(cards, true);
}

std::vector<std::size_t> gridOrder(const std::vector<PackCardDisplay>& cards) {
  return ordered(cards, false);
}

std::vector<std::size_t> gridRest(const std::vector<PackCardDisplay>& cards) {
  std::vector<std::size_t> rest = gridOrder(cards);
  // With two new cards rated 90, ids "a" and "b", the grid order starts with "a" but the hero is
  // "b", so the hero is erased by its position and not by dropping the front.
  if (const auto best = bestPullPosition(cards)) std::erase(rest, *best);
  return rest;
}

PackResultsGridLayout packResultsGridLayout(double width, bool regularWidth, bool reducedEffects,
                                            bool olderIPad, std::size_t cardCount) {
  PackResultsGridLayout layout;
  layout.usableWidth = std::max(width - 32, 0.0);
  if (!regularWidth || reducedEffects) {
    layout.columns = 3;
  } else {
    layout.columns = layout.usableWidth >= 900 ? 5 : 4;
  }
  // A regular width of 932 leaves 900 usable, which gives 5 columns without reduced effects; the
  // hero's 558 is capped to 420, with a height of 567.
  const double heroWidth = std::min(layout.usableWidth * 0.62, regularWidth ? 420.0 : 340.0);
  layout.heroSize = QSizeF(heroWidth, heroWidth * 1.35);
  layout.simplifiedCells = reducedEffects || olderIPad || !regularWidth || cardCount > 24;
  layout.animatedCells = !reducedEffects && !olderIPad && cardCount < 37;
  return layout;
}

QSizeF packResultsSwipeCardSize(double width, bool regularWidth) {
  const double cardWidth = std::max(std::min(width * 0.78, regularWidth ? 380.0 : 320.0), 0.0);
  return {cardWidth, cardWidth * 1.35};
}

int facePrefetchLimit(FacePrefetchTrigger trigger, bool olderIPad, bool reducedEffects,
                      std::size_t cardCount) {
  if (olderIPad || cardCount > 40) return 0;
  const bool shown = trigger == FacePrefetchTrigger::Shown;
  if (reducedEffects) return shown ? 2 : 4;
  return shown ? 6 : 10;
}

std::vector<FaceFetch> faceFetchList(const std::vector<PackCardDisplay>& cards, int limit) {
  std::vector<FaceFetch> work;
  if (limit < 1) return work;
  // The limit counts cards looked at, not downloads: a card that already has a face still uses up
  // a place. The return above keeps a negative limit from wrapping to a huge unsigned value.
  const std::size_t end = std::min(cards.size(), static_cast<std::size_t>(limit));
  for (std::size_t i = 0; i < end; ++i) {
    const PackCardDisplay& card = cards[i];
    if (card.imageData) continue;
    const QString key = (card.item ? card.item->cardId : card.id).trimmed();
    if (key.isEmpty()) continue;
    QStringList alternatives;
    if (card.item) {
      const std::optional<QString> names[] = {card.item->baseId, card.item->id};
      // Distinct names, in the order given.
      for (const std::optional<QString>& name : names) {
        if (!name) continue;
        const QString trimmed = name->trimmed();
        if (trimmed.isEmpty() || trimmed == key || alternatives.contains(trimmed)) continue;
        alternatives.append(trimmed);
      }
    }
    work.push_back({i, key, alternatives});
  }
  return work;
}

DragEndOutcome dragEndOutcome(double dx, double dy, QSizeF size) {
  // Vertical movement is tested first, so a drag of (200, -150) flies up and not right. Exactly
  // 120 springs back.
  if (dy < -120) return {true, QPointF(0, -size.height())};
  if (dy > 120) return {true, QPointF(0, size.height())};
  if (dx > 120) return {true, QPointF(size.width(), 0)};
  return {false, QPointF(0, 0)};
}

QString swipeCardIdentity(std::size_t shownPosition, const PackCardDisplay& card) {
  // Concatenated, not formatted: an id may hold "%1".
  return QStringLiteral("single-") + QString::number(shownPosition) + QLatin1Char('-') + card.id +
         QLatin1Char('-') + cardRatingText(card.rating) + QLatin1Char('-') +
         (card.isNew ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace ostrel
