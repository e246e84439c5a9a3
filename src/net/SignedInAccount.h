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
// writes it. An e-mail account is one account however its address is typed: its value is the
// address folded to lower case, as the servers fold it. Main thread.
namespace SignedInAccount {

// The value of an account typed or named as `name`: trimmed, and an e-mail address folded to
// lower case.
QString valueOf(const QString& name);

std::optional<QString> name(const Settings& settings);

// Names the account `name` (its value; empty: signOut); first runs the hook set with
// `setBeforeSignIn` with the spelling given and the value.
void signIn(Settings& settings, const QString& name);
void signOut(Settings& settings);

// Changes at every signIn and signOut of `settings`, so that a scope taken before a sign-out and
// a sign-in of the same account is not current.
quint64 generation(const Settings& settings);

// What runs before an account is signed in (the move of its data stored under another spelling
// of its name): the settings, the spelling given and the account's value.
void setBeforeSignIn(std::function<void(Settings&, const QString&, const QString&)> hook);

}  // namespace SignedInAccount

}  // namespace ostrel
