/*
 * Steps the pack reveal through its timeline on a virtual clock instead of real waiting, and loads
 * a small QML scene around the view model at each point. A scene must load without trouble, and
 * the model must offer its continue control from 2700 ms on, or at once in reduced mode. The
 * fixture owns the settings, bundle, image cache and clock, and the model gets only pointers to
 * them, so a model has to be gone before the fixture is. For every picture the order is fixed:
 * start the model, move the clock, run the posted events, then load the scene.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/reveal/PackOpeningCinematicViewModel.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

QByteArray faceArt() {
  QImage image(256, 256, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(240, 214, 190));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(78, 30, 100, 120));
  painter.setBrush(QColor(30, 60, 140));
  painter.drawRoundedRect(QRectF(40, 150, 176, 106), 40, 40);
  // The painter has to let go of the image before the image is encoded.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The reveal with the pictures the build drew, on a phone and a tablet, at five moments of its
// sequence and in reduced mode.
class PackOpeningCinematicViewSmokeTest : public ::testing::Test {
protected:
  // The icon cache pointer is global. It is set once the members exist and cleared before they are
  // destroyed, so it never points at a dead cache.
  PackOpeningCinematicViewSmokeTest() { BundleIcons::cache() = &images_; }
  ~PackOpeningCinematicViewSmokeTest() override { BundleIcons::cache() = nullptr; }

  std::unique_ptr<PackOpeningCinematicViewModel> makeModel(bool reduced) {
    PlayerFaceItem item;
    item.id = item.cardId = QStringLiteral("sample-1");
    item.name = QStringLiteral("Alba Moreno");
    item.color = QStringLiteral("toty");
    item.position = QStringLiteral("ST");
    item.rating = 93;
    item.clubId = 1301;
    item.leagueId = 13;
    item.nationId = 14;
    PackOpeningCinematicViewModel::Environment environment;
    environment.settings = &settings_;
    environment.clock = &clock_;
    environment.bundleImages = &images_;
    environment.placeholders = &placeholders_;
    // The load always fails, so the reveal has to manage without a rarity image. The unreachable
    // co_return makes the lambda a coroutine, which puts the error in the task instead of throwing
    // it at the caller.
    environment.loadRarityImage = [](QString) -> QCoro::Task<QByteArray> {
      throw AppError(QStringLiteral("Images"), 1, QStringLiteral("offline"));
      co_return QByteArray();
    };
    environment.shouldReduceEffects = [reduced] { return reduced; };
    return std::make_unique<PackOpeningCinematicViewModel>(
        PackOpeningCinematicViewModel::Inputs{item, faceArt(), std::nullopt}, environment,
        PackOpeningCinematicViewModel::Callbacks{});
  }

  // Declaration order matters here: settings need the directory, the image cache needs the bundle,
  // settings and placeholders, and the scoped clock needs the clock. Destruction runs the other
  // way.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  VirtualClock clock_;
  ScopedClock scopedClock_{clock_};
};

TEST_F(PackOpeningCinematicViewSmokeTest, MomentsOfTheSequenceAndReducedModeOnPhoneAndTablet) {
  struct Moment {
    const char* name;
    std::chrono::milliseconds at;
    bool reduced;
  };
  const Moment moments[] = {
      {"0_30s", 300ms, false},  {"1_00s", 1000ms, false}, {"2_00s", 2000ms, false},
      {"2_50s", 2500ms, false}, {"2_95s", 2950ms, false}, {"reduced", 0ms, true},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const Moment& moment : moments) {
      // A width of 390 gives a name ending in "phone", 1024 one ending in "tablet".
      const QString name =
          QStringLiteral("pack_opening_cinematic_%1_%2")
              .arg(QLatin1String(moment.name),
                   size.width() >= 700 ? QStringLiteral("tablet") : QStringLiteral("phone"));
      SCOPED_TRACE(name.toStdString());
      std::unique_ptr<PackOpeningCinematicViewModel> model = makeModel(moment.reduced);
      model->appear();
      // The time counts from appear(), so the advance must follow it.
      clock_.advance(moment.at);
      processPostedEvents();
      QmlSmokeOptions options;
      options.size = size;
      // The scene gets a plain pointer. The model is declared before the result and so outlives
      // it.
      options.properties = {{QStringLiteral("reveal"), QVariant::fromValue<QObject*>(model.get())}};
      const auto result = loadQmlSmokeSource(
          name,
          "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
          "Item {\n  id: root\n  property QtObject reveal\n"
          "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
          "  PackOpeningCinematicView {\n    anchors.fill: parent\n    model: root.reveal\n  "
          "}\n}\n",
          options);
      EXPECT_QML_SMOKE_OK(result);
      // At 2500 ms the control is still hidden and at 2950 ms it shows; the reduced case shows it
      // at 0 ms.
      EXPECT_EQ(model->showContinue(), moment.reduced || moment.at >= 2700ms);
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
