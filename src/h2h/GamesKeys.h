/*
 * Holds text constants as compile-time views over string literals, one namespace for names used as
 * data and one for words shown on screen. The views own nothing, and literals last for the whole
 * run, so static initialisers can read them too. The account prefix ends in an underscore, so a
 * prefix match on it leaves out the installation-wide key.
 */
#pragma once

#include <QLatin1StringView>

namespace ostrel::GamesKeys {

// The best keepy-uppy score of each account: followed by the per-user part of its name.
inline constexpr QLatin1StringView keepyUppyBestPrefix{"keepy_uppy_best_"};
// The one score per installation of earlier versions, whoever played; removed at the next best.
inline constexpr QLatin1StringView deviceKeepyUppyBest{"keepy_uppy_best"};
// Both score keys begin with this text, so a prefix match on it would take them in as well.
inline constexpr QLatin1StringView keepyUppyEvent{"keepy_uppy"};

}  // namespace ostrel::GamesKeys

namespace ostrel::GamesText {

// Each byte is read as one Latin-1 character: a curly quote in UTF-8 source would show as three
// wrong ones.
inline constexpr QLatin1StringView hubTitle{"Games"};
inline constexpr QLatin1StringView hubSubtitle{"Play quick challenges and head-to-head matches"};

inline constexpr QLatin1StringView keepyTitle{"Keepy Uppy"};
inline constexpr QLatin1StringView keepySubtitle{"Tap the ball to keep it up. Best score wins."};
inline constexpr QLatin1StringView keepyPrimary{"Play"};
inline constexpr QLatin1StringView h2hTitle{"Head to Head"};
inline constexpr QLatin1StringView h2hSubtitle{
    "Choose your squad, queue up, send invites, and watch the match."};
inline constexpr QLatin1StringView h2hPrimary{"Open H2H"};
inline constexpr QLatin1StringView chipMode{"Mode"};
inline constexpr QLatin1StringView chipGoal{"Goal"};
inline constexpr QLatin1StringView chipType{"Type"};
inline constexpr QLatin1StringView chipArcade{"Arcade"};
inline constexpr QLatin1StringView chipKeepItUp{"Keep it up"};
inline constexpr QLatin1StringView chipSquadVsSquad{"Squad vs Squad"};
inline constexpr QLatin1StringView chipMatchCentre{"Match Centre"};
inline constexpr QLatin1StringView offline{"Offline"};

inline constexpr QLatin1StringView statusReady{"Tap the ball to start"};
inline constexpr QLatin1StringView statusRunning{"Keep it up!"};
inline constexpr QLatin1StringView statusOver{"Game over"};
inline constexpr QLatin1StringView start{"Start"};
inline constexpr QLatin1StringView playAgain{"Play Again"};

}  // namespace ostrel::GamesText
