/*
 * Keeps the cards picked for an SBC squad in the settings, as one list of slot ids per set, squad
 * and user, and also provides a comparison key for cards and the display time of a toast. Drafts
 * are decoded on reading and fitted to the slot count on both reading and writing, so callers get
 * one trimmed id per slot. A stored value that cannot be decoded is copied aside before it is
 * removed or overwritten.
 */
#include "sbc/screens/SbcSquadDrafts.h"

#include <algorithm>

#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/UnicodeText.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/screens/SbcScreenTexts.h"

namespace ostrel {

namespace {

QString trimmedId(const QString& id) {
  const std::string bytes = id.toStdString();
  return QString::fromStdString(std::string(unicode::trimWhitespaceAndNewlines(bytes)));
}

}  // namespace

QString squadDraftKey(const QString& setId, const QString& squadId,
                      const std::optional<QString>& user) {
  return QString(SbcScreenKeys::squadDraftPrefix) + setId + SbcScreenKeys::separator + squadId +
         SbcScreenKeys::separator + perUserNamePart(user);
}

void removeSquadDraftsOf(Settings& settings, const std::optional<QString>& user) {
  // The separator is part of the match, so the user part "ann" does not take a key ending in
  // "::joann" with it.
  const QString userPart = QString(SbcScreenKeys::separator) + perUserNamePart(user);
  for (const QString& key : settings.keys()) {
    if (!key.startsWith(SbcScreenKeys::squadDraftPrefix)) continue;
    // A copy moved aside ends in the suffix, possibly numbered, after the user part.
    const qsizetype aside = key.indexOf(SbcSquadDrafts::kUnreadableSuffix);
    const QString draftKey = aside < 0 ? key : key.left(aside);
    if (draftKey.endsWith(userPart)) settings.remove(key);
  }
}

// The position in the list is the slot, so blank ids stay as empty texts instead of being dropped.
// The ids " a ", "b" with count 3 give "a", "b", ""; with count 1 only "a". A count below 1 gives
// one slot.
QStringList normalizeSlotIds(const QStringList& ids, std::int64_t count) {
  const qsizetype length = static_cast<qsizetype>(std::max<std::int64_t>(count, 1));
  QStringList fitted;
  fitted.reserve(length);
  for (qsizetype i = 0; i < length; ++i) {
    fitted.append(i < ids.size() ? trimmedId(ids[i]) : QString());
  }
  return fitted;
}

std::optional<QStringList> decodeSquadDraft(const QVariant& stored, std::int64_t count) {
  if (!stored.isValid()) return std::nullopt;
  QStringList ids;
  if (stored.typeId() == QMetaType::QStringList) {
    ids = stored.toStringList();
  } else if (stored.typeId() == QMetaType::QVariantList) {
    const QVariantList list = stored.toList();
    for (const QVariant& entry : list) {
      // One entry that is not text rejects the whole draft; skipping it would shift the later ids
      // into the wrong slots.
      if (entry.typeId() != QMetaType::QString) return std::nullopt;
      ids.append(entry.toString());
    }
  } else {
    return std::nullopt;
  }
  return normalizeSlotIds(ids, count);
}

std::optional<QStringList> loadSquadDraft(const Settings& settings, const QString& key,
                                          std::int64_t count) {
  return decodeSquadDraft(settings.object(key), count);
}

std::optional<QStringList> SbcSquadDrafts::load(const QString& key, std::int64_t count) {
  std::optional<QStringList> draft = loadSquadDraft(settings_, key, count);
  // An absent draft and an unreadable one both load as none; contains tells them apart. The copy
  // must come before the removal, which deletes the original.
  if (!draft && settings_.contains(key)) {
    copyAside(settings_, key, kUnreadableSuffix);
    settings_.remove(key);
  }
  return draft;
}

void SbcSquadDrafts::save(const QString& key, const QStringList& ids, std::int64_t count) {
  // Only an unreadable value is set aside; a readable draft is simply replaced.
  if (settings_.contains(key) && !loadSquadDraft(settings_, key, count)) {
    copyAside(settings_, key, kUnreadableSuffix);
  }
  settings_.setValue(key, normalizeSlotIds(ids, count));
}

void SbcSquadDrafts::remove(const QString& key) {
  settings_.remove(key);
}

// Cards whose records share a base id get the same key, whatever their card ids. Without a usable
// base id the trimmed, lower-cased card id serves, and the prefixes keep the two kinds from
// colliding. An empty result means that there is nothing to compare by.
QString sbcPlayerKey(const QString& cardId, const PlayerRecord* record) {
  if (record) {
    const std::string base = normalizedBaseId(record->baseId);
    if (!base.empty()) return QStringLiteral("base:") + QString::fromStdString(base);
  }
  const QString id = trimmedId(cardId);
  if (id.isEmpty()) return {};
  return QStringLiteral("card:") + QString::fromStdString(unicode::lowerCased(id.toStdString()));
}

std::chrono::milliseconds sbcToastDuration(const QString& message) {
  // Counts code points, so a character stored as a surrogate pair counts once. At 24 per second,
  // held between 3.2 and 6 seconds, 48 give 3200 ms, 96 give 4000 ms and 200 give 6000 ms.
  const double seconds = static_cast<double>(message.toUcs4().size()) / 24.0;
  const double held = seconds >= 3.2 ? std::min(seconds, 6.0) : 3.2;
  // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest millisecond.
  return std::chrono::milliseconds(static_cast<std::int64_t>(held * 1000.0 + 0.5));
}

}  // namespace ostrel
