/*
 * Runs the card image loader against a local test server and checks which addresses it asks, in
 * what order, and what it returns or refuses. A load may be answered by a bundled placeholder, be
 * refused by a setting, come from the cache, join a download already running, or try its addresses
 * one by one. The server logs its requests, and that log is the main evidence: an empty log proves
 * an answer was found without the network. It can also hold a response back, which lets a test
 * look at loads in mid-flight. Tests that count requests after an earlier step clear the log first
 * or add up both steps.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "CardTestSupport.h"
#include "cards/CardsKeys.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::TaskOutcome;
using testing::TaskWatcher;
using testing::TestImageCdn;

using Load = std::function<QCoro::Task<QByteArray>(CardImageLoader&)>;

class CardImageLoaderTest : public testing::CardLoaderFixture {
protected:
  // The code tells the reasons apart: 404 when no address gave a picture, 400 for a blank face
  // name, 2 when faces are hidden. The ASSERT must come first because the lines after it
  // dereference the error; it leaves only this helper, and the test goes on.
  void expectImagesError(const TaskOutcome<QByteArray>& outcome, int code, const QString& message) {
    ASSERT_TRUE(outcome.error) << "expected an error";
    EXPECT_EQ(outcome.error->domain(), QStringLiteral("Images"));
    EXPECT_EQ(outcome.error->code(), code);
    EXPECT_EQ(outcome.error->message(), message);
  }
};

TEST_F(CardImageLoaderTest, EachPictureKindTriesItsAddressesInOrder) {
  struct Case {
    const char* kind;
    // A function rather than a task, so that the request starts inside the loop, after the log has
    // been cleared.
    Load load;
    QStringList targets;
    QString error;
  };
  // Names form the outer loop and extensions the inner one: png, jpg, jpeg and webp are tried for
  // one name before the next name is asked. A full card goes on to its small variant, 4 + 4 = 8
  // addresses; a small card stops after 4. Only faces carry the version query. The error names the
  // picture first asked for, not the last one tried.
  const std::vector<Case> cases = {
      {"full card",
       [](CardImageLoader& l) { return l.loadCardImage(QStringLiteral("20801")); },
       {"/players/20801.png", "/players/20801.jpg", "/players/20801.jpeg", "/players/20801.webp",
        "/players/20801_small.png", "/players/20801_small.jpg", "/players/20801_small.jpeg",
        "/players/20801_small.webp"},
       "Image not found on CDN for 20801"},
      {"small card",
       [](CardImageLoader& l) { return l.loadSmallCardImage(QStringLiteral("20801")); },
       {"/players/20801_small.png", "/players/20801_small.jpg", "/players/20801_small.jpeg",
        "/players/20801_small.webp"},
       "Small image not found on CDN for 20801"},
      {"face",
       [](CardImageLoader& l) {
         return l.loadPlayerFace(QStringLiteral("abc"), {QStringLiteral("def")});
       },
       {"/playerfaces/abc.png?v=2", "/playerfaces/abc.jpg?v=2", "/playerfaces/abc.jpeg?v=2",
        "/playerfaces/abc.webp?v=2", "/playerfaces/def.png?v=2", "/playerfaces/def.jpg?v=2",
        "/playerfaces/def.jpeg?v=2", "/playerfaces/def.webp?v=2"},
       "Face not found on CDN for abc"},
      {"rarity",
       [](CardImageLoader& l) { return l.loadRarityImage(QStringLiteral("gold")); },
       {"/rarityimages/gold.png", "/rarityimages/gold.jpg", "/rarityimages/gold.jpeg",
        "/rarityimages/gold.webp"},
       "Image not found on CDN for gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    cdn_.clearRequests();
    const auto outcome = awaitTask(c.load(*loader_));
    expectImagesError(outcome, 404, c.error);
    EXPECT_EQ(cdn_.requestedTargets(), c.targets);
  }
}

TEST_F(CardImageLoaderTest, FallbacksFindTheFirstPictureThatExists) {
  // The only picture is the small jpg, so the path is four full addresses, then the small png and
  // the small jpg: 6 requests.
  const QByteArray small = cdn_.addSmallCardImage(QStringLiteral("31"), QStringLiteral("jpg"));
  auto outcome = awaitTask(loader_->loadCardImage(QStringLiteral("31")));
  EXPECT_EQ(outcome.value, small) << "a missing full card image gives the small one";
  EXPECT_EQ(cdn_.requestedTargets().last(), QStringLiteral("/players/31_small.jpg"));
  EXPECT_EQ(cdn_.requestedTargets().size(), 6);

  cdn_.clearRequests();
  // Only the full picture of 32 exists. The fallback runs from full to small and not the other
  // way.
  cdn_.addCardImage(QStringLiteral("32"));
  outcome = awaitTask(loader_->loadSmallCardImage(QStringLiteral("32")));
  EXPECT_TRUE(outcome.error) << "the small-only request never takes the full image";
  for (const QString& target : cdn_.requestedTargets()) {
    EXPECT_TRUE(target.contains(QStringLiteral("_small."))) << target.toStdString();
  }

  cdn_.clearRequests();
  // webp is the last extension, so this is the longest way to a hit with two names: 4 misses for
  // card7, then base7 found on its fourth address, 8 in all.
  const QByteArray face = cdn_.addFace(QStringLiteral("base7"), QStringLiteral("webp"));
  outcome = awaitTask(loader_->loadPlayerFace(QStringLiteral("card7"), {QStringLiteral("base7")}));
  EXPECT_EQ(outcome.value, face) << "an alternative name is asked when the preferred one misses";
  EXPECT_EQ(cdn_.requestedTargets().size(), 8);
}

TEST_F(CardImageLoaderTest, OnlyStatus200WithABodyCounts) {
  // Each of the six answers fails in its own way: an empty body, a partial one, one passed on by a
  // proxy, one without content, or an error. None of them may end the load; the loader goes on to
  // the next address. The good picture is the seventh, after four full addresses and two small
  // ones.
  cdn_.setResponse(QStringLiteral("/players/5.png"), {200, {}});
  cdn_.setResponse(QStringLiteral("/players/5.jpg"), {206, "partial"});
  cdn_.setResponse(QStringLiteral("/players/5.jpeg"), {203, "elsewhere"});
  cdn_.setResponse(QStringLiteral("/players/5.webp"), {304, {}});
  cdn_.setResponse(QStringLiteral("/players/5_small.png"), {500, "broken"});
  cdn_.setResponse(QStringLiteral("/players/5_small.jpg"), {204, {}});
  const QByteArray picture = cdn_.addSmallCardImage(QStringLiteral("5"), QStringLiteral("jpeg"));

  const auto outcome = awaitTask(loader_->loadCardImage(QStringLiteral("5")));
  EXPECT_EQ(outcome.value, picture);
  EXPECT_EQ(cdn_.requestedTargets().size(), 7);
}

TEST_F(CardImageLoaderTest, CandidateNames) {
  struct Case {
    QString name;
    QStringList candidates;
  };
  // A leading lower-case "id" is taken off, then anything but ASCII letters, digits, underscore
  // and hyphen. If 10 or more characters are left, the first eight become a second candidate:
  // "20801_toty" has 10 and also gives "20801_to", while "123456789" has 9 and stands alone. The
  // prefix goes before the length is measured, as "id123456789012" shows. A name with nothing left
  // has no candidates.
  const std::vector<Case> cases = {
      {"id20801", {"20801"}},
      {"ID20801", {"ID20801"}},
      {" 20 801_toty ", {"20801_toty", "20801_to"}},
      {"a-b.c!d", {"a-bcd"}},
      {"123456789", {"123456789"}},
      {"1234567890", {"1234567890", "12345678"}},
      {"id123456789012", {"123456789012", "12345678"}},
      {"../../etc/passwd", {"etcpasswd"}},
      {"https://host/x?y#z", {"httpshostxyz", "httpshos"}},
      {"host?x", {"hostx"}},
      {"Zé", {"Z"}},
      {"id", {}},
      {"!!/..", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardImageLoader::candidateNames(c.name), c.candidates) << c.name.toStdString();
  }
}

TEST_F(CardImageLoaderTest, ALongNameIsTriedInFullAndByItsFirstEightCharacters) {
  // The picture exists only under the eight-character name, so a hit proves the second candidate
  // was used. The full name must still have been asked.
  const QByteArray picture = cdn_.addCardImage(QStringLiteral("12345678"));
  const auto outcome = awaitTask(loader_->loadCardImage(QStringLiteral("id123456789012")));
  EXPECT_EQ(outcome.value, picture);
  EXPECT_TRUE(cdn_.requestedTargets().contains(QStringLiteral("/players/123456789012.png")));
}

TEST_F(CardImageLoaderTest, ServerSuppliedNamesStayInsideTheirFolder) {
  const QStringList hostile = {"../../etc/passwd",       "a/b/../c", "x?y=1#frag", "%2e%2e%2fz",
                               "https://evil.example/p", "..",       "/"};
  // Allows one known folder, one file name without dots or slashes, one extension and at most the
  // version query. A path step, an escape or a foreign query that got through from a name would
  // fail the match.
  const QRegularExpression allowed(
      QStringLiteral("^/(players|playerfaces|rarityimages)/[A-Za-z0-9_-]+\\.[a-z]+(\\?v=2)?$"));
  // The outcomes are ignored on purpose; what counts is the addresses these loads leave in the
  // log.
  for (const QString& name : hostile) {
    awaitTask(loader_->loadCardImage(name));
    awaitTask(loader_->loadPlayerFace(name, {name}));
    awaitTask(loader_->loadRarityImage(name));
  }
  for (const QString& target : cdn_.requestedTargets()) {
    EXPECT_TRUE(allowed.match(target).hasMatch()) << target.toStdString();
  }

  // Starts a new log, so that the emptiness checked below is about this one name. The error still
  // quotes the name as it was given, although none of it is left to ask for.
  cdn_.clearRequests();
  const auto outcome = awaitTask(loader_->loadCardImage(QStringLiteral("../")));
  expectImagesError(outcome, 404, QStringLiteral("Image not found on CDN for ../"));
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty()) << "a name without candidates asks nobody";
}

TEST_F(CardImageLoaderTest, OnlyHttpsReachesTheNetwork) {
  // The picture exists on this server, so only the scheme of the base address can be the reason
  // for the failure. The caller sees the same 404 as for a picture that is not there.
  cdn_.addCardImage(QStringLiteral("8"));
  for (const QString& base : {QStringLiteral("http://localhost:%1").arg(cdn_.port()),
                              QStringLiteral("ftp://localhost:%1").arg(cdn_.port())}) {
    auto loader = makeLoader(base);
    const auto outcome = awaitTask(loader->loadCardImage(QStringLiteral("8")));
    expectImagesError(outcome, 404, QStringLiteral("Image not found on CDN for 8"));
  }
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(CardImageLoaderTest, AnUntrustedCdnIsNeverAsked) {
  cdn_.addCardImage(QStringLiteral("8"));
  // The loader is given the certificate of a different authority as its roots, so the server's own
  // certificate cannot be verified. The connection fails during the TLS handshake, before a
  // request is sent, which is why the log stays empty.
  testing::TestCertificateAuthority otherCa;
  const QString otherRoots = dir_.path() + QStringLiteral("/other-ca.pem");
  ASSERT_TRUE(otherCa.writeCertificate(otherRoots));
  auto loader = makeLoader(cdn_.baseUrl(), nullptr, otherRoots);
  const auto outcome = awaitTask(loader->loadCardImage(QStringLiteral("8")));
  expectImagesError(outcome, 404, QStringLiteral("Image not found on CDN for 8"));
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(CardImageLoaderTest, TenConcurrentLoadsOfOneCardMakeOneRequestSequence) {
  const QByteArray picture = cdn_.addCardImage(QStringLiteral("77"));
  // Holding the response keeps the first load open, so the other nine arrive while it is in
  // flight. Without this the later ones might be served from the cache, and the test would show
  // nothing about sharing.
  cdn_.hold(QStringLiteral("/players/77.png"));
  std::vector<std::unique_ptr<TaskWatcher<QByteArray>>> loads;
  for (int i = 0; i < 10; ++i) {
    loads.push_back(
        std::make_unique<TaskWatcher<QByteArray>>(loader_->loadCardImage(QStringLiteral("77"))));
  }
  ASSERT_TRUE(cdn_.waitForHeld(1));
  // Gives a wrongly started second request the chance to show up before the count is taken.
  testing::processPostedEvents();
  EXPECT_EQ(cdn_.requestedTargets().size(), 1);
  // The key is made of the kind and the card id; the cache tests below use the same form.
  EXPECT_TRUE(loader_->loads().isInFlight(QStringLiteral("cardImage:77")));

  cdn_.release(QStringLiteral("/players/77.png"));
  for (const auto& load : loads) EXPECT_EQ(load->wait().value, picture);
  EXPECT_EQ(cdn_.requestedTargets().size(), 1);
  // The entry has to go once the load ends. The next call then shows that the cache, not a
  // leftover task, gives the answer.
  EXPECT_FALSE(loader_->loads().isInFlight(QStringLiteral("cardImage:77")));

  const auto again = awaitTask(loader_->loadCardImage(QStringLiteral("77")));
  EXPECT_EQ(again.value, picture);
  EXPECT_EQ(cdn_.requestedTargets().size(), 1) << "a later request is served from the cache";
}

TEST_F(CardImageLoaderTest, OneFaceDownloadServesEveryAlternativeList) {
  const QByteArray face = cdn_.addFace(QStringLiteral("p1"));
  // The held address is given without the query, although the request that reaches the server
  // carries one.
  cdn_.hold(QStringLiteral("/playerfaces/p1.png"));
  // The two calls differ in spaces and in their alternatives, yet share one download. So the
  // trimmed preferred name alone identifies a face load, and whoever comes first decides which
  // alternatives are tried.
  TaskWatcher<QByteArray> first(loader_->loadPlayerFace(QStringLiteral("p1"), {}));
  TaskWatcher<QByteArray> second(
      loader_->loadPlayerFace(QStringLiteral(" p1\n"), {QStringLiteral("other")}));
  ASSERT_TRUE(cdn_.waitForHeld(1));
  cdn_.releaseAll();
  EXPECT_EQ(first.wait().value, face);
  EXPECT_EQ(second.wait().value, face);
  EXPECT_EQ(cdn_.requestedTargets(), QStringList{QStringLiteral("/playerfaces/p1.png?v=2")});
}

// Six downloads may run at once, and the permits are counted across different cards. Holding all
// seven responses keeps the permits taken, so the seventh load has to queue.
TEST_F(CardImageLoaderTest, ASeventhDownloadWaitsForAPermit) {
  std::vector<std::unique_ptr<TaskWatcher<QByteArray>>> loads;
  for (int i = 1; i <= 7; ++i) {
    const QString id = QString::number(i);
    cdn_.addCardImage(id);
    cdn_.hold(QStringLiteral("/players/%1.png").arg(id));
    loads.push_back(std::make_unique<TaskWatcher<QByteArray>>(loader_->loadCardImage(id)));
  }
  ASSERT_TRUE(cdn_.waitForHeld(6));
  // Waits until the seventh load is really queued. Checking the log alone could pass simply
  // because that load had not got so far yet.
  ASSERT_TRUE(testing::waitUntil([&] { return loader_->loads().semaphore().waiterCount() == 1; }));
  testing::processPostedEvents();
  EXPECT_EQ(cdn_.requestedTargets().size(), 6);
  EXPECT_FALSE(cdn_.requestedTargets().contains(QStringLiteral("/players/7.png")));

  // Any of the six would do; finishing card 3, which is index 2 in the list, frees one permit. The
  // seventh request must follow from that alone, as the others are still held.
  cdn_.release(QStringLiteral("/players/3.png"));
  ASSERT_TRUE(loads[2]->wait().succeeded());
  ASSERT_TRUE(cdn_.waitForRequests(7));
  EXPECT_EQ(cdn_.requestedTargets().last(), QStringLiteral("/players/7.png"));

  cdn_.releaseAll();
  for (const auto& load : loads) EXPECT_TRUE(load->wait().succeeded());
  // Each finished load must have returned its permit. One that leaked would lower the limit for
  // the rest of the loader's life.
  EXPECT_EQ(loader_->loads().semaphore().available(), 6);
}

TEST_F(CardImageLoaderTest, AFailureLeavesNothingCachedAndIsTriedAgain) {
  // Here "404" is the card's id; the status comes from the server having no such picture.
  const auto outcome = awaitTask(loader_->loadCardImage(QStringLiteral("404")));
  ASSERT_TRUE(outcome.error);
  // Memory, disk and the table of running loads are checked one by one, since a trace in any of
  // them could stop the next attempt from asking again.
  EXPECT_FALSE(cached(QStringLiteral("cardImage:404")));
  EXPECT_FALSE(QFileInfo::exists(cache_.fileURL(QStringLiteral("cardImage:404"))));
  EXPECT_FALSE(loader_->loads().isInFlight(QStringLiteral("cardImage:404")));

  const QByteArray picture = cdn_.addCardImage(QStringLiteral("404"), QStringLiteral("webp"));
  EXPECT_EQ(awaitTask(loader_->loadCardImage(QStringLiteral("404"))).value, picture);
  // The log was not cleared: 8 addresses for the failed load, then 4 for the second, which
  // succeeds on webp.
  EXPECT_EQ(cdn_.requestedTargets().size(), 8 + 4);
}

TEST_F(CardImageLoaderTest, DownloadsAreKeptInMemoryAndOnDisk) {
  const QByteArray picture = cdn_.addCardImage(QStringLiteral("9"));
  ASSERT_EQ(awaitTask(loader_->loadCardImage(QStringLiteral("9"))).value, picture);

  // The file's name is the SHA-256 of the cache key in hex, and it holds the downloaded bytes
  // unchanged. Changing either the key or the hash would orphan the files already on disk.
  QFile file(cacheDirectory_ + QLatin1Char('/') + sha256Hex(QStringLiteral("cardImage:9")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), picture);

  // Another launch: a fresh cache over the same folder, and a CDN that has lost the picture.
  cdn_.setResponse(QStringLiteral("/players/9.png"), {404, {}});
  // The new cache shares only the folder with the first one, so its memory is empty. With the
  // server now answering 404, the disk is the only place the picture can come from.
  ImageCache nextLaunch(cacheDirectory_);
  auto loader = makeLoader(cdn_.baseUrl(), &nextLaunch);
  cdn_.clearRequests();
  EXPECT_EQ(awaitTask(loader->loadCardImage(QStringLiteral("9"))).value, picture);
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(CardImageLoaderTest, HiddenFacesRefuseCardsAndFacesButNotRarities) {
  settings_.setValue(kHidePlayerFacesKey, true);
  cdn_.addCardImage(QStringLiteral("1"));
  cdn_.addSmallCardImage(QStringLiteral("1"));
  cdn_.addFace(QStringLiteral("1"));
  const QByteArray rarity = cdn_.addRarityImage(QStringLiteral("gold"));

  // The last entry has a blank name, which would otherwise give error 400. Getting code 2 shows
  // that the setting is checked before the name.
  const std::vector<Load> refused = {
      [](CardImageLoader& l) { return l.loadCardImage(QStringLiteral("1")); },
      [](CardImageLoader& l) { return l.loadSmallCardImage(QStringLiteral("1")); },
      [](CardImageLoader& l) { return l.loadPlayerFace(QStringLiteral("1"), {}); },
      [](CardImageLoader& l) { return l.loadPlayerFace(QStringLiteral("  "), {}); },
  };
  for (const Load& load : refused) {
    expectImagesError(awaitTask(load(*loader_)), 2, QStringLiteral("Player faces hidden"));
  }
  // The pictures do exist on the server, so the empty log shows the refusal comes before any
  // request.
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
  EXPECT_EQ(awaitTask(loader_->loadRarityImage(QStringLiteral("gold"))).value, rarity);

  settings_.setValue(kHidePlayerFacesKey, false);
  EXPECT_TRUE(awaitTask(loader_->loadCardImage(QStringLiteral("1"))).succeeded())
      << "the setting is read at each call";
}

TEST_F(CardImageLoaderTest, ABlankFaceNameIsRefused) {
  // A name of white space alone counts as blank, and is refused before an address is built.
  expectImagesError(awaitTask(loader_->loadPlayerFace(QStringLiteral(" \n\t"), {})), 400,
                    QStringLiteral("Missing card id"));
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(CardImageLoaderTest, AlternativeFaceNamesAreTrimmedButNotDeduplicated) {
  // The names left are 55, x and x. The preferred name is trimmed, an alternative equal to it is
  // dropped and so are blank ones, but the second x stays and is asked again.
  const auto outcome = awaitTask(loader_->loadPlayerFace(
      QStringLiteral(" 55 "), {QStringLiteral(" x "), QStringLiteral("x"), QStringLiteral("55"),
                               QString(), QStringLiteral(" \n")}));
  expectImagesError(outcome, 404, QStringLiteral("Face not found on CDN for 55"));
  QStringList names;
  for (const QString& target : cdn_.requestedTargets()) {
    // Keeps one address per name tried, as png is the first of the four extensions for each.
    if (target.endsWith(QStringLiteral(".png?v=2"))) names.append(target);
  }
  EXPECT_EQ(names, (QStringList{"/playerfaces/55.png?v=2", "/playerfaces/x.png?v=2",
                                "/playerfaces/x.png?v=2"}));
}

TEST_F(CardImageLoaderTest, ReviewPlaceholdersComeFromTheBundleFirst) {
  settings_.setValue(kReviewPlaceholderModeKey, true);
  // Hiding is switched on as well, to show that a placeholder is looked for before the hidden
  // setting can refuse the load.
  settings_.setValue(kHidePlayerFacesKey, true);
  // The worked names: card art of "abc" is the female placeholder, its face the male one.
  addPlaceholder(QStringLiteral("review_card_placeholder_female"), "card placeholder");
  addPlaceholder(QStringLiteral("review_player_outline_male"), "face placeholder");
  addPlaceholder(QStringLiteral("review_rarity_01"), "gold placeholder");

  EXPECT_EQ(awaitTask(loader_->loadCardImage(QStringLiteral("abc"))).value, "card placeholder");
  EXPECT_EQ(awaitTask(loader_->loadSmallCardImage(QStringLiteral("abc"))).value,
            "card placeholder");
  EXPECT_EQ(awaitTask(loader_->loadPlayerFace(QStringLiteral("abc"), {})).value,
            "face placeholder");
  EXPECT_EQ(awaitTask(loader_->loadRarityImage(QStringLiteral(" Rare Gold "))).value,
            "gold placeholder");
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
  // The normal path uses this same key. A placeholder stored under it would later be served as the
  // real card once the mode is off.
  EXPECT_FALSE(cached(QStringLiteral("cardImage:abc"))) << "placeholders are not cached";
}

TEST_F(CardImageLoaderTest, AMissingPlaceholderFallsBackToTheNormalPath) {
  // The mode is on but no placeholder has been added, so the bundle has nothing to give and the
  // server is asked as usual. The normal checks apply again too, such as the one for a blank face
  // name.
  settings_.setValue(kReviewPlaceholderModeKey, true);
  const QByteArray picture = cdn_.addCardImage(QStringLiteral("abc"));
  const QByteArray rarity = cdn_.addRarityImage(QStringLiteral("toty"));
  EXPECT_EQ(awaitTask(loader_->loadCardImage(QStringLiteral("abc"))).value, picture);
  EXPECT_EQ(awaitTask(loader_->loadRarityImage(QStringLiteral("toty"))).value, rarity);
  expectImagesError(awaitTask(loader_->loadPlayerFace(QStringLiteral(" "), {})), 400,
                    QStringLiteral("Missing card id"));

  // "abc" was loaded a moment ago and the refusal still comes, so hiding also covers pictures that
  // have already been downloaded.
  settings_.setValue(kHidePlayerFacesKey, true);
  expectImagesError(awaitTask(loader_->loadCardImage(QStringLiteral("abc"))), 2,
                    QStringLiteral("Player faces hidden"));
}

}  // namespace
}  // namespace ostrel
