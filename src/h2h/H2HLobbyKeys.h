/*
 * Holds the lobby's fixed wording as compile-time Latin-1 views, which allocate nothing until a
 * caller wraps one in a QString. Being inline, they have one definition however many sources
 * include the header. Each byte stands for one Latin-1 character, so a text with a curly quote or
 * another character outside that set would need a different type.
 */
#pragma once

#include <QLatin1StringView>

// The head-to-head lobby's texts, as the player reads them.
namespace ostrel::H2HLobbyText {

inline constexpr QLatin1StringView selectSquadFirst{"Select a squad first."};
inline constexpr QLatin1StringView needsElevenPlayers{"Selected squad must have 11 players."};
inline constexpr QLatin1StringView notOwned{"You don't own every player in this squad."};
inline constexpr QLatin1StringView noSquads{"No squads found. Create one in My Team first."};

inline constexpr QLatin1StringView searching{"Searching for opponent..."};
inline constexpr QLatin1StringView queueing{"Queueing..."};
inline constexpr QLatin1StringView networkRetrying{"Network issue, retrying..."};
inline constexpr QLatin1StringView searchTimedOut{"Search timed out."};
inline constexpr QLatin1StringView searchCanceled{"Search canceled."};
inline constexpr QLatin1StringView noMatchInTime{"No match found in time. Try again."};
inline constexpr QLatin1StringView selectSquadBeforeSearching{
    "Select a valid squad before searching."};

inline constexpr QLatin1StringView selectSquadBeforeInvite{
    "Select a valid 11-player owned squad first."};
inline constexpr QLatin1StringView inviteTimedOut{"Invite timed out. Try again."};
inline constexpr QLatin1StringView inviteNoLongerActive{"Invite is no longer active."};
inline constexpr QLatin1StringView inviteAcceptedPreparing{
    "Invite accepted. Match is being prepared."};

inline constexpr QLatin1StringView selectSquadBeforeAccepting{
    "Select a valid 11-player owned squad before accepting."};
inline constexpr QLatin1StringView squadNotReady{"Selected squad is not ready."};
inline constexpr QLatin1StringView oneInvite{"You have an invite"};
inline constexpr QLatin1StringView inviteAccepted{"Invite accepted"};
inline constexpr QLatin1StringView inviteDeclined{"Invite declined"};

// Stands in for a sender when both the display name and the user id are blank or look like email
// addresses.
inline constexpr QLatin1StringView maskedUser{"User"};
inline constexpr QLatin1StringView debugManager{"debug-manager"};

inline constexpr QLatin1StringView playTab{"Play"};
inline constexpr QLatin1StringView historyTab{"History"};

// Only a pending invite gets this line; other statuses show their own word, capitalised.
inline constexpr QLatin1StringView pendingSubtitle{"Invited you"};
inline constexpr QLatin1StringView unknownTime{"Unknown time"};
// Fills a pitch marker's rating or name when there is nothing to show.
inline constexpr QLatin1StringView noValue{"-"};

}  // namespace ostrel::H2HLobbyText
