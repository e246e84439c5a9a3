#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

#include "messages/GamesRecords.h"

namespace ostrel {

// The five boards of the leaderboards screen, in tab order.
enum class LeaderboardScope { h2h, packs, keepy, trading, collection };

inline constexpr std::array<LeaderboardScope, 5> kLeaderboardScopes{
    LeaderboardScope::h2h, LeaderboardScope::packs, LeaderboardScope::keepy,
    LeaderboardScope::trading, LeaderboardScope::collection};

// The words and colour each board is shown with.
QString tabTitle(LeaderboardScope scope);
QString heroTitle(LeaderboardScope scope);
QString heroSubtitle(LeaderboardScope scope);
QString boardTitle(LeaderboardScope scope);
QColor accentColor(LeaderboardScope scope);

// One row of a board as the screen draws it.
struct LeaderboardDisplayRow {
  int rank = 0;
  QString name;  // also what recognises the signed-in user
  QString detail;
  QString score;

  // Rank, name and score joined by "-"; two equal rows share it.
  QString identifier() const;
  bool operator==(const LeaderboardDisplayRow&) const = default;
};

// A row's name as the board draws it: an e-mail address in it reads "User", as in the lobby.
// Recognising the signed-in user compares the name as received.
QString leaderboardShownName(const QString& name);

// "+" before a value of 1 or more; otherwise the plain value.
QString signedNumberText(qint32 value);
// `index` counts from 0; an entry without a rank of its own takes index + 1.
LeaderboardDisplayRow h2hDisplayRow(int index, const games::H2HLeaderboardEntry& entry);

// The rows of the four other boards, in the reply's order, ranked by position. The trading
// score follows the current locale's grouping (QLocale's default).
std::vector<LeaderboardDisplayRow> packRows(const std::vector<games::LeaderboardEntry>& entries);
std::vector<LeaderboardDisplayRow> keepyRows(const std::vector<games::KeepyUppyEntry>& entries);
std::vector<LeaderboardDisplayRow> tradingRows(const std::vector<games::LeaderboardEntry>& entries);
std::vector<LeaderboardDisplayRow> collectionRows(
    const std::vector<games::LeaderboardEntry>& entries);
std::vector<LeaderboardDisplayRow> h2hRows(const std::vector<games::H2HLeaderboardEntry>& entries);

// Basis points clamped to 0...10000, shown as a percentage with two decimals ("87.50%").
QString collectionPercentText(qint64 basisPoints);

// A failed board's text: the sign-in hint for a missing or invalid session, else `description`.
QString leaderboardErrorText(const QString& description);

}  // namespace ostrel
