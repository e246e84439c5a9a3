/*
 * Builds a purchase screen from synthetic server replies and loads it as QML at a phone and a
 * tablet size, failing when the loader reports trouble. The fixture redirects two process-wide
 * hooks, the icon cache and the pack image sources, to local objects and puts them back
 * afterwards. A test makes a reply with status(), turns it into a view model with makeModel(), and
 * hands that model to a QML root item as its screen property. Two QML snippets can be spliced into
 * that root; they measure the laid-out items and report a problem through console.warn.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <limits>
#include <string_view>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "packs/LightningRoundViewModel.h"
#include "packs/PackImageViewModel.h"
#include "platform/AppBundle.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "support/QmlNamedItem.h"
#include "support/QmlSmoke.h"

namespace ostrel::testing {
namespace {

// Returns a PNG of 300 by 400 pixels whose green middle of 260 by 360 sits 20 pixels in from each
// edge, since 20 + 260 + 20 = 300 and 20 + 360 + 20 = 400. The border stays transparent, so the
// picture has an alpha margin around its solid part.
QByteArray artwork() {
  QImage image(300, 400, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QImage inner(260, 360, QImage::Format_ARGB32);
  inner.fill(QColor(40, 160, 90));
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 260; ++x) image.setPixelColor(x + 20, y + 20, inner.pixelColor(x, y));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer has to be open for writing before save(), which then encodes straight into bytes.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Chooses what status() puts in the reply: two usable packs, two offers that lack a picture, or an
// empty list.
enum class Offers { artwork, placeholders, none };

// The lightning round screen with the pictures the build drew, on a phone and a tablet: a live
// round, one that is not live, no status or no offers, and the artwork stand-ins (an offer
// without a pack, an empty artwork path, artwork that cannot be loaded).
class LightningRoundViewSmokeTest : public ::testing::Test {
protected:
  LightningRoundViewSmokeTest() {
    BundleIcons::cache() = &images_;
    // The shared sources are copied before loadImage is replaced below; the other way round, the
    // destructor would put the fake loader back and later tests would inherit it.
    saved_ = PackImageViewSources::shared();
    PackImageViewSources::shared().loadImage = [](QString path) -> QCoro::Task<QByteArray> {
      // One path succeeds and any other fails. Because the lambda is a coroutine, the exception is
      // kept in the task and comes out where the task is awaited, not at the call.
      if (path != QStringLiteral("packs/gold.png")) {
        throw AppError(QStringLiteral("PackImageLoader"), 5, QStringLiteral("no such pack"));
      }
      co_return artwork();
    };
  }
  ~LightningRoundViewSmokeTest() override {
    // The cache pointer refers to a member of this fixture, and members are destroyed after this
    // body runs, so it is cleared here before it can dangle.
    BundleIcons::cache() = nullptr;
    PackImageViewSources::shared() = saved_;
  }

  // Builds a reply around the virtual clock. The live flag moves the times and the stock together,
  // so a reply never claims to be active with a start time still ahead.
  game::GetLightningRoundStatusResponse status(bool live, Offers offers) const {
    // The clock is read once, so the server time and the three round times share one base.
    const std::int64_t now = clock_.now().toMSecsSinceEpoch();
    game::GetLightningRoundStatusResponse reply;
    reply.set_active(live);
    reply.set_server_time_ms(now);
    reply.set_round_id(9);
    // In milliseconds from now: a live round began 60 seconds ago and ends in 754 seconds, which
    // is 12 minutes 34 seconds. One that is not live starts in 50 minutes and ends in 65.
    reply.set_round_start_time_ms(live ? now - 60'000 : now + 3'000'000);
    reply.set_round_end_time_ms(live ? now + 754'000 : now + 3'900'000);
    // When the round is not live, the next round is this same one, so both times are now +
    // 3,000,000. When live, the next is a full day away.
    reply.set_next_round_time_ms(live ? now + 86'400'000 : now + 3'000'000);
    reply.set_total_stock(50);
    reply.set_remaining_stock(live ? 37 : 50);
    if (offers == Offers::artwork) {
      game::PackSnapshot* gold = reply.add_packs()->mutable_pack();
      gold->set_pack_id("gold");
      gold->set_name("Gold Pack");
      gold->set_image_url("packs/gold.png");
      gold->set_count(5);
      gold->set_price(1250);
      // This pack sets neither a name nor an image path, which covers the empty artwork path next
      // to a pack whose picture loads.
      game::PackSnapshot* rare = reply.add_packs()->mutable_pack();
      rare->set_pack_id("rare");
      rare->set_count(12345);
      rare->set_price(375);
    } else if (offers == Offers::placeholders) {
      reply.add_packs();  // no pack at all
      game::PackSnapshot* missing = reply.add_packs()->mutable_pack();
      missing->set_pack_id("missing");
      // The fake loader knows just packs/gold.png, so this path makes it throw and the screen has
      // to fall back.
      missing->set_image_url("packs/missing.png");
      missing->set_count(3);
    }
    return reply;
  }

  // The largest numbers a reply can hold: the stock line and the prices stay inside their boxes.
  game::GetLightningRoundStatusResponse hugeNumbers() {
    // Starts from the ordinary live reply, so the times and artwork stay normal and just the
    // figures change. Both stock numbers become 2,147,483,647, the most a signed 32-bit field
    // holds.
    game::GetLightningRoundStatusResponse reply = status(true, Offers::artwork);
    reply.set_total_stock(std::numeric_limits<qint32>::max());
    reply.set_remaining_stock(std::numeric_limits<qint32>::max());
    for (auto& offer : *reply.mutable_packs()) {
      offer.mutable_pack()->set_price(std::numeric_limits<qint32>::max());
      offer.mutable_pack()->set_count(std::numeric_limits<qint32>::max());
    }
    return reply;
  }

  // Builds a view model on the fixture's clock. It is given the clock's address, so the model must
  // not outlive the fixture. An empty optional stands for having no status at all, which differs
  // from a reply without offers.
  std::unique_ptr<LightningRoundViewModel> makeModel(
      std::optional<game::GetLightningRoundStatusResponse> initial) {
    LightningRoundViewModel::Environment environment;
    environment.clock = &clock_;
    LightningRoundViewModel::Inputs inputs;
    inputs.initialStatus = std::move(initial);
    inputs.coins = 1234567;
    return std::make_unique<LightningRoundViewModel>(std::move(environment), std::move(inputs));
  }

  // Declaration order matters from here on: the settings need the folder, the placeholders need
  // the bundle and the settings, and the image cache needs all three objects before it.
  // Destruction runs in reverse, so nothing loses what it refers to.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
  VirtualClock clock_;
  PackImageViewSources saved_;
};

// The coin balance, the stock line and the status line each end inside the window and draw no
// wider than their boxes (huge figures shrink or are cut, never run off the edge).
constexpr const char* kFiguresStayInTheWindow = OSTREL_QML_NAMED_ITEM_FUNCTION R"(
  Component.onCompleted: Qt.callLater(() => {
    for (const name of ["coinBalance", "stockText", "roundStatusLine"]) {
      const item = named(root, name);
      if (!item) { console.warn("no " + name); continue; }
      const box = item.mapToItem(root, 0, 0, item.width, item.height);
      if (box.x < -0.5 || box.x + box.width > root.width + 0.5)
        console.warn(name + " outside the window: " + JSON.stringify(box));
      if (item.paintedWidth > item.width + 0.5)
        console.warn(name + " drawn wider than its box: " + item.paintedWidth + " > " + item.width);
    }
  })
)";

// A reply of 20,000 offers: the pager pages through the first 1,000, makes only the pages in
// view, and the header, the stock bar, the dots and the buttons stay inside the window.
constexpr const char* kManyOffersStayBounded = OSTREL_QML_NAMED_ITEM_FUNCTION R"(
  property bool ready: false
  Connections {
    target: root.Window.window
    function onFrameSwapped() { if (!root.ready) root.check() }
  }
  function check() {
    ready = true
    const pager = named(root, "offerPager");
    if (pager.count !== 1000) console.warn("pages: " + pager.count);
    // The page the player left selected is the page shown, its dot among those drawn.
    const dots = named(root, "pageDots");
    if (pager.currentIndex !== 999 || root.screen.selectedPackIndex !== 999)
      console.warn("page " + pager.currentIndex + ", selected " + root.screen.selectedPackIndex);
    if (dots.currentIndex < 0 || dots.currentIndex >= dots.count)
      console.warn("dot " + dots.currentIndex + " of " + dots.count);
    let made = 0;
    for (let i = 0; i < pager.contentItem.children.length; ++i) {
      if (pager.contentItem.children[i].width > 0) ++made;
    }
    if (made > 3) console.warn("pages made at once: " + made);
    for (const name of ["lightningClose", "roundStatusLine", "coinBalance", "stockTrack",
                        "offerPager", "pageDots", "openButton", "saveButton"]) {
      const item = named(root, name);
      if (!item || !item.visible) { console.warn("no " + name); continue; }
      const box = item.mapToItem(root, 0, 0, item.width, item.height);
      if (box.width < 1 || box.height < 1 || box.x < -0.5 || box.y < -0.5 ||
          box.x + box.width > root.width + 0.5 || box.y + box.height > root.height + 0.5)
        console.warn(name + " outside the window: " + JSON.stringify(box));
    }
  }
)";

// Adds 20,000 packs to the two from status(), 20,002 in all, and expects the model to keep the
// first 1,000. Index 999 is then the pack with id pack997, because gold and rare take indexes 0
// and 1.
TEST_F(LightningRoundViewSmokeTest, TwentyThousandOffersPageThroughTheFirstThousand) {
  game::GetLightningRoundStatusResponse reply = status(true, Offers::artwork);
  for (int i = 0; i < 20'000; ++i) {
    game::PackSnapshot* pack = reply.add_packs()->mutable_pack();
    pack->set_pack_id("pack" + std::to_string(i));
    pack->set_name("Pack " + std::to_string(i));
    pack->set_count(3);
    pack->set_price(100 + i);
  }
  std::unique_ptr<LightningRoundViewModel> model = makeModel(reply);
  EXPECT_EQ(model->offers().size(), 1000);
  // Index 1500 exists in the reply but lies past the 1,000 offers kept, so the selection must stay
  // at 0 rather than move or clamp to the last page.
  model->setSelectedPackIndex(1500);
  EXPECT_EQ(model->selectedPackIndex(), 0) << "only a page shown is selected";
  model->setSelectedPackIndex(999);
  EXPECT_EQ(model->selectedPackIndex(), 999);
  // Both windows use the same model, so the second one also opens with page 999 selected, as the
  // QML check expects.
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    SCOPED_TRACE(size.width());
    QmlSmokeOptions options;
    options.size = size;
    // The snippet sets this property at the first swapped frame, just as it begins to measure, so
    // the items have been laid out and drawn by then.
    options.readyProperty = QStringLiteral("ready");
    options.properties = {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(model.get())}};
    // The first literal leaves the root Item open. The snippet adds its members inside it, and the
    // closing brace comes last, so the three pieces must stay in this order.
    const auto result = loadQmlSmokeSource(
        QStringLiteral("lightning_round_many_offers_%1").arg(size.width()),
        QByteArray(
            "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
            "Item {\n  id: root\n  property QtObject screen\n"
            "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
            "  LightningRoundView {\n    anchors.fill: parent\n    model: root.screen\n  }\n") +
            kManyOffersStayBounded + "}\n",
        options);
    EXPECT_QML_SMOKE_OK(result);
  }
}

TEST_F(LightningRoundViewSmokeTest, LiveOfflineEmptyAndPlaceholdersOnPhoneAndTablet) {
  struct Case {
    const char* name;
    std::optional<game::GetLightningRoundStatusResponse> status;
  };
  // Not live, no status and no offers are three separate states: a reply with active off, no reply
  // at all, and a live reply with an empty pack list.
  const Case cases[] = {
      {"live", status(true, Offers::artwork)},
      {"offline", status(false, Offers::artwork)},
      {"empty", std::nullopt},
      {"no_offers", status(true, Offers::none)},
      {"placeholders", status(true, Offers::placeholders)},
      {"huge_numbers", hugeNumbers()},
  };
  for (const QSize size : {QSize(390, 844), QSize(1024, 1366)}) {
    for (const Case& c : cases) {
      // The name tells the runs apart, for example lightning_round_live_phone at width 390 and
      // lightning_round_live_tablet at width 1024. Six cases at two sizes give twelve names.
      const QString name =
          QStringLiteral("lightning_round_%1_%2")
              .arg(QLatin1String(c.name),
                   size.width() >= 700 ? QStringLiteral("tablet") : QStringLiteral("phone"));
      SCOPED_TRACE(name.toStdString());
      std::unique_ptr<LightningRoundViewModel> model = makeModel(c.status);
      // Wrapping the name in a string_view compares the characters; two plain char pointers would
      // compare addresses.
      const bool huge = std::string_view(c.name) == "huge_numbers";
      // Replaces the 1,234,567 coins from makeModel() with 9,223,372,036,854,775,807, nineteen
      // digits, the widest balance the type can hold.
      if (huge) model->setCoins(std::numeric_limits<qint64>::max());
      QmlSmokeOptions options;
      options.size = size;
      options.properties = {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(model.get())}};
      // The figure checks are added for the huge case alone; otherwise an empty array leaves the
      // root item with just the view in it.
      const auto result = loadQmlSmokeSource(
          name,
          "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Packs\n"
          "Item {\n  id: root\n  property QtObject screen\n"
          "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
          "  LightningRoundView {\n    anchors.fill: parent\n    model: root.screen\n  }\n" +
              (huge ? QByteArray(kFiguresStayInTheWindow) : QByteArray()) + "}\n",
          options);
      EXPECT_QML_SMOKE_OK(result);
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
