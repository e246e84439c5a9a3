/*
 * Tests how a pack card finds its artwork: from its own bytes, from the cache, or by trying a list
 * of keys against a fake image server. The first tests check the cache's eviction and the key
 * order without fetching; the fixture then wires a model to a real loader, a private cache and a
 * replaceable decoder. Downloads and decodes run in the background, so tests wait for a condition,
 * and checks that something did not happen come after the background work has ended.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <atomic>
#include <memory>
#include <semaphore>

#include "PackResultsCards.h"
#include "cards/CardTestSupport.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/ImageDownsampling.h"
#include "packs/results/PackOpenCardArtworkCache.h"
#include "packs/results/PackOpenCardLiteArtworkModel.h"
#include "packs/results/PackResultsViewModel.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The card map the results screen hands its views.
QVariantMap cardMap(const PackCardDisplay& card) {
  // The map is produced by the results view model itself instead of being written by hand, so
  // these tests use the same keys the views receive. Both callbacks return fixed values, which
  // keeps the map independent of the device.
  PackResultsViewModel::Environment environment;
  environment.reduceEffects = [] { return true; };
  environment.isOlderIPad = [] { return false; };
  PackResultsViewModel model({card}, environment, {});
  return model.property("cards").toList().front().toMap();
}

TEST(PackOpenCardArtworkCacheTest, KeepsTheMostRecentlyUsed) {
  // With room for three, the fourth insert has to evict one. Reading "a" first makes "b" the
  // oldest, so "b" goes although "a" was inserted before it.
  PackOpenCardArtworkCache cache(3);
  QImage picture(4, 4, QImage::Format_ARGB32);
  for (const char* key : {"a", "b", "c"}) cache.insert(QLatin1String(key), picture);
  EXPECT_TRUE(cache.image(QStringLiteral("a")).has_value());  // a is now the most recent
  cache.insert(QStringLiteral("d"), picture);
  EXPECT_EQ(cache.count(), 3);
  EXPECT_FALSE(cache.contains(QStringLiteral("b")));
  EXPECT_TRUE(cache.contains(QStringLiteral("a")));
  EXPECT_TRUE(cache.contains(QStringLiteral("d")));
  EXPECT_EQ(PackOpenCardArtworkCache::kCapacity, 220);
}

TEST(PackOpenCardLiteArtworkModelKeysTest, CandidateOrder) {
  struct Case {
    const char* name;
    PackCardDisplay card;
    QStringList keys;
    const char* taskKey;
  };
  // Keys are trimmed before use, but the task key keeps the card's text as it is, spaces included.
  // Base and id are each dropped only if they equal the primary, so the third case lists "x"
  // twice. A blank primary stops the search even when a base key exists.
  const Case cases[] = {
      {"primary, base, id, trimmed",
       itemCard("i1", 80, false, "gold", QStringLiteral(" c1 "), QStringLiteral(" b1\n")),
       {"c1", "b1", "i1"},
       "art: c1 "},
      {"a base equal to the primary is not tried twice",
       itemCard("i2", 80, false, "gold", QStringLiteral("c2"), QStringLiteral(" c2 ")),
       {"c2", "i2"},
       "art:c2"},
      {"base and id compared with the primary only",
       itemCard("x", 80, false, "gold", QStringLiteral("c3"), QStringLiteral("x")),
       {"c3", "x", "x"},
       "art:c3"},
      {"a blank primary fetches nothing",
       itemCard("i4", 80, false, "gold", QStringLiteral("  "), QStringLiteral("b4")),
       {},
       "art:  "},
      {"no item fetches nothing", bareCard("bare", 70), {}, "art:bare"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackOpenCardLiteArtworkModel model;
    // Turned off before the card is set, so the keys can be read without a loader, a cache or a
    // download.
    model.setFetches(false);
    model.setCard(cardMap(c.card));
    EXPECT_EQ(model.candidateKeys(), c.keys);
    EXPECT_EQ(model.taskKey(), QString::fromUtf8(c.taskKey));
  }
}

class PackOpenCardLiteArtworkModelTest : public CardLoaderFixture {
protected:
  std::unique_ptr<PackOpenCardLiteArtworkModel> makeModel(const PackCardDisplay& card) {
    auto model = std::make_unique<PackOpenCardLiteArtworkModel>();
    model->setLoader(loader_.get());
    model->setCache(&cache_);
    model->setDecoder(decoder_);
    // The card comes last because it is what starts the work; the loader, cache and decoder have
    // to be in place by then.
    model->setCard(cardMap(card));
    return model;
  }

  // Every download has ended and every decode it started has come back.
  bool settled() {
    // All permits being back means no download is holding one.
    const bool downloaded = waitUntil([&] {
      return loader_->loads().semaphore().available() == CardImageLoader::kDownloadPermits;
    });
    // A finished download may still have its follow-up waiting in the event queue. Running it now
    // lets its decode start and be counted; otherwise the counter below could read 0 too early.
    processPostedEvents();
    const bool decoded =
        waitUntil([] { return PackOpenCardLiteArtworkModel::decodesInFlight() == 0; });
    // Delivers the results of the finished decodes to the models, so a check made after settled()
    // sees their effect.
    processPostedEvents();
    return downloaded && decoded;
  }

  int requests() const { return static_cast<int>(cdn_.requestedTargets().size()); }

  PackOpenCardArtworkCache cache_;
  // A test that needs its own decoder must assign it before makeModel(), which hands it to the
  // model.
  PackOpenCardLiteArtworkModel::Decoder decoder_;
};

TEST_F(PackOpenCardLiteArtworkModelTest, SmallImageFirstThenTheFullOneUnderTheSameKey) {
  cdn_.addSmallCardImage(QStringLiteral("s1"));
  auto small = makeModel(itemCard("s1", 80));
  QSignalSpy resolved(small.get(), &PackOpenCardLiteArtworkModel::resolvedImageChanged);
  ASSERT_TRUE(waitUntil([&] { return small->hasResolvedImage(); }));
  // One picture must be announced once, even though it passes through download, decode and cache.
  EXPECT_EQ(resolved.count(), 1);
  EXPECT_TRUE(cache_.contains(QStringLiteral("s1")));

  // Only the full-size picture is registered for this card, so the model has to move on from the
  // small one. The cache key stays the plain "full2" and does not tell which size was found.
  cdn_.addCardImage(QStringLiteral("full2"));
  auto full = makeModel(itemCard("full2", 80));
  ASSERT_TRUE(waitUntil([&] { return full->property("hasResolvedImage").toBool(); }));
  EXPECT_TRUE(cache_.contains(QStringLiteral("full2")));
  EXPECT_FALSE(full->property("resolvedImage").value<QImage>().isNull());
}

TEST_F(PackOpenCardLiteArtworkModelTest, APictureIsCachedUnderTheKeyThatProducedIt) {
  cdn_.addSmallCardImage(QStringLiteral("base3"));
  const PackCardDisplay card =
      itemCard("item3", 80, false, "gold", QStringLiteral("card3"), QStringLiteral("base3"));
  auto first = makeModel(card);
  ASSERT_TRUE(waitUntil([&] { return first->hasResolvedImage(); }));
  ASSERT_TRUE(settled());
  EXPECT_TRUE(cache_.contains(QStringLiteral("base3")));
  // The primary key must stay absent: storing the base picture under card3 would make it pass for
  // card3's own artwork.
  EXPECT_FALSE(cache_.contains(QStringLiteral("card3")));

  // Coming on screen again: the primary key misses and the candidate loop finds the picture
  // under base3, without fetching or decoding it again.
  first->setActive(false);
  EXPECT_FALSE(first->hasResolvedImage());
  // Only targets containing base3 are counted, because the primary key still misses and may be
  // requested again when the card returns.
  const auto base3Requests = [&] {
    return cdn_.requestedTargets().filter(QStringLiteral("base3")).size();
  };
  const auto before = base3Requests();
  first->setActive(true);
  ASSERT_TRUE(waitUntil([&] { return first->hasResolvedImage(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(base3Requests(), before);
}

TEST_F(PackOpenCardLiteArtworkModelTest, ADecodeIsDroppedWhenItsViewGoes) {
  // Starts at 0, so the decode blocks until the test releases it. The decoder holds shared
  // pointers to the gate and the flag, which keeps both alive for a decode that outlasts its
  // model.
  auto gate = std::make_shared<std::binary_semaphore>(0);
  auto entered = std::make_shared<std::atomic<bool>>(false);
  decoder_ = [gate, entered](const QByteArray& bytes) {
    entered->store(true);
    gate->acquire();
    // Decodes the picture for real once released, so an empty cache afterwards means the result
    // was dropped and not that decoding failed.
    return makeDownsampledImage(bytes);
  };
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "off screen");
    entered->store(false);
    const QString key = destroyed ? QStringLiteral("gone") : QStringLiteral("hidden");
    cdn_.addSmallCardImage(key);
    auto model = makeModel(itemCard(key, 80));
    // Waits until the decode is really running. Removing the view earlier would test a cancelled
    // download instead.
    ASSERT_TRUE(waitUntil([&] { return entered->load(); }));
    if (destroyed) {
      model.reset();
    } else {
      model->setActive(false);
    }
    // Has to come before settled(), which waits for the decode that is blocked on this gate.
    gate->release();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(cache_.contains(key));
    if (model) {
      EXPECT_FALSE(model->hasResolvedImage());
    }
  }
}

TEST_F(PackOpenCardLiteArtworkModelTest, OwnBytesShowOnceDecodedAndBadBytesGiveTheSpinner) {
  PackCardDisplay own = bareCard("own", 70);
  own.imageData = TestImageCdn::makePicture(QStringLiteral("own"));
  auto model = makeModel(own);
  EXPECT_FALSE(model->hasOwnImage()) << "decoded off the main thread";
  ASSERT_TRUE(waitForTrueProperty(model.get(), "hasOwnImage"));
  EXPECT_FALSE(model->hasResolvedImage());

  // Another card in its place while the old bytes decode: they never show for it.
  PackCardDisplay first = bareCard("first", 70);
  first.imageData = TestImageCdn::makePicture(QStringLiteral("first"));
  auto reused = makeModel(first);
  QSignalSpy ownImages(reused.get(), &PackOpenCardLiteArtworkModel::ownImageChanged);
  reused->setCard(cardMap(bareCard("second", 70)));
  // Waits until the first card's bytes are decoded and then runs the queued events. Without this
  // the checks below could pass merely because the old result had not arrived yet.
  ASSERT_TRUE(waitUntil([&] { return ImageBytesDecoder::shared().memoized(*first.imageData); }));
  processPostedEvents();
  EXPECT_FALSE(reused->hasOwnImage());
  EXPECT_EQ(ownImages.count(), 0);

  PackCardDisplay broken = itemCard("broken", 70);
  broken.imageData = QByteArray("not an image");
  // The server answers with status 200 but with bytes that are no image, so the failure comes from
  // decoding and not from the download.
  cdn_.setResponse(QStringLiteral("/players/broken_small.png"), {200, QByteArray("nor this")});
  auto spinner = makeModel(broken);
  EXPECT_FALSE(spinner->hasOwnImage());
  // Right after creation all permits may still be free, and settled() could return before the
  // download begins. Waiting for a request first rules that out.
  ASSERT_TRUE(waitUntil([&] { return requests() > 0; }));
  ASSERT_TRUE(settled());
  EXPECT_FALSE(spinner->hasResolvedImage());
  EXPECT_FALSE(cache_.contains(QStringLiteral("broken")));
}

TEST_F(PackOpenCardLiteArtworkModelTest, CardsWithoutAKeyFetchNothing) {
  auto bare = makeModel(bareCard("bare", 70));
  // The primary key is blank here although the base key "b" is usable; the base must not be
  // fetched in its place.
  auto blank =
      makeModel(itemCard("i", 70, false, "gold", QStringLiteral(" "), QStringLiteral("b")));
  ASSERT_TRUE(settled());
  processPostedEvents();
  EXPECT_EQ(requests(), 0);
  EXPECT_FALSE(bare->hasResolvedImage());
  EXPECT_FALSE(blank->hasResolvedImage());
}

}  // namespace
}  // namespace ostrel::testing
