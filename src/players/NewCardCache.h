#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "players/PlayersKeys.h"

namespace ostrel {

class CacheSealingKey;
class Settings;

// What the check of an opening found: the opened ids that were not owned before, and the owned
// set as saved, with the opened ids added.
struct NewCardMarks {
  QSet<QString> newIds;
  QSet<QString> owned;
};

// The user part of per-user file names: `user` with every character outside a-z, A-Z, 0-9, "_"
// and "-" replaced by "_" (one per code point), or "anonymous" when there is no user. A part
// longer than `kMaxPerUserNamePartLength` would make a file name the file system refuses; it
// becomes its first characters, "_" and the SHA-256 of the whole name (UTF-8, lower-case hex),
// exactly that many characters in all.
QString perUserNamePart(const std::optional<QString>& user);

// `prefix` + the user part + `suffix`, with the part capped the same way so that the whole name
// keeps within 255 bytes; a name that fits is the plain concatenation.
QString perUserFileName(QLatin1StringView prefix, const std::optional<QString>& user,
                        QLatin1StringView suffix);

// The owned-card file's name stays within the 255 bytes a file name may have (the atomic write's
// temporary file has no name of its own here); every shorter part is kept as it always was.
inline constexpr qsizetype kMaxPerUserNamePartLength =
    255 - PlayersKeys::ownedCardsFilePrefix.size() - PlayersKeys::ownedCardsFileSuffix.size();

// The owned-card file's plaintext: the sorted ids as a compact JSON array of texts. Decoding gives
// the empty set for anything else. Pure; any thread.
QByteArray encodeOwnedCardIds(const QSet<QString>& cardIds);
QSet<QString> decodeOwnedCardIds(const QByteArray& plaintext);

// The card ids the signed-in user owns, kept in one sealed file per user in Documents
// ("owned_cards_" + user part + ".json"; the user is the setting "current_username"). Screens
// mark the cards of a pack opening as new by their absence from this set.
//
// The instance holds nothing but its collaborators: every call works on the file named at the
// time of the call. `load` and `save` run on the main thread (the sealing key comes from the
// secret store) and do their file work off it. No operation reports a failure: an unreadable
// file (missing, truncated, altered, sealed under another key, not a list of texts) loads as
// the empty set, and a failed save leaves the file as it was and says so on the console.
class NewCardCache {
public:
  NewCardCache();
  NewCardCache(Settings& settings, CacheSealingKey& sealingKey);

  QString fileURL() const;
  // Where "current_username", which names the file, is read.
  Settings& settings() const { return settings_; }

  QCoro::Task<QSet<QString>> load() const;
  QCoro::Task<void> save(QSet<QString> cardIds) const;
  // Throws AppError (domain "File") when the file cannot be removed, also when it is missing.
  void deleteFile() const;

  // Stores a non-empty name under "current_username" as given; none or "" removes the key.
  static void setCurrentUsername(const std::optional<QString>& username);
  static void setCurrentUsername(const std::optional<QString>& username, Settings& settings);

  // After a pack opening: the opened ids missing from the owned set, which is then saved with
  // them added.
  QCoro::Task<NewCardMarks> markNewCards(QStringList openedCardIds) const;
  // Saves the owned list a server sent, keeping the ids the file gained after `readBeforeFetch`
  // was read (an opening confirmed meanwhile), in one turn; returns the set saved.
  QCoro::Task<QSet<QString>> saveFetchedCards(QSet<QString> fetched,
                                              QSet<QString> readBeforeFetch) const;

private:
  Settings& settings_;
  CacheSealingKey& sealingKey_;
};

}  // namespace ostrel
