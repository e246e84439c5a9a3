/*
 * Feeds the banner model with fake byte sources and checks which of them it asks, in what order,
 * and what it ends up showing. `Sources` logs each request as "kind:reference" and answers from
 * its optionals; an empty one becomes a 404 error. The model's callbacks point into that object,
 * so it must outlive the model. Loads finish through the event loop, so the results are read only
 * after `settle`.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <thread>

#include "platform/AppError.h"
#include "sbc/screens/SBCBannerImageModel.h"

namespace ostrel::testing {
namespace {

// Encodes a real PNG in memory, so the model has something it can decode. The flat colour lets one
// pixel tell which source supplied the picture.
QByteArray pngOf(QColor color) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Pumps events until the model has settled. The bound turns a load that never ends into failed
// expectations instead of a hang.
void settle(SBCBannerImageModel& model) {
  for (int round = 0; round < 100000 && !model.isSettled(); ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::yield();
  }
}

// Which source was asked for what, and what each answers.
struct Sources {
  QStringList asked;
  std::optional<QByteArray> remote;
  std::optional<QByteArray> pack;
  std::optional<QByteArray> card;

  SBCBannerImageSources make() {
    const auto answer = [this](const char* kind, std::optional<QByteArray>* reply) {
      return [this, kind, reply](QString reference) -> QCoro::Task<QByteArray> {
        asked.append(QLatin1StringView(kind) + QLatin1Char(':') + reference);
        // Thrown inside the coroutine, the error is kept in the task and surfaces where the model
        // awaits it.
        if (!*reply) throw AppError(QStringLiteral("RemoteImage"), 404, QStringLiteral("HTTP 404"));
        co_return **reply;
      };
    };
    return {answer("remote", &remote), answer("pack", &pack), answer("card", &card)};
  }
};

TEST(SBCBannerImageModel, BannerElseFallbackCardElsePlaceholder) {
  const QByteArray banner = pngOf(Qt::red);
  const QByteArray card = pngOf(Qt::blue);
  struct Case {
    const char* name;
    QString url;
    QString fallback;
    std::optional<QByteArray> remote;
    std::optional<QByteArray> pack;
    std::optional<QByteArray> card;
    QStringList asked;
    bool hasImage;
    bool isFallbackCard;
  };
  // The card is asked for when the address is unusable or the banner request throws. Bytes that
  // arrive but do not decode end the load with nothing shown and no second request, although a
  // card is at hand.
  const Case cases[] = {
      {"https banner",
       " https://cdn/b.png ",
       "c1",
       banner,
       {},
       card,
       {"remote:https://cdn/b.png"},
       true,
       false},
      {"server path", "/packs/x.png", "c1", {}, banner, card, {"pack:/packs/x.png"}, true, false},
      {"failed banner",
       "https://cdn/b.png",
       "c1",
       {},
       {},
       card,
       {"remote:https://cdn/b.png", "card:c1"},
       true,
       true},
      {"http is never fetched",
       "http://cdn/b.png",
       "c1",
       banner,
       {},
       card,
       {"card:c1"},
       true,
       true},
      {"other scheme", "file:///etc/passwd", "", banner, banner, card, {}, false, false},
      {"blank url", "   ", " c2 ", banner, {}, card, {"card:c2"}, true, true},
      {"no fallback",
       "https://cdn/b.png",
       "",
       {},
       {},
       card,
       {"remote:https://cdn/b.png"},
       false,
       false},
      {"not a picture",
       "https://cdn/b.png",
       "c1",
       QByteArray("<html>"),
       {},
       card,
       {"remote:https://cdn/b.png"},
       false,
       false},
      {"nothing", "", "", banner, banner, card, {}, false, false},
      {"card fails", "", "c3", {}, {}, {}, {"card:c3"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources{{}, c.remote, c.pack, c.card};
    SBCBannerImageModel model(sources.make());
    // Both inputs are set between `classBegin` and `componentComplete`, as QML does it, and
    // together cause one load; the single `imageChanged` expected below depends on that.
    model.classBegin();
    model.setUrl(c.url);
    model.setFallbackCardId(c.fallback);
    QSignalSpy image(&model, &SBCBannerImageModel::imageChanged);
    model.componentComplete();
    settle(model);
    EXPECT_EQ(sources.asked, c.asked);
    EXPECT_EQ(model.property("hasImage").toBool(), c.hasImage);
    EXPECT_EQ(model.property("isFallbackCard").toBool(), c.isFallbackCard);
    if (c.hasImage) {
      EXPECT_EQ(image.count(), 1);
    }
  }
}

// Without `classBegin` the setters load by themselves. The red banner requested first must not
// replace the blue card, and since `hasImage` would be true for either, the pixel decides.
TEST(SBCBannerImageModel, ANewInputDropsTheOldLoad) {
  Sources sources{{}, pngOf(Qt::red), {}, pngOf(Qt::blue)};
  SBCBannerImageModel model(sources.make());
  model.setUrl(QStringLiteral("https://cdn/first.png"));
  model.setUrl(QStringLiteral(""));
  model.setFallbackCardId(QStringLiteral("c9"));
  settle(model);
  EXPECT_TRUE(model.hasImage());
  EXPECT_TRUE(model.isFallbackCard());
  EXPECT_EQ(model.image().pixelColor(0, 0), QColor(Qt::blue));
}

}  // namespace
}  // namespace ostrel::testing
