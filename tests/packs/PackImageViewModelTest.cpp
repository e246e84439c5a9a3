/*
 * Follows a pack picture from its path to the screen: the view model requests bytes, decodes them
 * off the calling thread and reports the outcome through signals, or shows initials and an accent
 * colour instead. The view model tests answer loads from a script and can hold one back with a
 * gate, which fixes the order in which results arrive. The last fixture replaces the script with
 * the real loader and a local image server. Loading starts only once the component is complete, so
 * tests that check the placeholder alone never complete it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QThreadPool>
#include <memory>

#include "cards/CardTestSupport.h"
#include "cards/PackImageLoader.h"
#include "packs/PackImagePlaceholder.h"
#include "packs/PackImageViewModel.h"

namespace ostrel {
namespace {

using testing::ManualEvent;
using testing::waitUntil;

// Lets every decode that has started end and land.
void settleDecodes() {
  // The order matters: the workers must finish first, because only then have their results been
  // posted for this thread to process.
  QThreadPool::globalInstance()->waitForDone();
  testing::processPostedEvents();
}

// The unusual size of 8 by 12 lets a test recognise the decoded picture, and the colour tells one
// picture from another.
QByteArray pngBytes(QColor color = Qt::red) {
  QImage image(8, 12, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Loads that the test answers: each path waits for its own gate when it has one.
class ScriptedPackImages {
public:
  QStringList requested;
  QMap<QString, QByteArray> images;
  std::map<QString, std::unique_ptr<ManualEvent>> gates;

  // Creates the gate on first use. It has to be called before the load starts, since a load that
  // finds no gate for its path does not wait. The event is held by pointer, so the returned
  // reference stays valid as more gates are added.
  ManualEvent& gate(const QString& path) {
    auto& event = gates[path];
    if (!event) event = std::make_unique<ManualEvent>();
    return *event;
  }

  PackImageViewSources sources() {
    // The callback keeps a pointer to this object, so it has to outlive every model that may still
    // load through it.
    return {.loadImage = [this](QString path) { return load(std::move(path)); }};
  }

private:
  // The path is taken by value so that the suspended coroutine owns it while it waits at the gate.
  QCoro::Task<QByteArray> load(QString path) {
    // Recorded before the wait, so a test can see that a load has started although it has not been
    // answered.
    requested.append(path);
    const auto gate = gates.find(path);
    if (gate != gates.end()) co_await gate->second->wait();
    if (!images.contains(path)) {
      throw AppError(QStringLiteral("PackImageLoader"), 5, QStringLiteral("no such pack"));
    }
    co_return images.value(path);
  }
};

class PackImageViewModelTest : public ::testing::Test {
protected:
  ScriptedPackImages server_;

  // A model as QML makes it: properties first, then the component is complete.
  std::unique_ptr<PackImageViewModel> makeModel(std::optional<QString> path) {
    // The model is already complete when it is returned, so a test that wants to count the signals
    // of the first load has to build its model by hand.
    auto model = std::make_unique<PackImageViewModel>(server_.sources());
    model->classBegin();
    model->setImagePath(std::move(path));
    model->componentComplete();
    return model;
  }
};

TEST_F(PackImageViewModelTest, NoRequestWithoutAPath) {
  // An absent path and an empty one are treated alike: neither starts a load.
  for (const std::optional<QString>& path :
       {std::optional<QString>(), std::optional<QString>("")}) {
    const auto model = makeModel(path);
    QSignalSpy loading(model.get(), &PackImageViewModel::isLoadingChanged);
    testing::processPostedEvents();
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->hasImage());
    EXPECT_EQ(loading.count(), 0);
  }
  EXPECT_TRUE(server_.requested.isEmpty());

  // A path of blanks is not trimmed here: the loader decides.
  const auto blank = makeModel(QStringLiteral("  "));
  EXPECT_EQ(server_.requested, QStringList{"  "});
}

TEST_F(PackImageViewModelTest, ALoadedPictureIsShownThroughItsSignals) {
  server_.images["packs/gold.png"] = pngBytes();
  // The closed gate keeps the load pending, so the loading state can be checked before the bytes
  // arrive.
  ManualEvent& gate = server_.gate("packs/gold.png");
  auto model = std::make_unique<PackImageViewModel>(server_.sources());
  QSignalSpy loading(model.get(), &PackImageViewModel::isLoadingChanged);
  QSignalSpy image(model.get(), &PackImageViewModel::imageChanged);
  model->classBegin();
  model->setImagePathVariant(QStringLiteral("packs/gold.png"));
  EXPECT_TRUE(server_.requested.isEmpty()) << "nothing loads before the view is complete";
  model->componentComplete();
  EXPECT_TRUE(model->isLoading());
  // One change for the start of the load; the second, counted below, is its end.
  EXPECT_EQ(loading.count(), 1);

  gate.open();
  // Decoding happens on the thread pool, so the picture appears some time after the gate opens and
  // has to be waited for.
  ASSERT_TRUE(waitUntil([&] { return model->hasImage(); }));
  EXPECT_FALSE(model->isLoading());
  EXPECT_EQ(loading.count(), 2);
  EXPECT_GE(image.count(), 1);
  EXPECT_EQ(model->image().size(), QSize(8, 12));
  EXPECT_EQ(server_.requested, QStringList{"packs/gold.png"});

  // The same path again is the same view: no new load.
  model->setImagePathVariant(QStringLiteral("packs/gold.png"));
  EXPECT_EQ(server_.requested.size(), 1);
  EXPECT_TRUE(model->hasImage());
}

TEST_F(PackImageViewModelTest, AResultForAnEarlierPathIsDropped) {
  server_.images["old.png"] = pngBytes(Qt::red);
  server_.images["new.png"] = pngBytes(Qt::blue);
  ManualEvent& oldGate = server_.gate("old.png");
  // This load stays stuck at its gate, while the later path has none and completes first. That
  // produces the late arrival the test is about.
  const auto model = makeModel(QStringLiteral("old.png"));
  ASSERT_TRUE(model->isLoading());

  model->setImagePath(QStringLiteral("new.png"));
  ASSERT_TRUE(waitUntil([&] { return model->hasImage(); }));
  EXPECT_EQ(model->image().pixelColor(0, 0), QColor(Qt::blue));

  // The spies are attached after the new picture is shown, so the zero counts below cover exactly
  // what the late result causes.
  QSignalSpy image(model.get(), &PackImageViewModel::imageChanged);
  QSignalSpy loading(model.get(), &PackImageViewModel::isLoadingChanged);
  oldGate.open();
  testing::processPostedEvents();
  EXPECT_EQ(model->imageData(), server_.images["new.png"]);
  EXPECT_EQ(model->image().pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(image.count(), 0);
  EXPECT_EQ(loading.count(), 0);
  EXPECT_EQ(server_.requested, (QStringList{"old.png", "new.png"}));

  // Back to no path: the view starts over without artwork.
  model->setImagePath(std::nullopt);
  EXPECT_FALSE(model->hasImage());
  EXPECT_FALSE(model->hasImageData());
  // Clearing the path announces the lost picture once.
  EXPECT_EQ(image.count(), 1);
}

TEST_F(PackImageViewModelTest, AFailedLoadOrBytesThatAreNoPictureLeaveThePlaceholder) {
  // These bytes load successfully and fail only in decoding, so the model keeps the data but has
  // no picture. The other path fails in the load itself and leaves neither.
  server_.images["broken.png"] = "not a picture";
  const auto failing = makeModel(QStringLiteral("missing.png"));
  const auto broken = makeModel(QStringLiteral("broken.png"));
  ASSERT_TRUE(waitUntil([&] { return !failing->isLoading() && !broken->isLoading(); }));
  // Loading may be over before a decode has landed. Without this step a missing picture could
  // simply mean that it was checked too early.
  settleDecodes();
  EXPECT_FALSE(failing->hasImageData());
  EXPECT_FALSE(failing->hasImage());
  EXPECT_TRUE(broken->hasImageData());
  EXPECT_FALSE(broken->hasImage());
  EXPECT_EQ(server_.requested, (QStringList{"missing.png", "broken.png"})) << "no retry";
}

TEST(PackImagePlaceholderTest, InitialsTitleLineAndAccent) {
  struct Case {
    std::optional<QString> title;
    QString initials;
    QString titleLine;
    bool showsTitleLine;
  };
  // The initials are the first characters of the first two words, where blanks, "-", "/" and "+"
  // separate words: "90+ player-pick/icons" gives 9 and P. A title without any words gives "PK",
  // an absent title "P". Blanks still show a title line, an empty title does not.
  const std::vector<Case> cases = {
      {QStringLiteral("gold rare pack"), "GR", "GOLD RARE PACK", true},
      {QStringLiteral("   "), "PK", "   ", true},
      {std::nullopt, "P", "", false},
      {QString(""), "PK", "", false},
      {QStringLiteral("90+ player-pick/icons"), "9P", "90+ PLAYER-PICK/ICONS", true},
      {QStringLiteral("élite+über"), QStringLiteral("ÉÜ"), QStringLiteral("ÉLITE+ÜBER"), true},
      {QStringLiteral("--"), "PK", "--", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.value_or("(none)").toStdString());
    // Empty sources are enough, because the model is never completed and so requests nothing.
    PackImageViewModel model(PackImageViewSources{});
    model.setFallbackTitle(c.title);
    EXPECT_EQ(model.initials(), c.initials);
    EXPECT_EQ(model.titleLine(), c.titleLine);
    EXPECT_EQ(model.showsTitleLine(), c.showsTitleLine);
  }

  // The seed: the title (also an empty one), else the path, else "pack" (p+a+c+k = 415).
  EXPECT_EQ(packPlaceholderAccentIndex(QString(""), QStringLiteral("x")), 0);
  EXPECT_EQ(packPlaceholderAccentIndex(std::nullopt, std::nullopt), 415 % 5);
  EXPECT_EQ(packPlaceholderAccentIndex(std::nullopt, QStringLiteral("b")), 98 % 5);
  // The title comes before the path: "b" is 98 and gives 3, whereas the path "a" is 97 and would
  // give 2.
  EXPECT_EQ(packPlaceholderAccentIndex(QStringLiteral("b"), QStringLiteral("a")), 98 % 5);
  // The scalar value 128293 gives 3. Adding the two UTF-16 units, 55357 and 56613, would give 0,
  // so the two ways of counting can be told apart here.
  EXPECT_EQ(packPlaceholderAccentIndex(QStringLiteral("\U0001F525"), std::nullopt), 0x1F525 % 5)
      << "a scalar value, not two UTF-16 units";
  EXPECT_EQ(packPlaceholderAccent(0), QColor::fromRgbF(0.28f, 0.67f, 0.98f));
  EXPECT_EQ(packPlaceholderAccent(4), QColor::fromRgbF(0.96f, 0.49f, 0.35f));

  PackImageViewModel model(PackImageViewSources{});
  QSignalSpy placeholder(&model, &PackImageViewModel::placeholderChanged);
  model.setImagePath(QStringLiteral("b"));
  EXPECT_EQ(model.accent(), packPlaceholderAccent(98 % 5)) << "without a title the path decides";
  EXPECT_EQ(placeholder.count(), 1);
  model.setFallbackAccentVariant(QColor(Qt::green));
  EXPECT_EQ(model.accent(), QColor(Qt::green));
  // An invalid variant removes the explicit accent, and the colour derived from the path returns.
  // Setting the path, setting the accent and removing it make the three signals counted below.
  model.setFallbackAccentVariant(QVariant());
  EXPECT_EQ(model.accent(), packPlaceholderAccent(98 % 5));
  EXPECT_EQ(placeholder.count(), 3);
}

// The shared pack image loader against the local image CDN: artwork by address or by server
// path, and what each failure leaves on screen.
class PackImageFallbacksTest : public testing::CardLoaderFixture {
protected:
  std::unique_ptr<PackImageLoader> loader_;
  QStringList serverPaths_;

  void SetUp() override {
    CardLoaderFixture::SetUp();
    PackImageLoader::Options options;
    options.trustRootsFile = caPath_;
    options.cache = &cache_;
    // Serves paths that are not web addresses. Recording each one shows which cases came this way
    // instead of going to the image server.
    options.fetchFromServer = [this](QString path) -> QCoro::Task<QByteArray> {
      serverPaths_.append(path);
      co_return pngBytes(Qt::green);
    };
    loader_ = std::make_unique<PackImageLoader>(options);
  }

  PackImageViewSources sources() {
    return {.loadImage = [this](QString path) { return loader_->image(std::move(path)); }};
  }
};

TEST_F(PackImageFallbacksTest, OnlyHttpsArtworkAndServerPathsArePictures) {
  cdn_.setResponse(QStringLiteral("/packs/gold.png"), {200, pngBytes(Qt::yellow)});
  cdn_.setResponse(QStringLiteral("/packs/text.png"), {200, "not a picture"});
  struct Case {
    QString path;
    bool shows;
  };
  // The missing picture has no response set up, and the text file arrives but cannot be decoded.
  // The http row names the same picture as the first row, so the single request counted at the end
  // must belong to the https address.
  const std::vector<Case> cases = {
      {cdn_.baseUrl() + QStringLiteral("/packs/gold.png"), true},
      {QStringLiteral("packs/server.png"), true},
      {cdn_.baseUrl() + QStringLiteral("/packs/missing.png"), false},
      {cdn_.baseUrl() + QStringLiteral("/packs/text.png"), false},
      {QStringLiteral("http://localhost:%1/packs/gold.png").arg(cdn_.port()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    PackImageViewModel model(sources());
    model.setImagePath(c.path);
    ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
    settleDecodes();
    EXPECT_EQ(model.hasImage(), c.shows);
  }
  EXPECT_EQ(serverPaths_, QStringList{"packs/server.png"});
  EXPECT_EQ(cdn_.requestedTargets().count(QStringLiteral("/packs/gold.png")), 1)
      << "the http address made no request";
}

}  // namespace
}  // namespace ostrel
