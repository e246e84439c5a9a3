#include "teams/OwnedCardRows.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>

#include "net/GRPCLoginService.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"
#include "teams/SlotPositionCompatibility.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Made once per thread: building a transliterator costs far more than running one.
icu::Transliterator* transliterator(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(
      icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
  if (U_FAILURE(status)) return nullptr;
  return made.release();
}

icu::Transliterator* toLatin() {
  thread_local std::unique_ptr<icu::Transliterator> instance(transliterator("Any-Latin"));
  return instance.get();
}

icu::Transliterator* foldMarksAndWidth() {
  thread_local std::unique_ptr<icu::Transliterator> instance(
      transliterator("NFD; [:Nonspacing Mark:] Remove; Fullwidth-Halfwidth; NFC"));
  return instance.get();
}

bool isAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString asciiKey(const QString& text) {
  QString key;
  key.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
      key.append(QChar(u + 32));
    else if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
      key.append(c);
  }
  return key;
}

}  // namespace

QString makeSearchKey(const QString& text) {
  const QString trimmed = trimmedText(text);
  if (trimmed.isEmpty()) return QString();
  // Latin already, and nothing to fold but the case.
  if (isAscii(trimmed)) return asciiKey(trimmed);
  icu::UnicodeString unicode = toIcu(trimmed);
  if (icu::Transliterator* latin = toLatin()) latin->transliterate(unicode);
  if (icu::Transliterator* fold = foldMarksAndWidth()) fold->transliterate(unicode);
  unicode.toLower(makePosixLocale());
  return keepAlphanumerics(fromIcu(unicode));
}

std::vector<CardCount> sanitizedOwnedCards(const std::vector<CardCount>& entries) {
  std::vector<CardCount> merged;
  merged.reserve(entries.size());
  QHash<QString, std::size_t> placeOf;
  for (const CardCount& entry : entries) {
    if (entry.cardId.isEmpty()) continue;
    const auto found = placeOf.constFind(entry.cardId);
    if (found == placeOf.constEnd()) {
      placeOf.insert(entry.cardId, merged.size());
      merged.push_back(entry);
    } else {
      CardCount& kept = merged[found.value()];
      // Saturating: hostile counts must not overflow.
      const qint64 limit = std::numeric_limits<qint64>::max();
      if (entry.count > 0 && kept.count > limit - entry.count)
        kept.count = limit;
      else if (entry.count < 0 && kept.count < std::numeric_limits<qint64>::min() - entry.count)
        kept.count = std::numeric_limits<qint64>::min();
      else
        kept.count += entry.count;
    }
  }
  std::erase_if(merged, [](const CardCount& entry) { return entry.count <= 0; });
  return merged;
}

std::vector<OwnedCardRow> makeOwnedCardRows(const std::vector<CardCount>& entries,
                                            const QSet<QString>& excludedCardIds,
                                            const PlayerLookup& lookup) {
  std::vector<OwnedCardRow> rows;
  const std::vector<CardCount> owned = sanitizedOwnedCards(entries);
  rows.reserve(owned.size());
  for (const CardCount& entry : owned) {
    if (excludedCardIds.contains(entry.cardId)) continue;
    const PlayerRecord* record = lookup.find(normalizeCardKey(entry.cardId.toStdString()));
    if (!record) continue;
    OwnedCardRow row;
    row.id = entry.cardId;
    row.item = PlayerFaceItem::initFromRecord(*record);
    row.count = entry.count;
    row.nameSearchKey = makeSearchKey(row.item.name);
    row.positionSearchKey = makeSearchKey(row.item.position);
    row.colorSearchKey = makeSearchKey(row.item.color);
    row.idSearchKey = makeSearchKey(row.id);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<OwnedCardRow> filterOwnedCardRows(const std::vector<OwnedCardRow>& rows,
                                              const OwnedCardFilter& filter) {
  std::vector<OwnedCardRow> kept;
  kept.reserve(rows.size());
  const QSet<QString> accepted =
      filter.positionFilterEnabled ? acceptedCardPositions(filter.slotPosition) : QSet<QString>();
  for (const OwnedCardRow& row : rows) {
    if (filter.positionFilterEnabled && !cardFitsSlot(row.item.position, accepted)) continue;
    if (!filter.searchKey.isEmpty() && !row.nameSearchKey.contains(filter.searchKey) &&
        !row.positionSearchKey.contains(filter.searchKey) &&
        !row.colorSearchKey.contains(filter.searchKey) &&
        !row.idSearchKey.contains(filter.searchKey))
      continue;
    kept.push_back(row);
  }
  if (filter.sortByRating) {
    std::stable_sort(kept.begin(), kept.end(), [](const OwnedCardRow& a, const OwnedCardRow& b) {
      return a.item.rating.value_or(0) > b.item.rating.value_or(0);
    });
  }
  return kept;
}

QString ownedCardCountLabel(int visibleCount, int totalFilteredCount) {
  if (totalFilteredCount < 25) return QString::number(visibleCount) + TeamsKeys::shownSuffix;
  return QString::number(visibleCount) + TeamsKeys::shownOfInfix +
         QString::number(totalFilteredCount);
}

std::vector<CardCount> ownedIdsAsEntries(const QSet<QString>& ids) {
  QStringList sorted(ids.begin(), ids.end());
  sorted.sort();
  std::vector<CardCount> entries;
  entries.reserve(static_cast<std::size_t>(sorted.size()));
  for (const QString& id : sorted) entries.push_back({id, 1});
  return entries;
}

}  // namespace ostrel
