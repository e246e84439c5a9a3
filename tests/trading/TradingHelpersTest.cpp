/*
 * Checks free helper functions of the trading screens: storage of per-user lists, reaction lines
 * inside status messages, text cleaning, and naming, grouping and sorting for display. The text
 * checks run tables of input and expected output, with SCOPED_TRACE naming the row that failed.
 * The list checks share one fixture whose Settings live in a temporary ini file, so values written
 * by one call are read back by the next within the same test. Some of them write a key directly,
 * past the save functions, to feed the loaders content the save functions would not produce.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Crypto.h"
#include "platform/Settings.h"
#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"
#include "trading/common/TradingHelpers.h"

namespace ostrel::testing {
namespace {

TEST(TradingHelpers, PerUserKeys) {
  struct Case {
    const char* user;
    const char* part;
  };
  // A name a key cannot carry as it is keeps its characters as "_" and a hash of itself.
  const Case cases[] = {
      {"", "anonymous"},        {"anonymous", "anonymous"}, {"   ", "___#"}, {"J\xC3\xA9r", "J_r#"},
      {"Je\xCC\x81r", "Je_r#"}, {"a_b-c", "a_b-c"},         {"Ana", "Ana"},  {"ana", "ana"},
      {"x@y.io", "x_y_io#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    const QString user = QString::fromUtf8(c.user);
    QString part = QString::fromUtf8(c.part);
    if (part.endsWith(u'#')) {
      part = part.chopped(1) + "_" + Crypto::sha256Hex(user.toUtf8()).left(32);
    }
    // Both prefixes must get the same part, because the name is encoded independently of the list
    // it is stored for. Case is kept, so "Ana" and "ana" have separate lists.
    EXPECT_EQ(perUserDefaultsKey(QLatin1StringView("wishlist_local_"), user),
              "wishlist_local_" + part);
    EXPECT_EQ(perUserDefaultsKey(QLatin1StringView("recent_trades_"), user),
              "recent_trades_" + part);
  }
}

// Gives each test its own empty settings file, so keys left by one test cannot reach another.
class TradingListsTest : public ::testing::Test {
protected:
  // Must stay declared before settings_, whose initializer asks for this path. Members are
  // destroyed in reverse order, so the settings object also goes before its directory is deleted.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + "/settings.ini"};
};

TEST_F(TradingListsTest, WishlistIsUniqueSortedAndEmptyIsStored) {
  // The second "20" is dropped and the rest is ordered as text by character code: "100" comes
  // before "20" because "1" sorts before "2", and "B" before "b". The two letters differ in case,
  // so both stay.
  saveLocalWishlist(settings_, {"20", "100", "20", "b", "B"}, "ana");
  EXPECT_EQ(settings_.stringListValue("wishlist_local_ana"), QStringList({"100", "20", "B", "b"}));
  EXPECT_EQ(loadLocalWishlist(settings_, "ana"), QStringList({"100", "20", "B", "b"}));
  EXPECT_TRUE(loadLocalWishlist(settings_, "bob").isEmpty()) << "another user's list";
  saveLocalWishlist(settings_, {}, "ana");
  // An emptied list must leave its key behind. The wishlist upload tells a stored empty list,
  // which clears the server's copy, from a missing key, which sends nothing.
  ASSERT_TRUE(settings_.contains("wishlist_local_ana"));
  EXPECT_EQ(settings_.stringListValue("wishlist_local_ana"), QStringList());
}

TEST_F(TradingListsTest, StoredValuesOfAnotherTypeReadEmpty) {
  // A number and a map where a string list belongs must read as no entries, not as a converted
  // "42".
  settings_.setValue("wishlist_local_ana", 42);
  settings_.setValue("recent_trades_ana", QVariantMap{{"a", 1}});
  EXPECT_TRUE(loadLocalWishlist(settings_, "ana").isEmpty());
  EXPECT_TRUE(loadRecentTradePartners(settings_, "ana").isEmpty());
  // Recording over the unusable map starts a fresh list in its place, so one bad value does not
  // block the feature for good.
  recordRecentTradePartner(settings_, "bob", "ana");
  EXPECT_EQ(loadRecentTradePartners(settings_, "ana"), QStringList({"bob"}));
}

TEST_F(TradingListsTest, RecentPartnersMoveToFrontDropTheOldestAndTheUser) {
  recordRecentTradePartner(settings_, "bob", "ana");
  recordRecentTradePartner(settings_, "cid", "ana");
  // The id is trimmed before it is compared, so " bob " matches the stored "bob" and moves it to
  // the front. Without the trim the list would hold both spellings.
  recordRecentTradePartner(settings_, " bob ", "ana");
  EXPECT_EQ(loadRecentTradePartners(settings_, "ana"), QStringList({"bob", "cid"}));
  // An id of blanks is ignored and leaves the order as it was.
  recordRecentTradePartner(settings_, "   ", "ana");
  EXPECT_EQ(loadRecentTradePartners(settings_, "ana"), QStringList({"bob", "cid"}));

  // Written directly so that the list contains the user's own id. The next recording filters out
  // "ana" but keeps "Ana", since ids are compared with their case, and puts "y" in front.
  settings_.setValue("recent_trades_ana", QStringList({"ana", "Ana", "x"}));
  recordRecentTradePartner(settings_, "y", "ana");
  EXPECT_EQ(loadRecentTradePartners(settings_, "ana"), QStringList({"y", "Ana", "x"}));

  settings_.remove("recent_trades_ana");
  // Twenty-one partners, "0" to "20", go through the default limit of 20. The newest is first, so
  // the list runs from "20" down to "1".
  for (int i = 0; i < 21; ++i) recordRecentTradePartner(settings_, QString::number(i), "ana");
  const QStringList partners = loadRecentTradePartners(settings_, "ana");
  ASSERT_EQ(partners.size(), 20);
  EXPECT_EQ(partners.front(), "20");
  EXPECT_EQ(partners.back(), "1") << "the oldest, 0, is dropped";
}

// The rooms whose trade ended are the account's own: another account, or the same one after its
// sign-out removed them, finds none; the list keeps its newest entries.
TEST_F(TradingListsTest, FinishedTradeRoomsArePerAccountBoundedAndForgotten) {
  recordFinishedTradeRoom(settings_, "room-1", "ana@x.test");
  recordFinishedTradeRoom(settings_, "room-2", "ana@x.test");
  // Recording a room again must not add a second entry. The result is a set, so this test says
  // nothing about the order of the rooms.
  recordFinishedTradeRoom(settings_, "room-1", "ana@x.test");
  EXPECT_EQ(loadFinishedTradeRooms(settings_, "ana@x.test"), QSet<QString>({"room-1", "room-2"}));
  EXPECT_TRUE(loadFinishedTradeRooms(settings_, "bob@x.test").isEmpty());
  forgetFinishedTradeRooms(settings_, "ana@x.test");
  EXPECT_TRUE(loadFinishedTradeRooms(settings_, "ana@x.test").isEmpty());
  for (int i = 0; i < 4; ++i) recordFinishedTradeRoom(settings_, QString::number(i), "ana", 3);
  EXPECT_EQ(loadFinishedTradeRooms(settings_, "ana"), QSet<QString>({"1", "2", "3"}));
}

// The names kept beside the ids: one per listed id, the newest known one, bounded.
TEST_F(TradingListsTest, RecentPartnerNamesFollowTheList) {
  // With a limit of 2 the name map has to shrink along with the list. The name is stored trimmed,
  // as "Bobby".
  recordRecentTradePartner(settings_, "bob@x.test", "ana", 2, " Bobby ");
  // Recording without a name adds the id to the list but no entry to the name map, which is why
  // the map compared below holds bob alone.
  recordRecentTradePartner(settings_, "cid@x.test", "ana", 2);
  recordRecentTradePartner(settings_, "bob@x.test", "ana", 2, "");
  QHash<QString, QString> names = loadRecentTradePartnerNames(settings_, "ana");
  EXPECT_EQ(names, (QHash<QString, QString>{{"bob@x.test", "Bobby"}}))
      << "a blank name keeps the one known before";
  // The list becomes dee, bob, so cid falls off the end. Bob keeps a name learned two recordings
  // earlier.
  recordRecentTradePartner(settings_, "dee@x.test", "ana", 2, QString(300, QChar('d')));
  names = loadRecentTradePartnerNames(settings_, "ana");
  EXPECT_FALSE(names.contains("cid@x.test"));
  EXPECT_EQ(names.value("bob@x.test"), "Bobby");
  // The list becomes eve, dee. Bob is pushed out this time, and the stored name must go too, or
  // the map would outgrow the bounded list.
  recordRecentTradePartner(settings_, "eve@x.test", "ana", 2, "Eve");
  names = loadRecentTradePartnerNames(settings_, "ana");
  EXPECT_FALSE(names.contains("bob@x.test")) << "a partner who left the list takes the name along";
  EXPECT_EQ(names.value("dee@x.test").size(), 201) << "200 and the ellipsis";
  EXPECT_TRUE(loadRecentTradePartnerNames(settings_, "bob").isEmpty()) << "another user's names";

  // Damaged content is tried at two levels: a list where the map belongs, then a map whose value
  // is a number. Both read as no names, so 7 does not turn into the name "7".
  settings_.setValue("recent_trade_names_ana", QStringList{"x"});
  EXPECT_TRUE(loadRecentTradePartnerNames(settings_, "ana").isEmpty());
  settings_.setValue("recent_trade_names_ana", QVariantMap{{"eve@x.test", 7}});
  EXPECT_TRUE(loadRecentTradePartnerNames(settings_, "ana").isEmpty());
}

TEST(TradingHelpers, StripReactionLines) {
  struct Case {
    const char* text;
    const char* stripped;
  };
  // The whole text is trimmed first, then well-formed reaction lines are removed; a blank line
  // between two text lines survives. A line that merely resembles a reaction stays as text:
  // another case of the marker, a number beyond 64 bits, a space or letter in the number, or no
  // emoji. "\r\n" does not count as a line break, so a marker after it does not start a line.
  const Case cases[] = {
      {"  hello  ", "hello"},
      {"Trading now\n:emoji:1700:\xF0\x9F\x94\xA5", "Trading now"},
      {":emoji:1:a\n:emoji:-2: b ", ""},
      {"a\n:emoji:+3:x\nb", "a\nb"},
      {"\n\na\n\nb\n\n", "a\n\nb"},
      {"a\n:EMOJI:1:x", "a\n:EMOJI:1:x"},
      {"a\n:emoji:99999999999999999999:x", "a\n:emoji:99999999999999999999:x"},
      {"a\n:emoji: 1:x", "a\n:emoji: 1:x"},
      {"a\n:emoji:1x:x", "a\n:emoji:1x:x"},
      {"a\n:emoji:1:   ", "a\n:emoji:1:"},
      {"a\r\n:emoji:1:x", "a\r\n:emoji:1:x"},
      {"  :emoji:-9223372036854775808:ok  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(stripReactionLines(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped));
  }
}

TEST(TradingHelpers, ParseReactionLine) {
  struct Case {
    const char* text;
    std::optional<ReactionLine> reaction;
  };
  // Builds the expected value as an optional, so that rows with a reaction and rows with
  // std::nullopt fit the same field.
  const auto line = [](std::int64_t ms, const char* emoji) {
    return std::optional<ReactionLine>(ReactionLine{ms, QString::fromUtf8(emoji)});
  };
  // The last line starting with the marker decides, wherever it stands: text after it does no
  // harm, but if that line is malformed the result is empty and an earlier valid line is not used.
  // The number takes one sign and leading zeros, so "007" gives 7 and "+-5" gives nothing. The
  // range is that of a signed 64-bit integer: 9223372036854775807 is read, one more is refused.
  // The first colon after the number ends it, so "5:a:b" yields the emoji "a:b".
  const Case cases[] = {
      {"hello", std::nullopt},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {":emoji:17:\xF0\x9F\x94\xA5", line(17, "\xF0\x9F\x94\xA5")},
      {"away\n:emoji:17:\xF0\x9F\x94\xA5", line(17, "\xF0\x9F\x94\xA5")},
      {"  :emoji:5:x  ", line(5, "x")},
      {":emoji: 5:x", std::nullopt},
      {":emoji:5 :x", std::nullopt},
      {":emoji:+5:x", line(5, "x")},
      {":emoji:-5:x", line(-5, "x")},
      {":emoji:007:x", line(7, "x")},
      {":emoji::x", std::nullopt},
      {":emoji:12ab:x", std::nullopt},
      {":emoji:+:x", std::nullopt},
      {":emoji:-:x", std::nullopt},
      {":emoji:+-5:x", std::nullopt},
      {":emoji:9223372036854775807:x", line(9223372036854775807LL, "x")},
      {":emoji:-9223372036854775808:x", line(std::numeric_limits<std::int64_t>::min(), "x")},
      {":emoji:9223372036854775808:x", std::nullopt},
      {":emoji:5", std::nullopt},
      {":emoji:5:", std::nullopt},
      {":emoji:5:   ", std::nullopt},
      {":emoji:5:a:b", line(5, "a:b")},
      {":emoji:1:a\n:emoji:2:b", line(2, "b")},
      {":emoji:1:a\n:emoji:x:b", std::nullopt},
      {":emoji:1:x\n:emoji:oops:y", std::nullopt},
      {"hi\n:emoji:12:A\n:emoji:-5: B ", line(-5, "B")},
      {":emoji:1:a\nbye", line(1, "a")},
      {":emoji:1:a\n\n  \n", line(1, "a")},
      {":EMOJI:1:a", std::nullopt},
      {"hello\r\n:emoji:5:x", std::nullopt},
      {":emoji:5:x\r\nbye", line(5, "x\r\nbye")},
      {"no reactions", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseReactionLine(QString::fromUtf8(c.text)), c.reaction);
  }
}

TEST(TradingHelpers, StatusMessageWithReactionCarriesOnlyTheNewLine) {
  struct Case {
    const char* stored;
    const char* sent;
  };
  // The new line replaces an old reaction and follows the text after one "\n". When no text is
  // left, because the stored message was empty, blank or just a reaction, the result must not
  // begin with a line break.
  const Case cases[] = {
      {"", ":emoji:1735300000123:\xF0\x9F\x94\xA5"},
      {"   ", ":emoji:1735300000123:\xF0\x9F\x94\xA5"},
      {"Looking for golds", "Looking for golds\n:emoji:1735300000123:\xF0\x9F\x94\xA5"},
      {"Looking for golds\n:emoji:17:x",
       "Looking for golds\n:emoji:1735300000123:\xF0\x9F\x94\xA5"},
      {":emoji:17:x", ":emoji:1735300000123:\xF0\x9F\x94\xA5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const QString sent = statusMessageWithReaction(QString::fromUtf8(c.stored), 1735300000123,
                                                   QString::fromUtf8("\xF0\x9F\x94\xA5"));
    EXPECT_EQ(sent, QString::fromUtf8(c.sent));
    // What is composed must be readable by the parser, which ties the two formats together. A
    // change to one of them alone fails here.
    EXPECT_EQ(parseReactionLine(sent),
              (ReactionLine{1735300000123, QString::fromUtf8("\xF0\x9F\x94\xA5")}));
  }
  EXPECT_EQ(composeReactionLine(-5, "x"), ":emoji:-5:x");
  EXPECT_EQ(composeReactionLine(0, "x"), ":emoji:0:x");
}

TEST(TradingHelpers, SingleLineText) {
  struct Case {
    const char* text;
    const char* line;
  };
  // Each line break becomes one space and nothing is trimmed or merged: "\r\n" counts as one
  // break, "\r\r" as two. Vertical tab, form feed, the next-line character and the Unicode line
  // and paragraph separators count as well. The literal is cut after its hex escapes because a
  // following "b", "c" or "d" would be read as another hex digit.
  const Case cases[] = {
      {"", ""},
      {"Ana", "Ana"},
      {"a\nb", "a b"},
      {"a\r\nb", "a b"},
      {"a\r\rb", "a  b"},
      {"a\n\nb", "a  b"},
      {"a\vb\fc", "a b c"},
      {"a\xC2\x85"
       "b\xE2\x80\xA8"
       "c\xE2\x80\xA9"
       "d",
       "a b c d"},
      {"\xF0\x9F\x94\xA5\n", "\xF0\x9F\x94\xA5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(singleLineText(QString::fromUtf8(c.text)), QString::fromUtf8(c.line));
  }
}

TEST(TradingHelpers, AlphanumericsAndSearchKeys) {
  // Letters of other scripts stay, and so does a combining accent behind its letter; the hyphen,
  // the spaces, the "!" and the emoji go.
  EXPECT_EQ(keepAlphanumerics(QString::fromUtf8("Ab-1 \xD0\x96 e\xCC\x81!\xF0\x9F\x98\x80")),
            QString::fromUtf8("Ab1\xD0\x96"
                              "e\xCC\x81"));
  EXPECT_EQ(keepAlphanumerics("?!. ,"), "");
  // Folding drops case, accents, spaces and the hyphen, so a search typed plainly as "jeromebong"
  // matches the decorated name.
  EXPECT_EQ(foldSearchKey(QString::fromUtf8("  J\xC3\xA9r\xC3\xB4me-Bo Ng ")), "jeromebong");
  EXPECT_EQ(foldSearchKey("   "), "");
  EXPECT_EQ(foldSearchKey(QString::fromUtf8("\xEF\xBC\xA1\xEF\xBC\xA2")), "ab") << "width";
  // Cyrillic letters are turned into Latin ones, so a name can be found from either keyboard.
  EXPECT_EQ(foldSearchKey(QString::fromUtf8("\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD")), "ivan");
}

TEST(TradingHelpers, TraderNamesNeverShowAnAddress) {
  struct Case {
    const char* displayName;
    const char* userId;
    const char* shown;
  };
  // The trimmed display name is taken unless it is blank or an address; then the trimmed user id
  // is tried under the same rule, and "User" is the last resort. The address check looks at the
  // whole text, so a sentence containing an address is shown as it is.
  const Case cases[] = {
      {" Kim ", "kim-1", "Kim"},
      {"   ", "kim-1", "kim-1"},
      {"kim@mail.com", " kim-1 ", "kim-1"},
      {"kim@mail.com", "KIM@MAIL.CO", "User"},
      {"", "", "User"},
      {"write kim@mail.com", "x", "write kim@mail.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayName);
    EXPECT_EQ(shownTraderName(c.displayName, c.userId), c.shown);
  }
  trading::Invite invite;
  invite.set_from_display_name("from@x.org");
  invite.set_from_user_id("sender");
  invite.set_to_display_name(" Receiver ");
  // The flag picks the side: false names the sender and true the receiver. The sender's display
  // name is an address, so the user id takes its place.
  EXPECT_EQ(inviteCounterpartName(invite, false), "sender");
  EXPECT_EQ(inviteCounterpartName(invite, true), "Receiver");
}

TEST(TradingHelpers, HeroNameOwnedPackGroupsAndSorts) {
  EXPECT_EQ(tradingHeroResolvedName(std::nullopt), "Trader");
  EXPECT_EQ(tradingHeroResolvedName(QString("  ")), "Trader");
  EXPECT_EQ(tradingHeroResolvedName(QString(" Zed ")), "Zed");

  EXPECT_FALSE(makeTradingOwnedPackGroup({}));
  game::OwnedPack first;
  first.set_quantity(2);
  first.mutable_pack()->set_pack_id("gold");
  game::OwnedPack second;
  second.set_quantity(3);
  second.mutable_pack()->set_name("Other name");
  // Id and name come from the first pack, and the id stands in for its missing name; the second
  // pack's name is not used. The quantities add up to 2 + 3 = 5.
  EXPECT_EQ(makeTradingOwnedPackGroup({first, second}),
            (TradingOwnedPackGroup{"gold", "gold", std::nullopt, 5}));
  game::OwnedPack none;
  none.set_quantity(-2);
  EXPECT_EQ(makeTradingOwnedPackGroup({game::OwnedPack(), none}), std::nullopt)
      << "packs of no quantity are nothing to offer";
  // A negative quantity counts as zero. Adding it as it is would give 2 - 2 = 0 and hide a pack
  // that can be offered.
  EXPECT_EQ(makeTradingOwnedPackGroup({first, none})->count, 2);
  first.mutable_pack()->set_image_url("https://img/p.png");
  EXPECT_EQ(makeTradingOwnedPackGroup({first})->imageUrl, QString("https://img/p.png"));

  // Names compare by character code, so "B" comes before "a". The two groups named "b" tie and
  // must keep their input order, "1" before "4".
  std::vector<TradingOwnedPackGroup> groups = {{"1", "b"}, {"2", "B"}, {"3", "a"}, {"4", "b"}};
  sortOwnedPackGroupsByName(groups);
  EXPECT_EQ(groups[0].packId, "2");
  EXPECT_EQ(groups[1].packId, "3");
  EXPECT_EQ(groups[2].packId, "1");
  EXPECT_EQ(groups[3].packId, "4");

  std::vector<PlayerRecord> players(4);
  players[0].id = "none";
  players[1].id = "zero";
  players[1].rating = 0;
  players[2].id = "high";
  players[2].rating = 90;
  players[3].id = "mid";
  players[3].rating = 70;
  // Players with no rating and with a rating of 0 come after the rated ones and stay in their
  // input order, "none" before "zero".
  sortPlayersByRatingDescending(players);
  EXPECT_EQ(players[0].id, "high");
  EXPECT_EQ(players[1].id, "mid");
  EXPECT_EQ(players[2].id, "none");
  EXPECT_EQ(players[3].id, "zero");

  std::vector<PreparedOwnedCard> cards = {{"b", 1, "", "", "", 80},
                                          {"a", 1, "", "", "", 80},
                                          {"c", 1, "", "", "", 90},
                                          {"100", 1, "", "", "", 80},
                                          {"20", 1, "", "", "", 80}};
  // The highest rating comes first and equal ratings are ordered by id as text, so "100" precedes
  // "20". The fixed tie-break gives the same order whatever the input order was.
  sortPreparedOwnedCardsByRating(cards);
  QStringList ids;
  for (const auto& card : cards) ids.append(card.id);
  EXPECT_EQ(ids, QStringList({"c", "100", "20", "a", "b"}));
}

}  // namespace
}  // namespace ostrel::testing
