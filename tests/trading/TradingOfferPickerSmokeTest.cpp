/*
 * Loads the real offer picker view from a small QML source and waits until an expression over the
 * model becomes true, which shows that the view and its model work together. The fixture supplies
 * the bundle images through the global icon cache, makePicker() builds a model with or without
 * owned items, and show() wraps it in QML. The single test runs each case at a phone and a tablet
 * size with a new picker.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "cards/BundleIcons.h"
#include "cards/BundleImageCache.h"
#include "cards/ReviewPlaceholderAssets.h"
#include "platform/AppBundle.h"
#include "platform/Settings.h"
#include "support/QmlSmoke.h"
#include "trading/room/TradingOfferPickerViewModel.h"

namespace ostrel::testing {
namespace {

// Sets just the fields that the tiles and the colour strip need and leaves the rest of the record
// at its defaults.
PlayerRecord player(std::string id, std::int64_t rating, std::string name, std::string color) {
  PlayerRecord record;
  record.id = std::move(id);
  record.rating = rating;
  record.name = std::move(name);
  record.color = std::move(color);
  return record;
}

// The offer picker sheet in each mode and state, at the phone and the tablet size.
class TradingOfferPickerSmokeTest : public ::testing::Test {
protected:
  // The cache pointer is shared by the whole process, so it is set before any view loads and reset
  // in the destructor. The destructor body runs before images_ is destroyed, so the pointer never
  // refers to a dead cache.
  TradingOfferPickerSmokeTest() { BundleIcons::cache() = &images_; }
  ~TradingOfferPickerSmokeTest() override { BundleIcons::cache() = nullptr; }

  // `ready` is pasted into the source as the binding of the root's ready property, so it must be a
  // valid QML expression over `model`. It is evaluated again when the properties it reads change,
  // which lets the load wait for cards that arrive later. Reduced motion keeps animations from
  // delaying the result.
  QmlSmokeResult show(const QString& name, QObject* model, QSize size, const QByteArray& ready) {
    QmlSmokeOptions options;
    options.size = size;
    options.properties = {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}};
    options.readyProperty = QStringLiteral("ready");
    const QByteArray source =
        "import QtQuick\nimport Ostrel.Ui\nimport Ostrel.Trading\n"
        "Item {\n  id: root\n  property QtObject model\n  property bool ready: " +
        ready +
        "\n"
        "  Binding { target: WindowMetrics; property: 'window'; value: Window.window }\n"
        "  Component.onCompleted: Motion.reduceMotion = true\n"
        "  TradingOfferPickerView { anchors.fill: parent; model: root.model }\n}\n";
    return loadQmlSmokeSource(name, source, options);
  }

  std::unique_ptr<TradingOfferPickerViewModel> makePicker(PickerMode mode, bool owned) {
    TradingOfferPickerViewModel::Environment environment;
    environment.loadPlayerLookup = []() -> QCoro::Task<PlayerLookup> {
      // Four records with four different colours, one with a name too long for its tile. The owned
      // card "105" has no record here.
      co_return buildPlayerLookup(PlayerList({
          player("101", 91, "Aurelio Bastos", "gold_rare"),
          player("102", 84, "Bo Carvalho With A Name Far Too Long", "silver"),
          player("103", 77, "Cy Duarte", "bronze"),
          player("104", 88, "Dario Estrela", "icons"),
      }));
    };
    std::vector<OwnedCardCount> cards;
    std::vector<TradingOwnedPackGroup> packs;
    // Card "105" is owned once, so four of the five cards become tiles, which is the number the
    // cards case waits for. The last pack carries markup in its id and name to put such text
    // through the view.
    if (owned) {
      cards = {{"101", 2}, {"102", 3}, {"103", 2}, {"104", 5}, {"105", 1}};
      packs = {{"gold_pack", "Gold Pack", std::nullopt, 2},
               {"rare_pack", "Rare Players Pack", std::nullopt, 1},
               {"<b>x</b>", "<b>Odd</b>", std::nullopt, 1}};
    }
    return std::make_unique<TradingOfferPickerViewModel>(environment, cards, packs, mode,
                                                         TradingOfferPickerViewModel::Callbacks{});
  }

  // The order of these members matters: the settings need the directory, the placeholders need the
  // bundle and the settings, and the image cache needs all three.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("settings.ini")};
  AppBundle bundle_{QStringLiteral(OSTREL_BUNDLE_RESOURCES_DIR)};
  ReviewPlaceholderAssets placeholders_{bundle_, settings_};
  BundleImageCache images_{bundle_, settings_, placeholders_};
};

TEST_F(TradingOfferPickerSmokeTest, CardsPacksColourStripAndEmptySheets) {
  struct Case {
    const char* name;
    PickerMode mode;
    bool owned;
    bool colorStrip;
    const char* ready;
  };
  // Each expression names a state that only a finished preparation reaches, such as four tiles or
  // the text for an empty sheet. The test does not call appear() itself, so the shown view has to
  // start the loading.
  const Case cases[] = {
      {"trading_offer_picker_cards", PickerMode::cards, true, false,
       "model.cardTiles.length === 4"},
      {"trading_offer_picker_colors", PickerMode::cards, true, true,
       "model.colorOptions.length === 4 && model.showsColorStrip"},
      {"trading_offer_picker_packs", PickerMode::packs, true, false,
       "model.packTiles.length === 3"},
      {"trading_offer_picker_no_cards", PickerMode::cards, false, false,
       "model.emptyText === 'No cards found.'"},
      {"trading_offer_picker_no_packs", PickerMode::packs, false, false,
       "model.emptyText === 'No packs owned.'"},
  };
  for (const Case& c : cases) {
    // Five cases at two sizes give ten loads, each under a name of its own such as
    // "trading_offer_picker_cards_phone".
    for (const QSize size : {QSize(390, 844), QSize(1024, 768)}) {
      const QString name =
          QString::fromLatin1(c.name) + (size.width() == 390 ? "_phone" : "_tablet");
      SCOPED_TRACE(name.toStdString());
      auto picker = makePicker(c.mode, c.owned);
      // The strip starts closed, so a single toggle opens it.
      if (c.colorStrip) picker->toggleColorPicker();
      EXPECT_QML_SMOKE_OK(show(name, picker.get(), size, c.ready));
    }
  }
}

}  // namespace
}  // namespace ostrel::testing
