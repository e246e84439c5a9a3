#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace ostrel {

class Settings;

// The one account signed in on this device: every per-user file and key, every account scope,
// the drafts, the trading login and the events take their user from here. Stored under
// "current_username" so that a restored session finds its files again. The game client sets it
// when a sign-in or sign-up succeeds, before the app shows anyone as signed in, and clears it at
// sign-out; a launch with nobody signed in clears it too. A cache rebuild or a later reply never
// writes it. Main thread.
namespace SignedInAccount {

std::optional<QString> name(const Settings& settings);

// `name` trimmed (empty: signOut); first runs the hook set with `setBeforeSignIn`.
void signIn(Settings& settings, const QString& name);
void signOut(Settings& settings);

// Changes at every signIn and signOut of `settings`, so that a scope taken before a sign-out and
// a sign-in of the same account is not current.
quint64 generation(const Settings& settings);

// What runs before an account is signed in (the move of its data stored under older names).
void setBeforeSignIn(std::function<void(Settings&, const QString&)> hook);

}  // namespace SignedInAccount

}  // namespace ostrel
