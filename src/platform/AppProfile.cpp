/*
 * Checks a profile name and derives from it the names that keep one instance's storage apart from
 * another's. A name goes from the environment through `named` into a profile, which `install`
 * copies into one process-wide slot. That slot has no lock and `current` returns a reference to
 * it, so `install` must finish before other threads read it.
 */
#include "platform/AppProfile.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/Paths.h"

namespace ostrel {
namespace {

AppProfile& currentProfile() {
  static AppProfile profile;
  return profile;
}

bool isNameCharacter(QChar c) {
  return Paths::isSafeNameCharacter(c.unicode());
}

}  // namespace

std::optional<AppProfile> AppProfile::named(const QString& name, QString* problem) {
  // `all_of` is true for an empty range, so the empty name passes as the default profile; 64 valid
  // characters pass and 65 do not.
  const bool allowed =
      name.size() <= kMaximumNameLength && std::all_of(name.begin(), name.end(), isNameCharacter);
  if (allowed) return AppProfile(name);
  if (problem) {
    *problem = QStringLiteral(
                   "the profile name \"%1\" is not allowed: use at most %2 letters "
                   "(A-Z, a-z), digits, \"_\" and \"-\"")
                   .arg(name)
                   .arg(kMaximumNameLength);
  }
  return std::nullopt;
}

std::optional<AppProfile> AppProfile::fromEnvironment(QString* problem) {
  std::optional<AppProfile> profile = named(qEnvironmentVariable(environmentVariable), problem);
  // `named` has already filled `problem` here, so the variable's name can go in front of it.
  if (!profile && problem) *problem = QString::fromLatin1(environmentVariable) + ": " + *problem;
  return profile;
}

const AppProfile& AppProfile::current() {
  return currentProfile();
}

void AppProfile::install(const AppProfile& profile, const QString& baseApplicationName) {
  currentProfile() = profile;
  QCoreApplication::setApplicationName(profile.applicationName(baseApplicationName));
}

QString AppProfile::applicationName(const QString& base) const {
  return isDefault() ? base : base + QLatin1Char('.') + name_;
}

QString AppProfile::secretService(const QString& base) const {
  return isDefault() ? base : base + QLatin1Char('.') + name_;
}

}  // namespace ostrel
