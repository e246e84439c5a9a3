/*
 * Folds account names to one value, keeps the current one in the settings and counts sign-in
 * changes per settings object. The counters and the hook live in function-local statics for the
 * whole process.
 */
#include "net/SignedInAccount.h"

#include <unordered_map>

#include "net/GameClientKeys.h"
#include "platform/Settings.h"

namespace ostrel::SignedInAccount {

namespace {

// Per store, so that two apps in one process (tests) do not end each other's scopes.
quint64& changes(const Settings& settings) {
  static std::unordered_map<const Settings*, quint64> counts;
  // The first access creates the entry at 0.
  return counts[&settings];
}

std::function<void(Settings&, const QString&, const QString&)>& beforeSignIn() {
  static std::function<void(Settings&, const QString&, const QString&)> hook;
  return hook;
}

}  // namespace

QString valueOf(const QString& name) {
  const QString trimmed = name.trimmed();
  // "A@B " becomes "a@b", while "Foo " only loses its space and stays "Foo".
  return trimmed.contains(u'@') ? trimmed.toLower() : trimmed;
}

std::optional<QString> name(const Settings& settings) {
  std::optional<QString> stored = settings.stringValue(QString(GameSettingsKey::currentUsername));
  if (!stored || stored->trimmed().isEmpty()) return std::nullopt;
  // A value stored before addresses were folded.
  return valueOf(*stored);
}

void signIn(Settings& settings, const QString& name) {
  const QString value = valueOf(name);
  if (value.isEmpty()) {
    signOut(settings);
    return;
  }
  // Counted before the hook runs, so scopes taken earlier are already outdated by then, while the
  // settings still hold the previous name.
  ++changes(settings);
  if (beforeSignIn()) beforeSignIn()(settings, name.trimmed(), value);
  settings.setValue(QString(GameSettingsKey::currentUsername), value);
}

void signOut(Settings& settings) {
  ++changes(settings);
  settings.remove(QString(GameSettingsKey::currentUsername));
}

quint64 generation(const Settings& settings) {
  return changes(settings);
}

void setBeforeSignIn(std::function<void(Settings&, const QString&, const QString&)> hook) {
  beforeSignIn() = std::move(hook);
}

}  // namespace ostrel::SignedInAccount
