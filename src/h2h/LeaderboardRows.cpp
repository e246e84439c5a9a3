/*
 * Turns leaderboard entries from the games server into rows of finished text, and supplies each
 * board's titles, accent colour and error text. The packs, keepy, trading and collection boards
 * share one template that ranks entries by their place in the reply; the h2h board builds its rows
 * separately, because its entries can carry a rank of their own and a win, draw and loss record.
 * Names stay in the rows as received, and masking is a separate step for display. No function here
 * keeps state between calls.
 */
#include "h2h/LeaderboardRows.h"

#include <algorithm>

#include "h2h/H2HLobbyKeys.h"
#include "h2h/LeaderboardsKeys.h"
#include "platform/EmailAddresses.h"
#include "ui/NumberFormats.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

struct ScopeWords {
  LeaderboardScope scope;
  QLatin1StringView tab;
  QLatin1StringView hero;
  QLatin1StringView subtitle;
  QLatin1StringView board;
};

// Looked up by the scope field, so the entries may stand in any order, but each LeaderboardScope
// needs one.
constexpr ScopeWords kWords[] = {
    {LeaderboardScope::h2h, QLatin1StringView("H2H"), QLatin1StringView("H2H"),
     QLatin1StringView("Live match rankings"), QLatin1StringView("Top Managers")},
    {LeaderboardScope::packs, QLatin1StringView("Packs"), QLatin1StringView("Packs"),
     QLatin1StringView("Daily pack openings"), QLatin1StringView("Pack Openers")},
    {LeaderboardScope::keepy, QLatin1StringView("Keepy"), QLatin1StringView("Keepy Uppy"),
     QLatin1StringView("Best arcade scores"), QLatin1StringView("Keepy Uppy")},
    {LeaderboardScope::trading, QLatin1StringView("Trading"), QLatin1StringView("Trading"),
     QLatin1StringView("All-time trading profit"), QLatin1StringView("Trading Profit")},
    {LeaderboardScope::collection, QLatin1StringView("Collection"), QLatin1StringView("Collection"),
     QLatin1StringView("Collection completion"), QLatin1StringView("Collection")},
};

const ScopeWords& wordsOf(LeaderboardScope scope) {
  // The result is dereferenced without a comparison against the end, so the lookup relies on
  // kWords covering each scope a caller can pass.
  return *std::find_if(std::begin(kWords), std::end(kWords),
                       [scope](const ScopeWords& words) { return words.scope == scope; });
}

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// Rows ranked by their place in the reply.
template <class Entry, class Score>
std::vector<LeaderboardDisplayRow> positionedRows(const std::vector<Entry>& entries,
                                                  QLatin1StringView detail, Score score) {
  std::vector<LeaderboardDisplayRow> rows;
  rows.reserve(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    // Places count from 0 and ranks from 1: the first entry gets rank 1, the hundredth rank 100.
    // The detail text is the same in each row, while `score` picks the entry's figure and formats
    // it.
    rows.push_back({static_cast<int>(index) + 1, text(entries[index].username()), QString(detail),
                    score(entries[index])});
  }
  return rows;
}

}  // namespace

QString tabTitle(LeaderboardScope scope) {
  return QString(wordsOf(scope).tab);
}

QString heroTitle(LeaderboardScope scope) {
  return QString(wordsOf(scope).hero);
}

QString heroSubtitle(LeaderboardScope scope) {
  return QString(wordsOf(scope).subtitle);
}

QString boardTitle(LeaderboardScope scope) {
  return QString(wordsOf(scope).board);
}

QColor accentColor(LeaderboardScope scope) {
  switch (scope) {
    case LeaderboardScope::h2h:
      // White at 70 percent opacity; the other four boards use opaque colours.
      return QColor::fromRgbF(1, 1, 1, 0.70f);
    case LeaderboardScope::packs:
      return QColor::fromRgbF(0.58f, 0.66f, 0.72f);
    case LeaderboardScope::keepy:
      return QColor::fromRgbF(0.40f, 0.68f, 0.44f);
    case LeaderboardScope::trading:
      return QColor::fromRgbF(0.50f, 0.72f, 0.58f);
    case LeaderboardScope::collection:
      return QColor::fromRgbF(0.35f, 0.64f, 0.72f);
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return QColor(Qt::white);
}

QString LeaderboardDisplayRow::identifier() const {
  // Rank 3, name "Ann" and score "12 pts" give "3-Ann-12 pts". The detail takes no part, so rows
  // that differ only there share an identifier.
  return QString::number(rank) + QLatin1Char('-') + name + QLatin1Char('-') + score;
}

QString leaderboardShownName(const QString& name) {
  return maskEmailAddresses(name, QString(H2HLobbyText::maskedUser));
}

QString signedNumberText(qint32 value) {
  // A difference of two tallies lies within a tally's range either side of 0.
  if (value < -kHighestCount || value > kHighestCount) return QString(kNoNumberText);
  const QString digits = shortFigureText(value);
  // Zero gets no sign, and a negative value goes out just as shortFigureText wrote it.
  return value >= 1 ? QLatin1Char('+') + digits : digits;
}

LeaderboardDisplayRow h2hDisplayRow(int index, const games::H2HLeaderboardEntry& entry) {
  LeaderboardDisplayRow row;
  // A rank below 1 counts as missing: rank 0 at index 4 becomes 5, while a rank of 12 at index 4
  // stays 12.
  row.rank = entry.rank() >= 1 ? entry.rank() : index + 1;
  // An entry without a display name is listed under its user id, so the name is blank only when
  // both are empty.
  row.name = entry.display_name().empty() ? text(entry.user_id()) : text(entry.display_name());
  // With plain digits from the number helpers, 3 wins, 1 draw, 2 losses and a goal difference of 4
  // read "3W 1D 2L · GD +4". Only the goal difference carries a plus sign.
  row.detail = tallyText(entry.wins()) + QStringLiteral("W ") + tallyText(entry.draws()) +
               QStringLiteral("D ") + tallyText(entry.losses()) + QStringLiteral("L \u00B7 GD ") +
               signedNumberText(entry.goal_difference());
  row.score = tallyText(entry.points()) + QStringLiteral(" pts");
  return row;
}

std::vector<LeaderboardDisplayRow> h2hRows(const std::vector<games::H2HLeaderboardEntry>& entries) {
  std::vector<LeaderboardDisplayRow> rows;
  rows.reserve(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    rows.push_back(h2hDisplayRow(static_cast<int>(index), entries[index]));
  }
  return rows;
}

std::vector<LeaderboardDisplayRow> packRows(const std::vector<games::LeaderboardEntry>& entries) {
  // Three boards share the LeaderboardEntry type, and points() means something different in each:
  // packs opened here, coins in tradingRows, basis points in collectionRows. The formatter has to
  // match the board.
  return positionedRows(
      entries, LeaderboardText::openedToday,
      [](const games::LeaderboardEntry& entry) { return plainTallyText(entry.points()); });
}

std::vector<LeaderboardDisplayRow> keepyRows(const std::vector<games::KeepyUppyEntry>& entries) {
  return positionedRows(
      entries, LeaderboardText::bestScore,
      [](const games::KeepyUppyEntry& entry) { return plainTallyText(entry.score()); });
}

std::vector<LeaderboardDisplayRow> tradingRows(
    const std::vector<games::LeaderboardEntry>& entries) {
  return positionedRows(
      entries, LeaderboardText::netCoins,
      [](const games::LeaderboardEntry& entry) { return formatDecimalInteger(entry.points()); });
}

std::vector<LeaderboardDisplayRow> collectionRows(
    const std::vector<games::LeaderboardEntry>& entries) {
  return positionedRows(
      entries, LeaderboardText::completion,
      [](const games::LeaderboardEntry& entry) { return collectionPercentText(entry.points()); });
}

QString collectionPercentText(qint64 basisPoints) {
  // 8750 gives "87.50%"; 12000 is first clamped to 10000 and gives "100.00%", and -5 gives
  // "0.00%".
  const double percent = static_cast<double>(std::clamp<qint64>(basisPoints, 0, 10000)) / 100.0;
  // "." whatever the locale: QString::asprintf is locale-independent.
  return QString::asprintf("%.2f%%", percent);
}

QString leaderboardErrorText(const QString& description) {
  // One hint anywhere in the text is enough, in any letter case, so "Call failed: Invalid Session"
  // becomes the sign-in text. A description with none of the hints is returned unchanged.
  for (QLatin1StringView hint :
       {LeaderboardText::missingGameSessionHint, LeaderboardText::invalidSessionHint,
        LeaderboardText::unauthenticatedHint}) {
    if (description.contains(hint, Qt::CaseInsensitive)) {
      return QString(LeaderboardText::signInToView);
    }
  }
  return description;
}

}  // namespace ostrel
