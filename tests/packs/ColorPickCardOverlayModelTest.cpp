/*
 * Checks a model that loads card art for a colour key, shows a placeholder until a picture is
 * ready and ignores answers for a key that is no longer current. A scripted source takes the place
 * of the loader: it records each request, can hold the answer behind a gate, and returns bytes or
 * throws. Before a test concludes that no picture came, it drains the posted events and the global
 * thread pool.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QThreadPool>
#include <map>
#include <memory>

#include "cards/CardTestSupport.h"
#include "packs/opener/ColorPickCardOverlayModel.h"
#include "packs/opener/PackOpenerViewRules.h"
#include "platform/AppError.h"

namespace ostrel {
namespace {

using testing::ManualEvent;
using testing::waitUntil;

// PNG is lossless, so a test can compare a pixel of the loaded picture with the exact colour.
QByteArray pngBytes(QColor color) {
  QImage image(10, 12, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Colour art that the test answers: each key waits for its own gate when it has one.
class ScriptedRarityArt {
public:
  QStringList requested;
  QMap<QString, QByteArray> images;
  std::map<QString, std::unique_ptr<ManualEvent>> gates;

  // Make the gate before the model asks for the key, since load() looks for it only once, on
  // arrival. The reference stays valid when more gates are added, because each event is a heap
  // object of its own.
  ManualEvent& gate(const QString& key) {
    auto& event = gates[key];
    if (!event) event = std::make_unique<ManualEvent>();
    return *event;
  }

  // The loader keeps a pointer to this object, which therefore has to outlive the models that use
  // it.
  ColorPickCardOverlaySources sources() {
    return {.loadRarityImage = [this](QString key) { return load(std::move(key)); }};
  }

private:
  QCoro::Task<QByteArray> load(QString key) {
    // Recorded before the wait and the lookup, so held and failed loads are listed too.
    requested.append(key);
    const auto gate = gates.find(key);
    if (gate != gates.end()) co_await gate->second->wait();
    if (!images.contains(key)) {
      throw AppError(QStringLiteral("Images"), 404, QStringLiteral("no such art"));
    }
    co_return images.value(key);
  }
};

class ColorPickCardOverlayModelTest : public ::testing::Test {
protected:
  ScriptedRarityArt art_;

  std::unique_ptr<ColorPickCardOverlayModel> makeModel(const QString& key) {
    auto model = std::make_unique<ColorPickCardOverlayModel>(art_.sources());
    // The key is set between classBegin() and componentComplete(), as QML does for initial
    // properties, and the load starts only on completion.
    model->classBegin();
    model->setColorKey(key);
    model->componentComplete();
    return model;
  }
};

TEST_F(ColorPickCardOverlayModelTest, LoadsTheArtOfTheKeyAsGiven) {
  art_.images["Rare_Gold"] = pngBytes(Qt::yellow);
  const auto model = makeModel(QStringLiteral("Rare_Gold"));
  // The spy is attached after the load was started and still has to see the change, so the picture
  // must not arrive within componentComplete().
  QSignalSpy image(model.get(), &ColorPickCardOverlayModel::imageChanged);
  ASSERT_TRUE(waitUntil([&] { return model->hasImage(); }));
  EXPECT_EQ(image.count(), 1);
  EXPECT_EQ(model->image().size(), QSize(10, 12));
  EXPECT_EQ(art_.requested, QStringList{"Rare_Gold"}) << "the key is not lower-cased";
  EXPECT_EQ(model->ribbonTint(), colorPickRibbonTint(QStringLiteral("Rare_Gold")));
}

TEST_F(ColorPickCardOverlayModelTest, ANewKeyShowsThePlaceholderAtOnceAndDropsTheOldArt) {
  art_.images["toty"] = pngBytes(Qt::blue);
  art_.images["hero"] = pngBytes(Qt::red);
  const auto model = makeModel(QStringLiteral("toty"));
  ASSERT_TRUE(waitUntil([&] { return model->hasImage(); }));

  ManualEvent& heroGate = art_.gate("hero");
  QSignalSpy key(model.get(), &ColorPickCardOverlayModel::colorKeyChanged);
  model->setColorKey(QStringLiteral("hero"));
  EXPECT_EQ(key.count(), 1);
  // The gate keeps the hero art back, so this is the state right after the key change: the old
  // picture is gone before a new one exists.
  EXPECT_FALSE(model->hasImage());
  EXPECT_FALSE(model->hasRemoteData());
  EXPECT_EQ(model->ribbonHighlight(), QColor::fromRgbF(1, 1, 1));

  // The old key's late answer (a third key's gate held) never replaces the current art.
  art_.images["icon"] = pngBytes(Qt::green);
  ManualEvent& iconGate = art_.gate("icon");
  model->setColorKey(QStringLiteral("icon"));
  // The icon key is current by now and its own gate is still shut, so a picture that appeared here
  // could only be the outdated hero art.
  heroGate.open();
  testing::processPostedEvents();
  // Events are drained before and after the pool: the released load can hand work to the pool, and
  // its result can come back as another event.
  QThreadPool::globalInstance()->waitForDone();
  testing::processPostedEvents();
  EXPECT_FALSE(model->hasImage()) << "the hero art came after the key moved on";
  iconGate.open();
  ASSERT_TRUE(waitUntil([&] { return model->hasImage(); }));
  EXPECT_EQ(model->image().pixelColor(0, 0), QColor(Qt::green));
  EXPECT_EQ(art_.requested, (QStringList{"toty", "hero", "icon"}));
}

TEST_F(ColorPickCardOverlayModelTest, AFailedLoadOrBytesThatAreNoPictureKeepThePlaceholder) {
  art_.images["broken"] = "not a picture";
  const auto failing = makeModel(QStringLiteral("missing"));
  const auto broken = makeModel(QStringLiteral("broken"));
  ASSERT_TRUE(waitUntil([&] { return broken->hasRemoteData(); }));
  QThreadPool::globalInstance()->waitForDone();
  testing::processPostedEvents();
  // The two flags differ: hasRemoteData() reports bytes that arrived, hasImage() a picture made
  // from them. The broken art has the first without the second, the missing art has neither.
  EXPECT_FALSE(failing->hasRemoteData());
  EXPECT_FALSE(failing->hasImage());
  EXPECT_FALSE(broken->hasImage());
  // Nothing loads for an empty key or before the overlay is complete.
  const auto empty = makeModel(QString());
  // componentComplete() is left out on purpose, so setting the key requests nothing and the list
  // keeps its two earlier entries.
  auto pending = std::make_unique<ColorPickCardOverlayModel>(art_.sources());
  pending->classBegin();
  pending->setColorKey(QStringLiteral("gold"));
  EXPECT_EQ(art_.requested, (QStringList{"missing", "broken"}));
}

}  // namespace
}  // namespace ostrel
