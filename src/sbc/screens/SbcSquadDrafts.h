#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <cstdint>
#include <optional>

#include "players/PlayerRecord.h"

namespace ostrel {

class Settings;

// The settings key of one squad's draft: the prefix, the set id, "::", the squad id, "::" and
// the per-user part of `user` (ids used exactly as received).
QString squadDraftKey(const QString& setId, const QString& squadId,
                      const std::optional<QString>& user);

// Removes every squad draft of `user` (their moved-aside copies too), as a sign-out does.
void removeSquadDraftsOf(Settings& settings, const std::optional<QString>& user);

// Each id trimmed of white space and newlines, the list cut or padded with "" to max(1, count).
QStringList normalizeSlotIds(const QStringList& ids, std::int64_t count);

// A stored draft value: a list holding only strings, fitted to `count`; none for anything else.
std::optional<QStringList> decodeSquadDraft(const QVariant& stored, std::int64_t count);

// The stored draft fitted to `count`; none when the key is missing or its value is not a list
// of strings. Reads only.
std::optional<QStringList> loadSquadDraft(const Settings& settings, const QString& key,
                                          std::int64_t count);

// The squad drafts in the settings, one entry per squad and user. A value that is not a draft
// is moved aside (key + "::unreadable", numbered after the first) before a new draft replaces
// it, so nothing the player made is overwritten unread. Main thread only.
class SbcSquadDrafts {
public:
  static constexpr QLatin1StringView kUnreadableSuffix{"::unreadable"};

  explicit SbcSquadDrafts(Settings& settings) : settings_(settings) {}

  std::optional<QStringList> load(const QString& key, std::int64_t count);
  void save(const QString& key, const QStringList& ids, std::int64_t count);
  void remove(const QString& key);

private:
  Settings& settings_;
};

// One copy of a player per squad: "base:" and the normalised base id when the record has one,
// else "card:" and the trimmed, lower-cased card id; "" for a blank id.
QString sbcPlayerKey(const QString& cardId, const PlayerRecord* record);

// How long a toast of `message` stays: its length / 24 s, at least 3.2 s, at most 6 s.
std::chrono::milliseconds sbcToastDuration(const QString& message);

}  // namespace ostrel
