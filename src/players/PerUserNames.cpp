/*
 * Turns a user name into the part used in file names and settings keys, and moves stored data from
 * an earlier part to the present one. The mover walks a registered list of names and takes the
 * function that builds the earlier part as an argument: the present scheme for another spelling,
 * the hashless one for older data. A target that already exists is left alone, and its source
 * stays too. The list and the sign-in hook must be set before stored names are adopted, or nothing
 * is moved.
 */
#include "players/PerUserNames.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "net/SignedInAccount.h"
#include "platform/Crypto.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

constexpr qsizetype kMaxPartLength = kMaxPerUserNamePartLength;
constexpr qsizetype kShortHashLength = 32;

QString replacedCharacters(const QString& user) {
  QString part;
  part.reserve(user.size());
  // Going by code points turns a surrogate pair into one underscore, so the result can be shorter
  // than the name.
  for (const char32_t c : user.toUcs4()) {
    part.append(Paths::isSafeNameCharacter(c) ? QChar(static_cast<char16_t>(c)) : QLatin1Char('_'));
  }
  return part;
}

// A plain name that ends like a hashed part is hashed too, so that no plain name can take the
// part of another.
bool endsLikeHashedPart(const QString& part) {
  // A hashed ending needs an underscore and 32 digits, so 32 characters or fewer cannot hold one.
  if (part.size() <= kShortHashLength) return false;
  qsizetype digits = 0;
  for (qsizetype i = part.size() - 1; i >= 0; --i) {
    const QChar c = part.at(i);
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')) {
      ++digits;
      continue;
    }
    // The first character from the end that is no lower-case hex digit decides. An underscore
    // before 32 digits matches, as does one before the 64 of a whole hash; one before 31 does not.
    return c == u'_' && digits >= kShortHashLength;
  }
  return false;
}

QString longPart(const QString& replaced, const QString& user, qsizetype maxLength) {
  const QString hash = Crypto::sha256Hex(user.toUtf8());
  // A hash has 64 digits, so a limit of 100 keeps 35 characters, then the underscore and the hash.
  // The limit must be at least 65 for the result to fit.
  return replaced.left(maxLength - 1 - hash.size()) + QLatin1Char('_') + hash;
}

QString cappedPart(const std::optional<QString>& user, qsizetype maxLength) {
  if (!user) return QString(PlayersKeys::anonymousUser);
  const QString replaced = replacedCharacters(*user);
  const bool plain = replaced == *user && !endsLikeHashedPart(replaced);
  if (plain && replaced.size() <= maxLength) return replaced;
  // The short form adds 33 characters. With a limit of 100, 67 replaced characters still fit
  // exactly, and 68 take the long form. Plain names over the limit come here as well.
  if (replaced.size() + 1 + kShortHashLength > maxLength)
    return longPart(replaced, *user, maxLength);
  return replaced + QLatin1Char('_') + Crypto::sha256Hex(user->toUtf8()).left(kShortHashLength);
}

QString legacyCappedPart(const std::optional<QString>& user, qsizetype maxLength) {
  if (!user) return QString(PlayersKeys::anonymousUser);
  const QString replaced = replacedCharacters(*user);
  // Names over the limit get the same part as in cappedPart, so the mover finds source and target
  // equal and skips them.
  if (replaced.size() <= maxLength) return replaced;
  return longPart(replaced, *user, maxLength);
}

// The room a file name leaves its user part, so that the whole name keeps within 255 bytes.
qsizetype fileNameRoom(qsizetype prefixLength, qsizetype suffixLength) {
  // For the prefix "owned_cards_" (12) and the suffix ".json" (5), this leaves 238.
  return 255 - prefixLength - suffixLength;
}

std::vector<PerUserName>& registeredNames() {
  static std::vector<PerUserName> names;
  return names;
}

void moveFile(const QString& folder, const PerUserName& name, const QString& from,
              const QString& to) {
  const QString source = folder + QLatin1Char('/') + name.prefix + from + name.suffix;
  const QString target = folder + QLatin1Char('/') + name.prefix + to + name.suffix;
  // The result of the rename is ignored; after a failure the data stays under the source name.
  if (QFile::exists(source) && !QFile::exists(target)) QFile::rename(source, target);
}

void moveKey(Settings& settings, const QString& source, const QString& target) {
  if (!settings.contains(source) || settings.contains(target)) return;
  // Written before the source is removed, so the value is at no point without a key.
  settings.setValue(target, settings.object(source));
  settings.remove(source);
}

void moveKeysEndingInPart(Settings& settings, const PerUserName& name, const QString& from,
                          const QString& to) {
  // With prefix "p.", suffix "." and part "a_b", the key "p.x.a_b:1" matches at 3 and leaves ":1".
  // For the new part "c" it becomes "p.x.c:1".
  const QString ending = name.suffix + from;
  for (const QString& key : settings.keys()) {
    if (!key.startsWith(name.prefix)) continue;
    // A copy moved aside carries more after the part.
    const qsizetype at = key.lastIndexOf(ending);
    // One test covers both no match, which is -1, and a match that would overlap the prefix.
    if (at < name.prefix.size()) continue;
    const QString rest = key.mid(at + ending.size());
    // Other text after the part means a longer part, as in "p.x.a_bc", which belongs to another
    // user.
    if (!rest.isEmpty() && !rest.startsWith(u':')) continue;
    moveKey(settings, key, key.left(at) + name.suffix + to + rest);
  }
}

}  // namespace

QString perUserNamePart(const std::optional<QString>& user) {
  return cappedPart(user, kMaxPartLength);
}

QString legacyPerUserNamePart(const std::optional<QString>& user) {
  return legacyCappedPart(user, kMaxPartLength);
}

QString perUserFileName(QLatin1StringView prefix, const std::optional<QString>& user,
                        QLatin1StringView suffix) {
  return QString(prefix) + cappedPart(user, fileNameRoom(prefix.size(), suffix.size())) + suffix;
}

namespace {

using PartOf = QString (*)(const std::optional<QString>& user, qsizetype room);

// Moves what `user` has under the names `from` makes to the names of the account `value`.
void movePerUserNames(Settings& settings, const QString& user, PartOf from, const QString& value) {
  for (const PerUserName& name : registeredNames()) {
    // Files keep their whole name within 255 bytes; keys have the files' largest room.
    const bool isFile =
        name.place == PerUserName::Place::documents || name.place == PerUserName::Place::caches;
    // The room must be the one the name was built with, or a long name would be cut elsewhere and
    // not found.
    const qsizetype room =
        isFile ? fileNameRoom(name.prefix.size(), name.suffix.size()) : kMaxPartLength;
    const QString source = from(user, room);
    const QString target = cappedPart(value, room);
    if (source == target) continue;
    switch (name.place) {
      case PerUserName::Place::documents:
        moveFile(Paths::documentsDirectory(), name, source, target);
        break;
      case PerUserName::Place::caches:
        moveFile(Paths::cachesDirectory(), name, source, target);
        break;
      case PerUserName::Place::settingsKey:
        moveKey(settings, name.prefix + source + name.suffix, name.prefix + target + name.suffix);
        break;
      case PerUserName::Place::settingsKeysEndingInPart:
        moveKeysEndingInPart(settings, name, source, target);
        break;
    }
  }
}

void adoptOtherSpelling(Settings& settings, const QString& spelling, const QString& value) {
  if (spelling != value) movePerUserNames(settings, spelling, &cappedPart, value);
}

}  // namespace

QString signedInUserKey(const Settings& settings, QLatin1StringView prefix) {
  return QString(prefix) + perUserNamePart(SignedInAccount::name(settings));
}

void setPerUserNames(std::vector<PerUserName> names) {
  registeredNames() = std::move(names);
  SignedInAccount::setBeforeSignIn(&adoptOtherSpelling);
}

void adoptStoredPerUserNames(Settings& settings) {
  const QString adoptedKey(PlayersKeys::legacyNamesAdopted);
  const bool adopted = settings.boolValue(adoptedKey).value_or(false);
  // Set even when no account is stored, so the hashless names are tried at one launch only.
  settings.setValue(adoptedKey, true);
  const QString spelling =
      settings.stringValue(QString(PlayersKeys::currentUsername)).value_or(QString()).trimmed();
  if (spelling.isEmpty()) return;
  const QString value = SignedInAccount::valueOf(spelling);
  // Runs before the sign-in, so data under the hashless name takes a free target first and the
  // hook then leaves it in place.
  if (!adopted) movePerUserNames(settings, spelling, &legacyCappedPart, value);
  // The account value has one writer; its hook moves what the other spelling still names.
  SignedInAccount::signIn(settings, spelling);
}

}  // namespace ostrel
