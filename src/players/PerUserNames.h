#pragma once

#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <vector>

#include "players/PlayersKeys.h"

namespace ostrel {

class Settings;

// The user part of per-user file names and settings keys: `user` itself when it holds only a-z,
// A-Z, 0-9, "_" and "-" and fits (`kMaxPerUserNamePartLength`); otherwise every other character
// becomes "_" (one per code point) and "_" and the first 32 hex digits of the name's SHA-256
// follow, so that two names never share a part ("a.b@x" and "a_b@x" differ). A longer part becomes
// its first characters,
// "_" and the whole SHA-256 (UTF-8, lower-case hex), exactly that many characters in all. No user:
// "anonymous".
QString perUserNamePart(const std::optional<QString>& user);

// The owned-card file's name stays within the 255 bytes a file name may have (the atomic write's
// temporary file has no name of its own here).
inline constexpr qsizetype kMaxPerUserNamePartLength =
    255 - PlayersKeys::ownedCardsFilePrefix.size() - PlayersKeys::ownedCardsFileSuffix.size();

// The part as it was named before parts were one to one: the characters replaced, capped the
// same way, no hash. Only to find the files and keys stored under it.
QString legacyPerUserNamePart(const std::optional<QString>& user);

// The key of the signed-in account's own copy of a setting: `prefix` and the account's user part
// ("anonymous" while nobody is signed in).
QString signedInUserKey(const Settings& settings, QLatin1StringView prefix);

// `prefix` + the user part + `suffix`, with the part capped so that the whole name keeps within
// 255 bytes.
QString perUserFileName(QLatin1StringView prefix, const std::optional<QString>& user,
                        QLatin1StringView suffix);

// Where per-user data is stored under a name made with the user part: a file
// (folder/prefix + part + suffix), a settings key (prefix + part + suffix), or every settings key
// that starts with prefix and ends with `suffix` (a separator) + part, possibly followed by a
// copy's ":..." ending.
struct PerUserName {
  enum class Place { documents, caches, settingsKey, settingsKeysEndingInPart };
  Place place;
  QString prefix;
  QString suffix;
};

// What the app stores per user. From then on, the sign-in of an account moves what it finds under
// another spelling of its name (an address typed with capitals) to its value's names, where
// nothing holds that name yet. Main thread.
void setPerUserNames(std::vector<PerUserName> names);

// At launch, before anything reads a per-user file: what was filed for the account the stored
// settings name under another spelling of its name moves to its value's names, and, once per
// device, what the previous naming filed for it (the characters replaced, no hash). No other
// account's files are adopted, whatever their names share. Main thread.
void adoptStoredPerUserNames(Settings& settings);

}  // namespace ostrel
