#include <gtest/gtest.h>

#include <QSignalSpy>

#include "H2HLobbyFixture.h"
#include "h2h/H2HLobbyKeys.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;
using Kind = H2HTeamValidationState::Kind;

class H2HLobbyViewModelTest : public H2HLobbyFixture {};

TEST_F(H2HLobbyViewModelTest, TheFirstLoadPicksTheFirstFullSquadValidatesItAndLoadsEverything) {
  H2HPlayer& ana = addPlayer(QStringLiteral("ana@example.com"), QStringLiteral("Ana"));
  saveSquad(ana, QStringLiteral("Ten"), {kOwnedCards[0]}, 10);
  const MyTeam full = saveSquad(ana, QStringLiteral("Full XI"));
  saveSquad(ana, QStringLiteral("Other XI"));
  H2HLobbyViewModel& lobby = makeLobby(ana);
  QSignalSpy availability(&lobby, &H2HLobbyViewModel::availabilityChanged);
  EXPECT_TRUE(lobby.isLoadingDependencies());
  EXPECT_FALSE(lobby.canFindOpponent());

  ASSERT_TRUE(openLobby(lobby));
  EXPECT_EQ(lobby.selectedTeamId(), full.id);
  EXPECT_EQ(lobby.validationState().kind, Kind::valid);
  EXPECT_TRUE(lobby.canFindOpponent());
  EXPECT_TRUE(lobby.canSendInvite());
  EXPECT_TRUE(lobby.canAcceptInvite());
  EXPECT_GE(availability.count(), 1);
  EXPECT_TRUE(lobby.hasLoadedIncomingInvites());
  ASSERT_TRUE(lobby.userStats().has_value());
  EXPECT_EQ(lobby.userStats()->matches_played(), 0);
  EXPECT_TRUE(lobby.recentMatches().empty());
  EXPECT_EQ(calls("ListH2HInvites"), 1U);
  EXPECT_EQ(calls("GetH2HStats"), 1U);
  EXPECT_EQ(calls("ListH2HMatches"), 1U);
  EXPECT_TRUE(lobby.isInviteRefreshRunning());
  processPostedEvents();
  EXPECT_FALSE(lobby.statsLoading());
  EXPECT_FALSE(lobby.historyLoading());
}

}  // namespace
}  // namespace ostrel::testing
