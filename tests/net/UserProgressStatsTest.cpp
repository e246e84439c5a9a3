/*
 * Checks how an XP total becomes a level with its progress, how a stats reply is turned into those
 * figures, and how digest bytes are written as hex text.
 */
#include <gtest/gtest.h>

#include "messages/GameRecords.h"
#include "net/Sha256DigestHex.h"
#include "net/UserProgressStats.h"
#include "platform/Crypto.h"

namespace ostrel {
namespace {

using Progress = UserProgressStats::LevelProgress;

TEST(UserProgressStats, TheLevelCurve) {
  struct Case {
    qint64 totalXp;
    qint64 maxLevel;
    Progress expected;
  };
  // Progress is in ten-thousandths and rounded down: 299 * 10000 / 300 gives 9966. Level 1 takes
  // 300 XP and level 2 takes 425, so a total of 725 reaches level 3. At the maximum level there is
  // no next step: nextLevelXp is 0, progress is full and the surplus stays visible, as in 900 -
  // 725 = 175. A negative total counts as 0.
  const std::vector<Case> cases = {
      {0, 100, {1, 0, 300, 0}},
      {150, 100, {1, 150, 300, 5000}},
      {299, 100, {1, 299, 300, 9966}},
      {300, 100, {2, 0, 425, 0}},
      {-40, 100, {1, 0, 300, 0}},
      {5000, 1, {1, 5000, 0, 10000}},
      {725, 3, {3, 0, 0, 10000}},
      {900, 3, {3, 175, 0, 10000}},
      {300 + 425 + 549, 100, {3, 549, 550, 9981}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.totalXp << " / " << c.maxLevel);
    const Progress progress = UserProgressStats::levelProgress(c.totalXp, c.maxLevel);
    EXPECT_EQ(progress.level, c.expected.level);
    EXPECT_EQ(progress.levelXp, c.expected.levelXp);
    EXPECT_EQ(progress.nextLevelXp, c.expected.nextLevelXp);
    EXPECT_EQ(progress.levelProgressBps, c.expected.levelProgressBps);
  }
}

TEST(UserProgressStats, FromTheStatsReply) {
  // With only xp given, the curve supplies the rest: 450 - 300 leaves 150 XP in level 2, and 150 *
  // 10000 / 425 is 3529.
  game::GetUserStatsResponse curve;
  curve.set_coins(12);
  curve.set_xp(450);
  EXPECT_EQ(UserProgressStats::fromUserStats(curve),
            (UserProgressStats{12, 450, 450, 2, 150, 425, 3529, 100}));

  // The server's level figures are used here, within limits: total_xp outranks xp, a level XP of
  // -3 becomes 0 and a progress of 12000 becomes 10000.
  game::GetUserStatsResponse server;
  server.set_total_xp(2000);
  server.set_xp(5);
  server.set_level(4);
  server.set_level_xp(-3);
  server.set_next_level_xp(675);
  server.set_level_progress_bps(12000);
  server.set_max_level(50);
  EXPECT_EQ(UserProgressStats::fromUserStats(server),
            (UserProgressStats{0, 2000, 2000, 4, 0, 675, 10000, 50}));

  game::GetUserStatsResponse negative;
  negative.set_xp(-10);
  negative.set_level_progress_bps(-1);
  EXPECT_EQ(UserProgressStats::fromUserStats(negative), UserProgressStats::defaultStats);

  // A balance beyond the 32 bits of the field arrives cut (2^32 - 1 reads as -1): no balance is
  // shown below 0.
  struct Case {
    std::string wire;  // field 1, coins, as a varint
    std::int64_t coins;
  };
  const Case cases[] = {
      {std::string("\x08\xff\xff\xff\xff\x0f", 6), 0},
      {std::string("\x08\xff\xff\xff\xff\x07", 6), 2147483647},
      {std::string("\x08\x80\x80\x80\x80\x08", 6), 0},
  };
  // The middle case is the largest value the field can hold and passes unchanged, so the limit
  // affects only negative readings.
  for (const Case& c : cases) {
    game::GetUserStatsResponse wide;
    ASSERT_TRUE(wide.ParseFromString(c.wire));
    EXPECT_EQ(UserProgressStats::fromUserStats(wide).coins, c.coins) << wide.coins();
  }
}

TEST(UserProgressStats, TheDefaultValue) {
  EXPECT_EQ(UserProgressStats::defaultStats, (UserProgressStats{0, 0, 0, 1, 0, 300, 0, 100}));
}

TEST(Sha256DigestHexBytes, OneTwoDigitLowerCaseTextPerByte) {
  const QStringList bytes = sha256DigestHexBytes(Crypto::sha256("abc"));
  ASSERT_EQ(bytes.size(), 32);
  EXPECT_EQ(bytes.first(), "ba");
  EXPECT_EQ(bytes.join(QString()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. A byte below 16 keeps its leading zero.
  EXPECT_EQ(sha256DigestHexBytes(QByteArray("\x00\x0f", 2)), (QStringList{"00", "0f"}));
}

}  // namespace
}  // namespace ostrel
