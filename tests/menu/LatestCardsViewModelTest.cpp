/*
 * Checks how the latest-cards screen turns a stored list and a downloaded list into grid items,
 * face pictures and a loading or error state. Two plain tests cover the item built from a
 * snapshot, while the fixture tests run a real view model over a temporary cache file, a scripted
 * download and a local picture server. A test fills those three sources first and then calls
 * load(), which draws on them. Face pictures can arrive after load() has ended, so they are
 * awaited separately. The last two tests show the QML view itself.
 */
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/CardTestSupport.h"
#include "menu/LatestCardsCache.h"
#include "menu/LatestCardsViewModel.h"
#include "menu/MenuKeys.h"
#include "platform/SerialQueue.h"
#include "players/PlayersTestEnvironment.h"
#include "support/InlineQml.h"
#include "support/QmlSmoke.h"
#include "support/WindowWaits.h"

namespace ostrel::testing {
namespace {

// The fixed color and rating make the card key predictable. An empty image leaves cardImage unset
// instead of storing a blank string.
LatestCardSnapshot snapshot(std::string id, std::int64_t date, std::string image) {
  LatestCardSnapshot s;
  s.id = std::move(id);
  s.date = date;
  s.color = "gold";
  s.rating = 80;
  // Built from s.id because the parameter id has already been moved from.
  s.name = "Player " + s.id;
  if (!image.empty()) s.cardImage = std::move(image);
  return s;
}

// Keeps the grid's order, so comparing the result checks sorting as well as content. For a card
// with an image the cardId is the image name, such as "faceA" for card "a".
QStringList idsOf(const LatestCardsViewModel& model) {
  QStringList ids;
  for (const LatestCardItem& item : model.cards()) ids.append(item.cardId);
  return ids;
}

// In the third row image, base id and id are all "p1" and give one name; in the fourth the image
// is a blank string and is skipped like an absent one.
TEST(LatestCardItemTest, FaceNamesAreImageBaseAndIdWithoutBlanksOrRepeats) {
  struct Case {
    std::optional<std::string> cardImage;
    std::optional<std::string> baseId;
    QStringList names;
  };
  const Case cases[] = {
      {"img", "base", {"img", "base", "p1"}},
      {std::nullopt, std::nullopt, {"p1"}},
      {"p1", "p1", {"p1"}},
      {"", "base", {"base", "p1"}},
  };
  for (const Case& c : cases) {
    // The optionals are assigned directly below because snapshot() would turn a blank image into
    // no value, and one case needs the blank.
    LatestCardSnapshot s = snapshot("p1", 1, "");
    s.cardImage = c.cardImage;
    s.baseId = c.baseId;
    const LatestCardItem item =
        LatestCardItem::initFromSnapshot(s, LatestCardItem::CardSource::Latest);
    EXPECT_EQ(item.faceNameCandidates(), c.names);
  }
}

TEST(LatestCardItemTest, IdIsTheCardKeyWithAPrefixForSbcCards) {
  const LatestCardSnapshot s = snapshot("p1", 3, "img");
  const auto latest = LatestCardItem::initFromSnapshot(s, LatestCardItem::CardSource::Latest);
  const auto sbc = LatestCardItem::initFromSnapshot(s, LatestCardItem::CardSource::Sbc);
  EXPECT_EQ(latest.id, QStringLiteral("img|gold|80"));
  EXPECT_EQ(sbc.id, QStringLiteral("sbc_img|gold|80"));
  EXPECT_EQ(latest.date, 3);
  EXPECT_EQ(latest.displayName, QStringLiteral("Player p1"));
}

// The screen over a temporary Caches file, a scripted player-list download and the local CDN.
class LatestCardsScreenTest : public CardLoaderFixture {
protected:
  // The base class goes first because loader_.get() is read here once, as a raw pointer. The close
  // callback just counts, so a test can see that it was reached.
  void SetUp() override {
    CardLoaderFixture::SetUp();
    model_ = std::make_unique<LatestCardsViewModel>(
        LatestCardsViewModel::Environment{&cache_, players_.database.get(), loader_.get()},
        [this] { ++closes_; });
  }
  // The shared pointer may refer to shippedImages_, a member of this fixture, so it is cleared
  // before that member is destroyed and later tests cannot follow it.
  void TearDown() override { BundleIcons::cache() = nullptr; }
  // The screen's QML reads the pictures the build drew into the bundle.
  void useShippedPictures() { BundleIcons::cache() = &shippedImages_; }
  // These three depend on their order of declaration: the placeholders take the bundle, and the
  // image cache takes both.
  const AppBundle shippedBundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets shippedPlaceholders_{shippedBundle_, settings_};
  BundleImageCache shippedImages_{shippedBundle_, settings_, shippedPlaceholders_};
  QString latestFile() const { return dir_.filePath(QStringLiteral("latest_cards.json")); }
  void writeCache(const std::vector<LatestCardSnapshot>& snapshots) {
    writeFile(latestFile(), encodeLatestCardSnapshots(snapshots));
  }
  void load() { ASSERT_TRUE(awaitTask(model_->load()).succeeded()); }
  // The dot after the name keeps a request for a longer name, such as "faceA2.png", from counting
  // as "faceA", while any file extension matches.
  int faceRequests(const QString& name) const {
    int count = 0;
    for (const QString& target : cdn_.requestedTargets()) {
      if (target.startsWith(QStringLiteral("/playerfaces/") + name + QLatin1Char('.'))) ++count;
    }
    return count;
  }
  // A face the CDN lacks fails. Awaiting it joins the fetch the screen started, so that this
  // fetch ends before the loader and its session go.
  void expectFaceMissing(const QString& name) {
    EXPECT_TRUE(awaitTask(loader_->loadPlayerFace(name, {})).error);
    processPostedEvents();
    EXPECT_FALSE(model_->imageData().contains(name));
  }
  bool facesLoaded(int count) {
    return waitUntil([&] { return model_->imageData().size() >= count; });
  }

  PlayersTestEnvironment players_;
  // Gets the same path that writeCache() fills, so a test seeds the screen by writing the file
  // before load().
  LatestCardsCache cache_{[this] { return std::optional<QString>(latestFile()); }};
  // Declared after players_ and cache_, so it is destroyed before the objects it points to.
  std::unique_ptr<LatestCardsViewModel> model_;
  int closes_ = 0;
};

// With no cache file and no scripted reply there is nothing to show, so the failed download
// becomes an error: the fixed prefix followed by the failure's own message.
TEST_F(LatestCardsScreenTest, FirstLaunchOfflineShowsTheFailureAfterTheSpinner) {
  EXPECT_TRUE(model_->isLoading());
  QSignalSpy states(model_.get(), &LatestCardsViewModel::stateChanged);
  load();
  EXPECT_GE(states.count(), 2);
  EXPECT_FALSE(model_->isLoading());
  EXPECT_EQ(model_->errorMessage(),
            QString(LatestCardsText::loadFailedPrefix) + ScriptedDownload::offline().message());
  EXPECT_TRUE(model_->cards().empty());
}

// The failed download publishes no second list and sets no error, because the cached cards are
// already on show.
TEST_F(LatestCardsScreenTest, CachedCardsStayWhenTheNetworkIsDown) {
  cdn_.addFace(QStringLiteral("faceA"));
  writeCache({snapshot("a", 2, "faceA"), snapshot("b", 1, "faceB")});
  QSignalSpy cards(model_.get(), &LatestCardsViewModel::cardsChanged);
  load();
  EXPECT_EQ(cards.count(), 1);
  EXPECT_EQ(idsOf(*model_), QStringList({"faceA", "faceB"}));
  EXPECT_FALSE(model_->isLoading());
  EXPECT_FALSE(model_->hasError());
  ASSERT_TRUE(facesLoaded(1));
  EXPECT_TRUE(model_->imageData().contains(QStringLiteral("faceA")));
  expectFaceMissing(QStringLiteral("faceB"));
}

TEST_F(LatestCardsScreenTest, FreshCardsReplaceTheCachedOnesAndFacesLoadOnce) {
  cdn_.addFace(QStringLiteral("faceA"));
  cdn_.addFace(QStringLiteral("faceC"));
  writeCache({snapshot("a", 2, "faceA")});
  // Card "a" is in both lists, so its face is the one that a replaced list could fetch twice.
  players_.download->reply(
      R"({"config_version":2,"players":[{"id":"a","date":2,"color":"gold","rating":80,)"
      R"("cardImage":"faceA"},{"id":"c","date":5,"color":"gold","rating":81,"cardImage":"faceC"}]})");
  QSignalSpy cards(model_.get(), &LatestCardsViewModel::cardsChanged);
  QSignalSpy images(model_.get(), &LatestCardsViewModel::imageDataChanged);
  load();
  EXPECT_EQ(cards.count(), 2);  // the cached list, then the fresh one
  // The newest card comes first: date 5 before date 2, although the reply lists them the other way
  // round.
  EXPECT_EQ(idsOf(*model_), QStringList({"faceC", "faceA"}));
  EXPECT_FALSE(model_->isLoading());
  ASSERT_TRUE(facesLoaded(2));
  // Handles what is still queued, so that a surplus picture signal would be counted below.
  processPostedEvents();
  EXPECT_EQ(faceRequests(QStringLiteral("faceA")), 1);
  EXPECT_EQ(faceRequests(QStringLiteral("faceC")), 1);
  EXPECT_EQ(images.count(), 2);
}

// An empty list that did arrive is a valid answer, so it clears the cached card, unlike a failed
// download.
TEST_F(LatestCardsScreenTest, AnEmptyFreshListEmptiesTheGrid) {
  writeCache({snapshot("a", 2, "faceA")});
  players_.download->reply(R"({"config_version":2,"players":[]})");
  load();
  EXPECT_TRUE(model_->cards().empty());
  EXPECT_FALSE(model_->isLoading());
  EXPECT_FALSE(model_->hasError());
  expectFaceMissing(QStringLiteral("faceA"));  // the cached card's face was asked for first
}

TEST_F(LatestCardsScreenTest, BackButtonCloses) {
  model_->close();
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(LatestCardsViewModel::gridColumns(true), 4);
  EXPECT_EQ(LatestCardsViewModel::gridColumns(false), 3);
}

// The build draws the screen's backdrop into the bundle, so the screen shows that picture and
// not the gradient it falls back to.
TEST_F(LatestCardsScreenTest, TheBackdropIsTheBundlesPictureNotTheFallback) {
  // Read straight from the bundle first, so an absent picture stops the test here and not as a
  // puzzling visible fallback later.
  const auto picture = shippedImages_.image(QStringLiteral("latestCardsBackground"),
                                            QStringLiteral("jpg"), QStringLiteral("appImages"));
  ASSERT_TRUE(picture) << "the bundle holds the backdrop";

  useShippedPictures();
  QQuickWindow window;  // outlives the screen: its nodes leave the renderer first
  // Declared before the view, so the view is destroyed while its engine still exists.
  QQmlEngine engine;
  std::unique_ptr<QObject> view =
      createInlineQml(engine, "import QtQuick\nimport Ostrel.Menu\nLatestCardsView { }\n",
                      QUrl(QStringLiteral("inline:/latest.qml")),
                      {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model_.get())}});
  ASSERT_TRUE(view);
  ASSERT_TRUE(showInWindow(window, *qobject_cast<QQuickItem*>(view.get()), {390, 844}));
  auto* backdrop = view->findChild<QQuickItem*>(QStringLiteral("latestCardsBackdrop"));
  auto* fallback = view->findChild<QQuickItem*>(QStringLiteral("staticGradientBackground"));
  ASSERT_TRUE(backdrop && fallback);
  EXPECT_TRUE(backdrop->isVisible());
  EXPECT_FALSE(fallback->isVisible());
  EXPECT_EQ(backdrop->property("image").value<QImage>().size(), picture->size());
}

TEST_F(LatestCardsScreenTest, ScreenShots) {
  std::vector<LatestCardSnapshot> shown;
  const char* colors[] = {"gold", "rare_gold", "toty", "icon", "silver", "bronze"};
  for (int i = 0; i < 14; ++i) {
    // Dates fall from 100 to 87 as i grows, so newest-first order keeps face0 in front.
    LatestCardSnapshot s = snapshot("p" + std::to_string(i), 100 - i, "face" + std::to_string(i));
    // Walks through the six colors and starts over: i = 7 gives index 1, "rare_gold".
    s.color = colors[i % 6];
    s.rating = 80 + i;
    s.position = "ST";
    shown.push_back(s);
    cdn_.addFace(QStringLiteral("face") + QString::number(i));
  }
  writeCache(shown);
  useShippedPictures();
  struct Case {
    const char* name;
    QSize size;
  };
  for (const Case& c :
       {Case{"latest_cards_phone", {390, 844}}, Case{"latest_cards_tablet", {1024, 1366}}}) {
    SCOPED_TRACE(c.name);
    // A new model for each size, so the second size also goes through a whole load.
    LatestCardsViewModel model({&cache_, players_.database.get(), loader_.get()}, [] {});
    QmlSmokeOptions options;
    options.size = c.size;
    options.properties = {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&model)}};
    const auto result = loadQmlSmokeSource(
        QString::fromLatin1(c.name),
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Menu\n"
        "Item {\n  id: root\n  property QtObject screen\n"
        "  property bool ready: screen && screen.imageData && Object.keys(screen.imageData)"
        ".length >= 14\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  LatestCardsView { anchors.fill: parent; model: root.screen }\n}\n",
        [&] {
          // The lambda runs on the spot and adds the property to wait for. It turns true once
          // imageData holds 14 entries, one per card.
          options.readyProperty = QStringLiteral("ready");
          return options;
        }());
    EXPECT_QML_SMOKE_OK(result);
    // Nothing in this test calls load(), so a finished load shows that putting up the view was
    // enough to start it.
    EXPECT_FALSE(model.isLoading());
  }
}

}  // namespace
}  // namespace ostrel::testing
