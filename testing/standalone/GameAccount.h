#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>
#include <string>

namespace ostrel::testing {

// One account of the local game world, as it is kept and saved; its coins, XP, cards and packs
// are in the ledger under `key`.
struct GameAccount {
  QString key;       // tells accounts apart, also two with one address
  QString email;     // normalised; empty for a provider account that came without one
  QString provider;  // empty for an e-mail account, else "google" or "apple"
  QByteArray passwordSalt;
  QByteArray passwordHash;

  bool verified = false;
  QString verifiedEmail;
  QString pendingEmail;
  QString code;  // never saved: a restart ends the code, and a new one must be asked for
  qint64 codeExpiresAtMs = 0;
  qint64 resendAvailableAtMs = 0;
  int attemptsRemaining = 0;

  qint64 lastClaimDay = -1;  // UTC day number of the last daily claim
  int claimedCycleDay = 0;   // the cycle day claimed then
  int streak = 0;            // consecutive days claimed up to the last claim

  std::map<std::string, qint64> swapCompletions;  // swap id -> completions, no zero counts
  // "<set id>/<squad id>" -> 1 for every SBC squad completed
  std::map<std::string, qint64> sbcCompletions;

  QString tradingDisplayName;
  bool traded = false;
  qint64 tradingProfit = 0;

  bool operator==(const GameAccount&) const = default;

  QString displayName() const;

  // The user name that the other services know the account by. A provider account without an
  // address gets a stand-in derived from its key, which never shows the identity token.
  QString userId() const;
};

}  // namespace ostrel::testing
