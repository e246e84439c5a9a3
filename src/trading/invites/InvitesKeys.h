#pragma once

#include <QString>

// The user-visible texts of the invites screen (the shared ones are in TradingKeys.h).
namespace ostrel::invites_texts {

inline const QString title = QStringLiteral("Friends & Invites");
inline const QString incomingTab = QStringLiteral("Incoming");
inline const QString sentTab = QStringLiteral("Sent");
inline const QString noIncomingInvites = QStringLiteral("No incoming invites");
inline const QString noSentInvites = QStringLiteral("No sent invites");
inline const QString cannotInviteYourself = QStringLiteral("You can\u2019t invite yourself.");
inline const QString fieldPlaceholder = QStringLiteral("Send invite by username...");

}  // namespace ostrel::invites_texts
