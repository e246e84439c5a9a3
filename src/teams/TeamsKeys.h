/*
 * Holds the fixed texts of the squad screens: file name parts, setting keys, cache key prefixes
 * and labels. They are constexpr views of literals, so including them costs no allocation or
 * start-up work; a QString comes into being where one is joined or converted. A file name part,
 * setting key or cache prefix has to match what was stored under it earlier, which a label does
 * not.
 */
#pragma once

#include <QLatin1StringView>
#include <QStringView>

namespace ostrel::TeamsKeys {

// Files, queues and settings.
inline constexpr QLatin1StringView persistenceQueueLabel{"MyTeamStore.Persistence"};
// With another prefix or suffix, squads files already written would no longer be found under their
// names.
inline constexpr QLatin1StringView teamsFilePrefix{"my_teams_"};
inline constexpr QLatin1StringView teamsFileSuffix{".dat"};
// An unreadable squads file is renamed to its name with this and a number before a write.
inline constexpr QLatin1StringView unreadableFileInfix{".unreadable-"};
// App-configuration keys of the squads file's key settings; the defaults are the only copies.
inline constexpr QLatin1StringView teamsKeyInputSetting{"teamsKeyInput"};
inline constexpr QLatin1StringView teamsKeySaltSetting{"teamsKeySalt"};
inline constexpr QLatin1StringView defaultTeamsKeyInput{"QxLarkBenchTide-41Zm-87"};
inline constexpr QLatin1StringView defaultTeamsKeySalt{"PlovaGrindKeyst"};

// Image cache keys.
inline constexpr QLatin1StringView playerFaceImagePrefix{"playerFace:"};
// Differs from the face prefix, so a face and a small card image of the same id do not share a
// cache entry.
inline constexpr QLatin1StringView smallCardImagePrefix{"cardImageSmallOnly:"};

// Formations.
inline constexpr QLatin1StringView fallbackFormation{"4-3-3"};

// Team list and new-team sheet.
inline constexpr QLatin1StringView listTitle{"My Teams"};
inline constexpr QLatin1StringView emptyTitle{"No teams yet"};
inline constexpr QLatin1StringView emptyMessage{"Create your first squad for live matches"};
inline constexpr QLatin1StringView createTeamButton{"Create Team"};
inline constexpr QLatin1StringView deleteAction{"Delete"};
inline constexpr QLatin1StringView newTeamTitle{"New Team"};
inline constexpr QLatin1StringView teamNameSection{"Team Name"};
inline constexpr QLatin1StringView teamNamePlaceholder{"e.g. Main Squad"};
inline constexpr QLatin1StringView formationSection{"Formation"};
inline constexpr QLatin1StringView cancelAction{"Cancel"};
inline constexpr QLatin1StringView createAction{"Create"};
inline constexpr QLatin1StringView defaultTeamName{"My Squad"};
// A UTF-16 view, unlike its neighbours, because the bullet U+2022 is not in Latin-1. It goes
// between two values, with the player count directly before the slash.
inline constexpr QStringView playersSubtitleInfix{u"/11 Players  \u2022  "};

// Team builder.
inline constexpr QLatin1StringView squadPill{"Squad"};
inline constexpr QLatin1StringView ratingPill{"Rating"};
inline constexpr QLatin1StringView chemPill{"Chem"};
// Follows a number without a space, as in "9/11". Eleven is also the squad size for which
// `squadChemistry` counts links.
inline constexpr QLatin1StringView slotsSuffix{"/11"};
// 33 is 11 slots of at most 3 points. `chemistrySummaryText` and the cap in `squadChemistry` carry
// their own numbers, so the three must change together.
inline constexpr QLatin1StringView chemistrySuffix{"/33"};
inline constexpr QLatin1StringView checkingOwnership{"Checking ownership"};
inline constexpr QLatin1StringView allCardsOwned{"All cards owned"};
inline constexpr QLatin1StringView missingOwnedCards{"Missing owned cards"};
// `chemistrySummaryText` gives this from 33 points on.
inline constexpr QLatin1StringView maxChemistry{"Max chemistry"};
// The leading space parts it from the number before it: 30 points give "3 short of max".
inline constexpr QLatin1StringView shortOfMaxSuffix{" short of max"};
// Same text as `formationSection`, but a constant of its own, so the button can be reworded
// without the sheet's section.
inline constexpr QLatin1StringView formationButton{"Formation"};
inline constexpr QLatin1StringView checkingButton{"Checking..."};
inline constexpr QLatin1StringView readyButton{"Ready"};
inline constexpr QLatin1StringView checkSquadButton{"Check Squad"};
inline constexpr QLatin1StringView teamActionsTitle{"Team Actions"};
inline constexpr QLatin1StringView clearSquadAction{"Clear Squad"};
inline constexpr QLatin1StringView deleteTeamAction{"Delete Team"};
inline constexpr QLatin1StringView clearSquadTitle{"Clear this squad?"};
inline constexpr QLatin1StringView clearSquadMessage{
    "This removes all players from the current team."};
inline constexpr QLatin1StringView clearAction{"Clear"};
inline constexpr QLatin1StringView deleteTeamTitle{"Delete this team?"};
inline constexpr QLatin1StringView deleteTeamMessage{"This action cannot be undone."};
// The stars lie outside Latin-1 too; each is a single UTF-16 unit, so one char16_t holds it.
inline constexpr char16_t filledStar = u'\u2605';
inline constexpr char16_t emptyStar = u'\u2606';

// Owned card picker.
inline constexpr QLatin1StringView pickerTitle{"Pick a Card"};
// `filterOwnedCardRows` compares name, position, colour and id, so a card id typed here matches as
// well.
inline constexpr QLatin1StringView searchPrompt{"Search by name, position, or type"};
inline constexpr QLatin1StringView loadingCards{"Loading cards..."};
inline constexpr QLatin1StringView selectingFor{"Selecting for: "};
// Used alone for lists below 25 filtered rows; the leading space follows the number.
inline constexpr QLatin1StringView shownSuffix{" shown"};
// Needs a space at both ends, since numbers are joined directly to it on either side.
inline constexpr QLatin1StringView shownOfInfix{" shown of "};
inline constexpr QLatin1StringView allPositions{"ALL"};
inline constexpr QLatin1StringView sortRating{"Rating"};
inline constexpr QLatin1StringView sortDefault{"Default"};

}  // namespace ostrel::TeamsKeys
