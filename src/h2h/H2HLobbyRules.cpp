/*
 * Turns invites, match results, statistics and squads into what the lobby draws: texts, colours
 * and maps for QML. Invites go through keptIncomingInvites and inviteActions to inviteRowValues,
 * results through matchOutcome and matchTimeText to archiveRowValues, and a squad through
 * pitchMarkers to markerValues. Scores, ratings and times that are out of range become
 * placeholders instead of errors. The debug section supplies a team and a player lookup that are
 * joined only by card id, so the ids in both must agree. The QML wrappers at the end forward to
 * the free functions.
 */
#include "h2h/H2HLobbyRules.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QLocale>
#include <QTimeZone>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "h2h/H2HLobbyKeys.h"
#include "h2h/H2HLobbyPalette.h"
#include "platform/AppError.h"
#include "platform/EmailAddresses.h"
#include "platform/FirstDistinct.h"
#include "players/CardKeys.h"
#include "players/PlayersFullPayload.h"
#include "players/TextHelpers.h"
#include "players/UnicodeText.h"
#include "teams/Formations.h"
#include "teams/SquadMetrics.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

QString fromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// Times above this are milliseconds since 1970.
constexpr std::int64_t kMillisecondsThreshold = 10'000'000'000;
// 9999-12-31 23:59:59 UTC: later times (only milliseconds reach them) name no real date.
constexpr std::int64_t kLastShownSecond = 253'402'300'799;

// Both limits count grapheme clusters, which a reader sees as single characters, so a letter with
// a separate combining accent counts once.
constexpr int kMarkerNameLength = 11;
constexpr int kMarkerLastWordMinimum = 3;

// Cuts only between clusters, so an accent or a joined emoji is never split. A text with fewer
// clusters than asked for comes back whole.
QString firstGraphemes(std::string_view text, int count) {
  const std::vector<std::string_view> clusters = unicode::graphemeClusters(text);
  std::string cut;
  for (int i = 0; i < count && i < static_cast<int>(clusters.size()); ++i) {
    cut.append(clusters[static_cast<std::size_t>(i)]);
  }
  return QString::fromStdString(cut);
}

int graphemeCount(std::string_view text) {
  return static_cast<int>(unicode::graphemeClusters(text).size());
}

// Players of the debug squad in the order of the built-in list. The team's slot order is
// GK, LB, CB, CB, RB, CM, CM, CM, LW, ST, RW: records 11, 7, 8, 9, 10, 4, 5, 6, 2, 1, 3.
constexpr const char* kDebugSquadJson = R"([
  {"id": "debug_rafa_montell", "name": "Rafa Montell", "rating": 97, "position": "ST", "color": "debug", "clubId": 1, "leagueId": 1, "nationId": 14, "PAC": 94, "SHO": 97, "PAS": 84, "DRI": 92, "DEF": 45, "PHY": 88, "card_image": "debug_rafa_montell"},
  {"id": "debug_ivo_sarrat", "name": "Ivo Sarrat", "rating": 96, "position": "LW", "color": "debug", "clubId": 2, "leagueId": 2, "nationId": 21, "PAC": 97, "SHO": 90, "PAS": 86, "DRI": 96, "DEF": 48, "PHY": 76, "card_image": "debug_ivo_sarrat"},
  {"id": "debug_teo_lindqvist", "name": "Teo Lindqvist", "rating": 96, "position": "RW", "color": "debug", "clubId": 1, "leagueId": 1, "nationId": 46, "PAC": 95, "SHO": 89, "PAS": 88, "DRI": 95, "DEF": 50, "PHY": 74, "card_image": "debug_teo_lindqvist"},
  {"id": "debug_marek_oyelaran", "name": "Marek Oyelaran", "rating": 97, "position": "CM", "color": "debug_icon", "clubId": 3, "leagueId": 3, "nationId": 34, "PAC": 86, "SHO": 88, "PAS": 97, "DRI": 94, "DEF": 80, "PHY": 85, "card_image": "debug_marek_oyelaran"},
  {"id": "debug_dani_castrell", "name": "Dani Castrell", "rating": 97, "position": "CM", "color": "debug", "clubId": 1, "leagueId": 1, "nationId": 14, "PAC": 84, "SHO": 86, "PAS": 96, "DRI": 93, "DEF": 82, "PHY": 83, "card_image": "debug_dani_castrell"},
  {"id": "debug_joel_abernathy", "name": "Joel Abernathy", "rating": 96, "position": "CM", "color": "debug", "clubId": 1, "leagueId": 1, "nationId": 27, "PAC": 82, "SHO": 84, "PAS": 95, "DRI": 90, "DEF": 86, "PHY": 88, "card_image": "debug_joel_abernathy"},
  {"id": "debug_kofi_brannagh", "name": "Kofi Brannagh", "rating": 95, "position": "LB", "color": "debug", "clubId": 4, "leagueId": 4, "nationId": 52, "PAC": 93, "SHO": 62, "PAS": 85, "DRI": 86, "DEF": 92, "PHY": 87, "card_image": "debug_kofi_brannagh"},
  {"id": "debug_luca_ferrand", "name": "Luca Ferrand", "rating": 96, "position": "CB", "color": "debug", "clubId": 5, "leagueId": 5, "nationId": 18, "PAC": 84, "SHO": 52, "PAS": 78, "DRI": 74, "DEF": 97, "PHY": 94, "card_image": "debug_luca_ferrand"},
  {"id": "debug_sven_adeyemi", "name": "Sven Adeyemi", "rating": 95, "position": "CB", "color": "debug", "clubId": 6, "leagueId": 4, "nationId": 46, "PAC": 86, "SHO": 49, "PAS": 76, "DRI": 72, "DEF": 96, "PHY": 95, "card_image": "debug_sven_adeyemi"},
  {"id": "debug_nico_varga", "name": "Nico Varga", "rating": 96, "position": "RB", "color": "debug_icon", "clubId": 3, "leagueId": 3, "nationId": 39, "PAC": 94, "SHO": 66, "PAS": 87, "DRI": 88, "DEF": 93, "PHY": 86, "card_image": "debug_nico_varga"},
  {"id": "debug_emil_strand", "name": "Emil Strand", "rating": 95, "position": "GK", "color": "debug", "clubId": 5, "leagueId": 5, "nationId": 46, "PAC": 58, "SHO": 45, "PAS": 80, "DRI": 62, "DEF": 96, "PHY": 90, "card_image": "debug_emil_strand"}
])";

// A constant id gives the debug team the same identity each time it is built.
constexpr const char* kDebugTeamId = "11111111-2222-3333-4444-555555555555";

}  // namespace

// --- Incoming invites ---

QString normalizedInviteStatus(const QString& status) {
  // The status comparisons below are exact, so they depend on this step: " Pending " becomes
  // "pending".
  return trimmedText(status).toLower();
}

QString inviteSenderName(const games::H2HInvite& invite) {
  // The display name is tried first, then the user id. Anything that looks like an email address
  // is passed over, so that it is not shown to another player: with an address as display name and
  // "u42" as id, the row reads "u42".
  for (const std::string& candidate : {invite.from_display_name(), invite.from_user_id()}) {
    const QString trimmed = trimmedText(fromStd(candidate));
    if (!trimmed.isEmpty() && !looksLikeEmailAddress(trimmed)) return trimmed;
  }
  return QString(H2HLobbyText::maskedUser);
}

QString inviteStatusSubtitle(const QString& normalizedStatus) {
  if (normalizedStatus == u"pending") return QString(H2HLobbyText::pendingSubtitle);
  return capitalizedWords(normalizedStatus);
}

// Expects a normalised status: "Accepted" with a capital would fall through to gold, as would a
// status that is not listed.
QColor statusTint(const QString& status) {
  if (status == u"pending") return H2HLobbyPalette::slate();
  if (status == u"accepted") return H2HLobbyPalette::green();
  if (status == u"declined" || status == u"expired" || status == u"canceled")
    return H2HLobbyPalette::red();
  return H2HLobbyPalette::gold();
}

H2HInviteActions inviteActions(const games::H2HInvite& invite) {
  const QString status = normalizedInviteStatus(fromStd(invite.status()));
  // An answer names its invite: one without an id cannot be answered.
  if (status == u"pending") {
    return invite.invite_id().empty() ? H2HInviteActions::none : H2HInviteActions::answer;
  }
  // An accepted invite can be opened only once it carries a match id; until then it offers
  // nothing.
  if (status == u"accepted" && !invite.match_id().empty()) return H2HInviteActions::open;
  return H2HInviteActions::none;
}

void sortInvitesNewestFirst(std::vector<games::H2HInvite>& invites) {
  // The stable sort keeps invites with equal times in the order they had, so such rows do not swap
  // places between refreshes that deliver them in the same order.
  std::stable_sort(invites.begin(), invites.end(),
                   [](const games::H2HInvite& a, const games::H2HInvite& b) {
                     // The comparison must stay strict. With ">=" two equal times would each come
                     // before the other, which breaks the sort's ordering requirement.
                     return a.created_at() > b.created_at();
                   });
}

std::vector<games::H2HInvite> keptIncomingInvites(
    const google::protobuf::RepeatedPtrField<games::H2HInvite>& incoming, std::size_t limit) {
  // The limit applies before the sort, so the newest-first order covers just the invites kept
  // here. The invite id is the key that tells repeats apart.
  std::vector<games::H2HInvite> kept = firstDistinct<games::H2HInvite>(
      incoming, limit, [](const games::H2HInvite& invite) { return invite.invite_id(); });
  sortInvitesNewestFirst(kept);
  return kept;
}

// Asks inviteActions instead of the status alone, so the count agrees with the rows that offer an
// answer. A pending invite without an id is not counted.
int answerableInviteCount(const std::vector<games::H2HInvite>& invites) {
  return static_cast<int>(std::count_if(invites.begin(), invites.end(), [](const auto& invite) {
    return inviteActions(invite) == H2HInviteActions::answer;
  }));
}

QVariantMap inviteRowValues(const games::H2HInvite& invite, bool inFlight) {
  const QString status = normalizedInviteStatus(fromStd(invite.status()));
  // Stays empty when the invite offers no action.
  QString actions;
  switch (inviteActions(invite)) {
    case H2HInviteActions::answer:
      actions = QStringLiteral("answer");
      break;
    case H2HInviteActions::open:
      actions = QStringLiteral("open");
      break;
    case H2HInviteActions::none:
      break;
  }
  return {
      {QStringLiteral("inviteID"), fromStd(invite.invite_id())},
      {QStringLiteral("senderName"), inviteSenderName(invite)},
      {QStringLiteral("subtitle"), inviteStatusSubtitle(status)},
      {QStringLiteral("tint"), statusTint(status)},
      {QStringLiteral("actions"), actions},
      {QStringLiteral("matchID"), fromStd(invite.match_id())},
      {QStringLiteral("inFlight"), inFlight},
  };
}

// --- History ---

H2HMatchOutcome matchOutcome(const games::H2HMatchResult& match, const QString& authUsername) {
  // The result whenever no outcome can be told for this user: a blank user name, a user on neither
  // side, or a score out of range.
  const H2HMatchOutcome unknown{QStringLiteral("R"), QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.75F)};
  const QString user = trimmedText(authUsername);
  if (user.isEmpty()) return unknown;
  // Only the signed-in name is trimmed. The comparison is case-sensitive, so ids that differ in
  // case count as different users.
  const bool isHome = user == fromStd(match.home_user_id());
  const bool isAway = user == fromStd(match.away_user_id());
  if (!isHome && !isAway) return unknown;
  const std::optional<std::int64_t> home = goalsInRange(match.final_home_score());
  const std::optional<std::int64_t> away = goalsInRange(match.final_away_score());
  // A score no match can have decides nothing.
  if (!home || !away) return unknown;
  if (home == away) return {QStringLiteral("D"), H2HLobbyPalette::goldLight()};
  // Both scores are present here, so the optionals compare as plain numbers. For the away user of
  // a 1-2 match, the second half holds (2 > 1) and the letter is W; for the home user neither half
  // holds and it is L.
  const bool won = (isHome && home > away) || (isAway && away > home);
  if (won) return {QStringLiteral("W"), H2HLobbyPalette::green()};
  return {QStringLiteral("L"), H2HLobbyPalette::red()};
}

std::optional<std::int64_t> createdAtSeconds(std::int64_t createdAt) {
  // Zero is what an unset time reads as, so it counts as unknown along with negative values.
  if (createdAt < 1) return std::nullopt;
  // 1'700'000'000 is taken as seconds and kept, while 1'700'000'000'000 is over the threshold and
  // is divided down to the same second. The threshold itself still counts as seconds.
  const std::int64_t seconds = createdAt > kMillisecondsThreshold ? createdAt / 1000 : createdAt;
  if (seconds > kLastShownSecond) return std::nullopt;
  return seconds;
}

QString matchTimeText(std::int64_t createdAt, const QString& localeName,
                      const QByteArray& timeZoneId) {
  const std::optional<std::int64_t> seconds = createdAtSeconds(createdAt);
  if (!seconds) return QString(H2HLobbyText::unknownTime);
  const icu::Locale locale(localeName.toUtf8().constData());
  // The factory returns an object the caller owns, or null when it cannot make one, hence the
  // smart pointer and the check after it.
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
      icu::DateFormat::kMedium, icu::DateFormat::kShort, locale));
  if (!format) return QString(H2HLobbyText::unknownTime);
  // The formatter takes ownership of the zone, so it must not be deleted here. ICU answers an id
  // it does not know with a zone that behaves like GMT, not with null.
  format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
      icu::StringPiece(timeZoneId.constData(), static_cast<int32_t>(timeZoneId.size())))));
  icu::UnicodeString text;
  // ICU dates are milliseconds in a double, so the seconds are scaled up again: 1'700'000'000
  // becomes 1.7e12.
  format->format(static_cast<UDate>(*seconds) * 1000.0, text);
  // Both string types hold UTF-16, so the units are copied across without conversion. The length
  // is passed because ICU's buffer need not end in a null.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString matchTimeText(std::int64_t createdAt) {
  // Locale and time zone are read on each call, so a row built after a settings change uses the
  // new ones.
  return matchTimeText(createdAt, QLocale::system().name(), QTimeZone::systemTimeZoneId());
}

// The order is wins, draws, losses.
QString recordText(const games::H2HUserStats& stats) {
  return tallyText(stats.wins()) + QLatin1Char('-') + tallyText(stats.draws()) + QLatin1Char('-') +
         tallyText(stats.losses());
}

QVariantMap archiveRowValues(const games::H2HMatchResult& match, const QString& authUsername,
                             const QString& localeName, const QByteArray& timeZoneId) {
  const H2HMatchOutcome outcome = matchOutcome(match, authUsername);
  // A pair with a side out of its range reads as none: "--1" would read as a negative figure.
  const auto pair = [](std::optional<std::int64_t> home, std::optional<std::int64_t> away) {
    if (!home || !away) return QString(kNoNumberText);
    return QString::number(*home) + QLatin1Char('-') + QString::number(*away);
  };
  // Each pair is checked on its own, so a bad rating hides the ratings but leaves the score
  // readable. The chemistry range also depends on the number of squad slots.
  return {
      {QStringLiteral("matchID"), fromStd(match.match_id())},
      {QStringLiteral("letter"), outcome.letter},
      {QStringLiteral("letterColor"), outcome.color},
      {QStringLiteral("timeText"), matchTimeText(match.created_at(), localeName, timeZoneId)},
      {QStringLiteral("title"),
       fromStd(match.home_team_name()) + QStringLiteral(" vs ") + fromStd(match.away_team_name())},
      {QStringLiteral("scoreText"),
       pair(goalsInRange(match.final_home_score()), goalsInRange(match.final_away_score()))},
      {QStringLiteral("ovrText"),
       pair(ratingInRange(match.home_rating()), ratingInRange(match.away_rating()))},
      {QStringLiteral("chemText"), pair(chemistryInRange(match.home_chemistry(), kSquadSlots),
                                        chemistryInRange(match.away_chemistry(), kSquadSlots))},
      {QStringLiteral("motm"), fromStd(match.man_of_the_match())},
  };
}

QVariantMap archiveRowValues(const games::H2HMatchResult& match, const QString& authUsername) {
  return archiveRowValues(match, authUsername, QLocale::system().name(),
                          QTimeZone::systemTimeZoneId());
}

QVariantList statTileValues(const games::H2HUserStats* stats) {
  // Without statistics the tiles are filled from a default message, so the same four tiles appear
  // in the same order. It must live as long as the reference below that may point to it.
  const games::H2HUserStats empty;
  const games::H2HUserStats& s = stats ? *stats : empty;
  const auto tile = [](const char* title, const QString& value, const QColor& accent) {
    return QVariantMap{{QStringLiteral("title"), QString::fromLatin1(title)},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("accent"), accent}};
  };
  return {
      tile("Matches", tallyText(s.matches_played()), H2HLobbyPalette::slate()),
      tile("Form", recordText(s), H2HLobbyPalette::gold()),
      tile("GF", tallyText(s.goals_scored()), H2HLobbyPalette::green()),
      tile("GA", tallyText(s.goals_against()), H2HLobbyPalette::gold()),
  };
}

// --- Badges ---

QString cappedBadgeText(qsizetype count) {
  if (count <= 0) return {};
  // A count of 250 shows as 99. The explicit type is needed because std::min takes two arguments
  // of one type and 99 is an int.
  return QString::number(std::min<qsizetype>(count, 99));
}

QString invitesButtonAccessibleName(qsizetype count) {
  if (count <= 0) return QStringLiteral("Invites");
  // The spoken name gives the full count, so with 120 invites it says 120 while the badge text
  // stops at 99.
  return QString::number(count) + QStringLiteral(" invites");
}

// --- Active squad ---

std::optional<H2HActiveSquadSummary> activeSquadSummary(const MyTeam* team,
                                                        const PlayerLookup& lookup) {
  // No team gives no summary at all, which callers can tell apart from a team whose slots are
  // empty.
  if (!team) return std::nullopt;
  return H2HActiveSquadSummary{team->name, team->formation, squadAverageRating(team->slots, lookup),
                               squadChemistry(team->slots, lookup)};
}

std::vector<H2HPitchPlayerMarker> pitchMarkers(const MyTeam* team, const PlayerLookup& lookup) {
  std::vector<H2HPitchPlayerMarker> markers;
  if (!team) return markers;
  const FormationTemplates* templates = formationTemplates(team->formation);
  // A formation without templates is drawn as 4-3-3. If that is not found either, the list stays
  // empty.
  if (!templates) templates = formationTemplates(QStringLiteral("4-3-3"));
  if (!templates) return markers;
  const auto count = static_cast<std::int64_t>(templates->size());
  for (const MyTeamSlot& slot : team->slots) {
    // A slot's id is its index into the templates: with 11 of them, 0 to 10 pass, and -1 or 11 is
    // skipped. This check keeps the access below in bounds and must come before the id is narrowed
    // to int.
    if (slot.id < 0 || slot.id >= count) continue;
    const FormationSlotTemplate& point = (*templates)[static_cast<std::size_t>(slot.id)];
    H2HPitchPlayerMarker marker;
    marker.id = static_cast<int>(slot.id);
    marker.slot = slot;
    // A slot with no card, or with a card the lookup does not have, still gets its marker; only
    // the player stays unset.
    if (slot.cardId) {
      if (const PlayerRecord* record = lookup.find(normalizeCardKey(slot.cardId->toStdString())))
        marker.player = *record;
    }
    marker.x = point.x;
    marker.y = point.y;
    markers.push_back(std::move(marker));
  }
  return markers;
}

QString markerNameLabel(const PlayerRecord* player, const std::optional<QString>& cardId) {
  // This string must outlive the loop below, whose views point into it.
  const std::string name = player && player->name
                               ? std::string(unicode::trimWhitespaceAndNewlines(*player->name))
                               : std::string();
  if (name.empty()) {
    // With no usable name the card id is shown, at its full length and untrimmed.
    if (cardId && !trimmedText(*cardId).isEmpty()) return *cardId;
    return QString(H2HLobbyText::noValue);
  }
  if (graphemeCount(name) <= kMarkerNameLength) return QString::fromStdString(name);
  std::string_view last;
  std::string_view rest(name);
  // Walks the pieces between spaces and remembers the last one that is not empty, so doubled
  // spaces do no harm. "Player Seventeen" has 16 characters, over the limit of 11, and is shown as
  // "Seventeen".
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view piece = rest.substr(0, space);
    if (!piece.empty()) last = piece;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  // A very short last word says too little on its own: "Player Seventeen Jr" ends in two
  // characters, below the minimum of 3, so the first 11 of the whole name are used, "Player Seve".
  if (!last.empty() && graphemeCount(last) >= kMarkerLastWordMinimum)
    return firstGraphemes(last, kMarkerNameLength);
  return firstGraphemes(name, kMarkerNameLength);
}

QString markerRatingText(const PlayerRecord* player) {
  // A missing player, a missing rating and one out of range all read as a dash.
  if (!player || !player->rating || !ratingInRange(*player->rating)) {
    return QString(H2HLobbyText::noValue);
  }
  return QString::number(*player->rating);
}

QVariantMap markerValues(const H2HPitchPlayerMarker& marker) {
  // Null for a slot without a known player. The name may then still be a card id, so hasPlayer,
  // not the name, tells whether there is a player.
  const PlayerRecord* player = marker.player ? &*marker.player : nullptr;
  return {
      {QStringLiteral("id"), marker.id},
      {QStringLiteral("position"), marker.slot.position},
      {QStringLiteral("rating"), markerRatingText(player)},
      {QStringLiteral("name"), markerNameLabel(player, marker.slot.cardId)},
      {QStringLiteral("hasPlayer"), player != nullptr},
      {QStringLiteral("x"), marker.x},
      {QStringLiteral("y"), marker.y},
  };
}

QPointF markerCentre(double x, double y, double w, double h, double markerWidth,
                     double markerHeight, double verticalInset) {
  // Keeps the whole marker inside with a margin of 4. With w 300, a marker 60 wide and x 0.05, the
  // wanted centre is 15, the allowed range is 34 to 266, and the result is 34. If the area is too
  // narrow for both limits, the upper one wins because it is applied last; std::clamp would be
  // undefined there.
  const double cx = std::min(std::max(w * x, markerWidth / 2 + 4), w - markerWidth / 2 - 4);
  // The same limits vertically, with the margin chosen by the caller.
  const double cy = std::min(std::max(h * y, markerHeight / 2 + verticalInset),
                             h - markerHeight / 2 - verticalInset);
  return {cx, cy};
}

// --- Debug squad ---

const std::vector<QString>& debugSquadCardIds() {
  // The order is that of the 4-3-3 slots, because makeDebugTeam pairs ids and slots by index:
  // entry 0 is the goalkeeper and entry 9 the striker. Each id must also occur in the JSON above,
  // or its marker has no player. Built once, so the returned reference stays valid.
  static const std::vector<QString> ids = {
      QStringLiteral("debug_emil_strand"),   QStringLiteral("debug_kofi_brannagh"),
      QStringLiteral("debug_luca_ferrand"),  QStringLiteral("debug_sven_adeyemi"),
      QStringLiteral("debug_nico_varga"),    QStringLiteral("debug_marek_oyelaran"),
      QStringLiteral("debug_dani_castrell"), QStringLiteral("debug_joel_abernathy"),
      QStringLiteral("debug_ivo_sarrat"),    QStringLiteral("debug_rafa_montell"),
      QStringLiteral("debug_teo_lindqvist"),
  };
  return ids;
}

QByteArray debugSquadJson() {
  return QByteArray(kDebugSquadJson);
}

PlayerLookup makeDebugSquadLookup(const QByteArray& json) {
  try {
    return buildPlayerLookup(decodePlayersFullPayload(QByteArrayView(json)).players);
  } catch (const AppError&) {
    // Data that fails with an AppError gives an empty lookup, which mergeDebugSquadLookup treats
    // as nothing to add. Other exceptions pass through to the caller.
    return PlayerLookup();
  }
}

PlayerLookup makeDebugSquadLookup() {
  return makeDebugSquadLookup(debugSquadJson());
}

PlayerLookup mergeDebugSquadLookup(const PlayerLookup& lookup, const PlayerLookup& debugLookup) {
  if (debugLookup.empty()) return lookup;
  // The first record that produces a key owns it, so the debug records go first.
  std::vector<PlayerRecord> records = debugLookup.players().records();
  const auto& others = lookup.players().records();
  records.insert(records.end(), others.begin(), others.end());
  // The joined list is indexed afresh, so the cost grows with the full player list and not just
  // with the debug records.
  return buildPlayerLookup(PlayerList(std::move(records)));
}

MyTeam makeDebugTeam() {
  MyTeam team;
  team.id = QUuid::fromString(QLatin1StringView(kDebugTeamId));
  team.name = QStringLiteral("My Squad");
  team.formation = QStringLiteral("4-3-3");
  const FormationTemplates* templates = formationTemplates(team.formation);
  // Without templates the team keeps its name and formation but has no slots.
  if (!templates) return team;
  const std::vector<QString>& ids = debugSquadCardIds();
  for (std::size_t index = 0; index < templates->size(); ++index) {
    MyTeamSlot slot;
    // The id is the template's index, which is what pitchMarkers later uses to find the slot's
    // place on the pitch.
    slot.id = static_cast<std::int64_t>(index);
    slot.position = (*templates)[index].position;
    // A template slot beyond the end of the id list stays in the team without a card.
    if (index < ids.size()) slot.cardId = ids[index];
    team.slots.push_back(std::move(slot));
  }
  return team;
}

// --- QML ---

QPointF H2HLobbyFormat::markerCentre(double x, double y, double w, double h, double markerWidth,
                                     double markerHeight, double verticalInset) {
  // The namespace is needed: the bare name would find this member first and call itself without
  // end.
  return ostrel::markerCentre(x, y, w, h, markerWidth, markerHeight, verticalInset);
}

QString H2HLobbyFormat::badgeText(int count) {
  return cappedBadgeText(count);
}

QString H2HLobbyFormat::invitesButtonName(int count) {
  return invitesButtonAccessibleName(count);
}

QColor H2HLobbyFormat::statusTint(const QString& status) {
  // Qualified for the same reason as markerCentre. QML must pass a status that is already
  // normalised, since nothing here trims or lowers it.
  return ostrel::statusTint(status);
}

}  // namespace ostrel
