/*
 * Checks that a saved world survives the trip through its JSON text and the disk, and that a file
 * which cannot be used gives no world and one console line. The tests share one sample world; bad
 * input is made by swapping a piece of its encoded text or by changing the world before it is
 * encoded. The same bytes then go to decodeWorldState, which throws, and to WorldStateFile::load,
 * which turns the failure into an empty optional. A ConsoleCapture made before the load or save
 * collects what is printed.
 */
#include "testing/standalone/WorldStateFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "messages/market.pb.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

using testing::decodeWorldState;
using testing::encodeWorldState;
using testing::GameAccount;
using testing::GameWorld;
using testing::Ledger;
using testing::SavedWorlds;
using testing::WorldStateError;
using testing::WorldStateFile;

// Two accounts, one with a listing's hold, sessions, a blocked address and applied operations.
GameWorld::Saved sampleWorld() {
  GameWorld::Saved saved;
  GameAccount ana;
  ana.key = "email:ana@example.com";
  ana.email = "ana@example.com";
  // The explicit length of 7 covers both control bytes, the four letters and \xff. That last byte
  // is not valid UTF-8, so the salt cannot be written as plain JSON text; the file holds it as
  // base64.
  ana.passwordSalt = QByteArray("\x01\x02salt\xff", 7);
  ana.passwordHash = QByteArray(32, '\x7f');
  ana.verified = true;
  ana.verifiedEmail = "ana@example.com";
  ana.lastClaimDay = 20000;
  ana.claimedCycleDay = 3;
  ana.streak = 3;
  ana.tradingDisplayName = "AnaTrades";
  ana.traded = true;
  // A loss must read back as a negative number, unlike a coin balance, which is refused below
  // zero.
  ana.tradingProfit = -150;
  GameAccount bob;
  bob.key = "google:sub:1234";
  bob.provider = "google";
  bob.pendingEmail = "bob@example.com";
  bob.resendAvailableAtMs = 1735689600000;
  bob.attemptsRemaining = 4;
  saved.accounts = {ana, bob};
  // Each session maps a token to the key of an account in the list above; a key that is not there
  // makes the whole file unusable.
  saved.sessions = {{std::string(64, 'a'), ana.key}, {std::string(64, 'b'), bob.key}};
  saved.blockedEmails = {"gone@example.com"};
  // The bad-file cases find these values as text, such as "coins": 850 here and "100002": 1 in the
  // next entry, so a change here must be made there too.
  saved.ledger.accounts[ana.key] = {{850, 40, {{"100001", 1}}, {{"starter_pack", 2}}}, {}};
  saved.ledger.accounts[bob.key] = {{1150, 0, {{"100001", 3}, {"100002", 1}}, {}}, {}};
  // This key is no account's, so the entry names ana's key as its second part. Without it the
  // holdings would be refused, as the "nobody" case below is.
  saved.ledger.accounts["listing:7"] = {{0, 0, {{"100003", 1}}, {}}, ana.key};
  saved.ledger.operations = {"trade:room-1", "daily:email:ana@example.com:20000"};
  return saved;
}

// The sample with a sold listing of the marketplace.
SavedWorlds sampleWorlds() {
  market::MarketListing sold;
  sold.set_listing_id("listing-1");
  sold.set_card_id("100002");
  sold.set_status("SOLD");
  sold.set_sold_at(1735689600000);
  return SavedWorlds(sampleWorld(),
                     {{sold.SerializeAsString(), "email:ana@example.com", "google:sub:1234"}});
}

TEST(WorldStateFileTest, AWorldReadsBackAsItWasWritten) {
  const SavedWorlds saved = sampleWorlds();
  const QByteArray bytes = encodeWorldState(saved);
  EXPECT_EQ(decodeWorldState(bytes), saved);
  // Encoding the decoded world again must give the same bytes, which catches a difference in the
  // text that comparing two worlds cannot show.
  EXPECT_EQ(encodeWorldState(decodeWorldState(bytes)), bytes);
  EXPECT_EQ(decodeWorldState(encodeWorldState({})), SavedWorlds{});
  QByteArray withoutListings = encodeWorldState(sampleWorld());
  // The sample without ended listings writes an empty list. Renaming it takes the field away and
  // adds one the reader does not know, and neither may stop the load.
  withoutListings.replace("\"endedListings\": []", "\"unknown\": []");
  EXPECT_EQ(decodeWorldState(withoutListings), SavedWorlds(sampleWorld()))
      << "a file written before ended listings were kept";

  QTemporaryDir dir;
  WorldStateFile file(dir.path() + "/state/world.json");  // the folder is made
  file.save([&] { return saved; });
  // Capturing starts after the save, so the empty console below speaks for the load alone.
  ConsoleCapture console;
  EXPECT_EQ(file.load(), saved);
  EXPECT_TRUE(console.lines().isEmpty());
}

// The sample's file with `from` replaced by `to` (which must occur).
QByteArray sampleWith(const QByteArray& from, const QByteArray& to) {
  QByteArray bytes = encodeWorldState(sampleWorlds());
  // Without this check, a change in the written format would leave the sample intact, and the case
  // would fail later with no hint of the reason.
  EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
  return bytes.replace(from, to);
}

// Applies `change` before encoding, for faults between the parts of a world, such as a session
// whose account is absent. The result has no ended listings.
template <class Change>
QByteArray changedSample(Change change) {
  GameWorld::Saved saved = sampleWorld();
  change(saved);
  return encodeWorldState(saved);
}

TEST(WorldStateFileTest, AFileThatCannotBeUsedStartsAnEmptyWorldWithOneLine) {
  const QByteArray good = encodeWorldState(sampleWorlds());
  struct Case {
    const char* what;
    std::optional<QByteArray> content;  // none: no file
    QString line;                       // a part of the one console line
  };
  // Renamed keys such as "legder" and "listinq" act as missing fields while the text stays valid
  // JSON. 18446744073709551615 is 2^64 - 1, more than a signed 64-bit number holds, and '*' is
  // outside the base64 alphabet.
  const Case cases[] = {
      {"missing", std::nullopt, "No state file at"},
      {"empty", QByteArray(), "(it is not JSON)"},
      {"truncated", good.left(good.size() / 2), "(it is not JSON)"},
      {"not JSON", "players: 3", "(it is not JSON)"},
      {"not UTF-8", "{\"version\": 1, \"x\": \"\xff\"}", "(it is not JSON)"},
      {"a list", "[1, 2]", "(the document is not an object)"},
      {"another version", sampleWith("\"version\": 1", "\"version\": 2"),
       "(it is not of version 1)"},
      {"no version", sampleWith("\"version\": 1", "\"revision\": 1"), "(it is not of version 1)"},
      {"a negative balance", sampleWith("\"coins\": 850", "\"coins\": -850"),
       "(coins is out of range)"},
      {"a fraction", sampleWith("\"coins\": 850", "\"coins\": 8.5"),
       "(coins is not a whole number)"},
      {"a number too large", sampleWith("\"coins\": 850", "\"coins\": 18446744073709551615"),
       "(coins is out of range)"},
      {"a count of zero", sampleWith("\"100002\": 1", "\"100002\": 0"), "(cards is out of range)"},
      {"a text for a number", sampleWith("\"streak\": 3", "\"streak\": \"3\""),
       "(streak is not a whole number)"},
      {"a salt that is not base64", sampleWith("\"passwordSalt\": \"", "\"passwordSalt\": \"*"),
       "(\"passwordSalt\" is not base64)"},
      {"a session of no account",
       changedSample([](GameWorld::Saved& s) { s.sessions[std::string(64, 'c')] = "nobody"; }),
       "(a session names no account)"},
      {"an account without holdings",
       changedSample([](GameWorld::Saved& s) { s.ledger.accounts.erase("google:sub:1234"); }),
       "(an account has no holdings)"},
      {"holdings of no account",
       changedSample([](GameWorld::Saved& s) { s.ledger.accounts["nobody"] = {}; }),
       "(holdings name no account)"},
      {"no ledger", sampleWith("\"ledger\"", "\"legder\""), "(\"ledger\" is not an object)"},
      {"ended listings that are no list",
       sampleWith("\"endedListings\": [", "\"endedListings\": 7, \"x\": ["),
       "(\"endedListings\" is not a list)"},
      {"an ended listing that is not base64", sampleWith("\"listing\": \"", "\"listing\": \"*"),
       "(\"listing\" is not base64)"},
      {"an ended listing without its listing", sampleWith("\"listing\": \"", "\"listinq\": \""),
       "(an ended listing has no listing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.path() + "/world.json";
    // A missing file differs from an empty one: the first has nothing to decode or keep aside, the
    // second exists with no bytes.
    if (c.content) {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(*c.content);
    }
    if (c.content) {
      EXPECT_THROW(decodeWorldState(*c.content), WorldStateError);
    }

    ConsoleCapture console;
    WorldStateFile file(path);
    EXPECT_EQ(file.load(), std::nullopt);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines()[0].contains(c.line)) << console.lines()[0].toStdString();
    EXPECT_TRUE(console.lines()[0].contains("starting an empty world"));

    // What could not be read is kept aside, never overwritten by the next save.
    file.save([] { return SavedWorlds{}; });
    EXPECT_EQ(decodeWorldState([&] {
                QFile in(path);
                EXPECT_TRUE(in.open(QIODevice::ReadOnly));
                return in.readAll();
              }()),
              SavedWorlds{});
    QFile aside(path + ".unreadable");
    // Where a file existed, its exact bytes must be found under the longer name; where none did,
    // no such file may appear.
    EXPECT_EQ(aside.exists(), c.content.has_value());
    if (c.content && aside.open(QIODevice::ReadOnly)) {
      EXPECT_EQ(aside.readAll(), *c.content);
    }
  }
}

TEST(WorldStateFileTest, AFailedWriteIsOneLineAndTheServersGoOn) {
  QTemporaryDir dir;
  // A plain file stands where the path needs a folder, so the folder cannot be made and the save
  // fails.
  const QString blocker = dir.path() + "/not-a-folder";
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  WorldStateFile file(blocker + "/world.json");
  ConsoleCapture console;
  // An exception from save would leave the test here, so reaching the next line shows that the
  // failure was handled inside.
  file.save(sampleWorld);
  ASSERT_EQ(console.lines().size(), 1);
  EXPECT_TRUE(console.lines()[0].contains("Cannot write the state file"));
}

}  // namespace
}  // namespace ostrel
