/*
 * Drives a card model with sources whose face and background downloads stay open until a test
 * finishes or fails them, so the order of arrival is in the test's hands. The fixture records each
 * started download in one of two lists, and a test checks the length of the list as well as the
 * picture that ends up in the model. Pictures are PNGs of one solid colour, so a single pixel
 * tells which of them was drawn. Decodes run on the global thread pool and land through the event
 * loop, so a test calls settle() after giving bytes and before reading a picture.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>
#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>

#include "cards/CardsKeys.h"
#include "cards/ImageBytesDecoder.h"
#include "cards/PlayerFaceCardModel.h"
#include "platform/Settings.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

// A larger size costs more decoding work without changing the colour a test reads back.
QByteArray pngOf(QColor color, int size = 8) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // QImage::save() needs a device that is open for writing; the buffer then writes straight into
  // bytes, which stays valid after the buffer is gone.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A download that ends when the test says so.
class PendingLoad : public QObject {
  Q_OBJECT
public:
  QString name;
  QStringList alternatives;
  // The bytes are stored before the signal goes out, because the coroutine waiting in load() reads
  // them once the signal wakes it.
  void finish(QByteArray bytes) {
    result = std::move(bytes);
    Q_EMIT finished();
  }
  // Both endings use the same signal, so the flag must be set first; otherwise load() would return
  // the empty result as a successful download.
  void fail() {
    failed = true;
    Q_EMIT finished();
  }
  QByteArray result;
  bool failed = false;
Q_SIGNALS:
  void finished();
};

class PlayerFaceCardModelTest : public ::testing::Test {
protected:
  PlayerFaceCardModelTest() {
    // The sources capture this, so a model must not outlive the fixture. A model local to a test
    // body is destroyed before the fixture's destructor runs.
    sources_.loadPlayerFace = [this](QString name, QStringList alternatives) {
      return load(faceLoads_, std::move(name), std::move(alternatives));
    };
    sources_.loadRarityImage = [this](QString name) {
      return load(backgroundLoads_, std::move(name), {});
    };
    sources_.badgeImage = [](const BadgeInfo& badge) -> std::optional<QImage> {
      // A badge from the leagues folder has no picture here, which lets a test see how the model
      // treats a badge it cannot draw.
      if (badge.subdirectory == QLatin1String("leagues")) return std::nullopt;
      QImage image(4, 4, QImage::Format_ARGB32);
      image.fill(Qt::green);
      return image;
    };
    // Reads the member at the time of the call, so a test can change the placeholder after the
    // model was built.
    sources_.placeholderFace = [this](const QString&) { return placeholderFace_; };
    sources_.settings = &settings_;
  }

  // A load a test left running fails here, so that its coroutine ends and frees itself.
  ~PlayerFaceCardModelTest() override {
    // Ends the coroutines while the members still exist. A load that already ended has no
    // coroutine waiting on its signal any more, so failing it as well does no harm.
    for (auto* loads : {&faceLoads_, &backgroundLoads_}) {
      for (const std::shared_ptr<PendingLoad>& pending : *loads) pending->fail();
    }
    settle();
  }

  // A QCoro task runs at once up to its first suspension, so a download is in the list as soon as
  // the source is called, and tests can check the list without settling. The texts are taken by
  // value because a coroutine outlives the call that started it; the list is a reference to a
  // fixture member and is used before the suspension.
  QCoro::Task<QByteArray> load(std::vector<std::shared_ptr<PendingLoad>>& loads, QString name,
                               QStringList alternatives) {
    // Shared between the list and the coroutine: the test needs it to end the load, and the
    // coroutine still reads it after waking.
    auto pending = std::make_shared<PendingLoad>();
    pending->name = std::move(name);
    pending->alternatives = std::move(alternatives);
    loads.push_back(pending);
    co_await qCoro(pending.get(), &PendingLoad::finished);
    // The exception is kept in the task and thrown again in whoever awaits it, which is how the
    // model learns of a failed download.
    if (pending->failed) throw std::runtime_error("not found");
    co_return pending->result;
  }

  // Lets running decodes end and their results land.
  static void settle() {
    // The first pass lets woken coroutines run and start decodes, the wait lets the pool finish
    // them, and the last pass delivers what they posted back to this thread.
    testing::processPostedEvents();
    QThreadPool::globalInstance()->waitForDone();
    testing::processPostedEvents();
  }

  // Without a picture the result is an invalid colour, which equals none of the colours used here,
  // so a missing face fails the comparison instead of crashing it.
  static QColor faceColour(const PlayerFaceCardModel& model) {
    return model.hasFaceImage() ? model.faceImage().pixelColor(0, 0) : QColor();
  }
  static QColor backgroundColour(const PlayerFaceCardModel& model) {
    return model.hasBackgroundImage() ? model.backgroundImage().pixelColor(0, 0) : QColor();
  }

  static PlayerFaceItem item(const char* cardId, const char* color = "gold") {
    PlayerFaceItem item;
    // The id is the card id with a prefix, so "20801" gives "id20801" and the two can be told
    // apart in a request.
    item.id = QStringLiteral("id") + QLatin1String(cardId);
    item.cardId = QLatin1String(cardId);
    item.color = QLatin1String(color);
    return item;
  }

  // The order of the members matters: the settings file lies in this folder, so the folder is
  // created before settings_ and removed after it.
  QTemporaryDir dir_;
  Settings settings_{dir_.path() + QStringLiteral("/settings.ini")};
  // Empty stands for a missing placeholder file.
  std::optional<QByteArray> placeholderFace_;
  // Downloads in the order they were started, so index 0 is the oldest request.
  std::vector<std::shared_ptr<PendingLoad>> faceLoads_;
  std::vector<std::shared_ptr<PendingLoad>> backgroundLoads_;
  PlayerFaceCardSources sources_;
};

TEST_F(PlayerFaceCardModelTest, CallerBytesAreDrawnWithoutADownloadAndNewBytesReplaceThem) {
  PlayerFaceCardModel model(sources_);
  model.setItem(item("20801"));
  // The bytes are there before the card appears, so there is nothing to fetch when it does.
  model.setFaceImageData(pngOf(Qt::red));
  model.appear();
  settle();
  EXPECT_TRUE(faceLoads_.empty());
  EXPECT_EQ(faceColour(model), QColor(Qt::red));

  // The card is reused with other bytes: the new picture is shown, not the old one.
  model.setFaceImageData(pngOf(Qt::blue));
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::blue));
  EXPECT_TRUE(faceLoads_.empty());
  // The PNG is encoded anew for this question, so the shared decoder has to recognise it by its
  // content.
  EXPECT_TRUE(ImageBytesDecoder::shared().memoized(pngOf(Qt::blue)))
      << "decoded once for every card that shows these bytes";
}

TEST_F(PlayerFaceCardModelTest, TheNewestDecodeWins) {
  PlayerFaceCardModel model(sources_);
  model.setItem(item("20801"));
  model.appear();
  // The red picture has 600 x 600 pixels against 8 x 8 for the blue one, so its decode is likely
  // to end last. The model has to go by the order of the calls, not by the order in which decodes
  // end.
  model.setFaceImageData(pngOf(Qt::red, 600));
  model.setFaceImageData(pngOf(Qt::blue));
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::blue));
}

TEST_F(PlayerFaceCardModelTest, AMissingFaceIsFetchedUnderItsNames) {
  PlayerFaceCardModel model(sources_);
  PlayerFaceItem card = item("20801");
  card.baseId = QStringLiteral("158023");
  model.setItem(card);
  model.appear();
  ASSERT_EQ(faceLoads_.size(), 1u);
  EXPECT_EQ(faceLoads_[0]->name, QStringLiteral("20801"));
  // The card id is asked for first; the base id and then the full id follow as alternatives.
  EXPECT_EQ(faceLoads_[0]->alternatives, (QStringList{"158023", "id20801"}));
  faceLoads_[0]->finish(pngOf(Qt::red));
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::red));

  // A failed fetch changes nothing: the face fetched before stays.
  model.setItem(item("999"));
  ASSERT_EQ(faceLoads_.size(), 2u);
  faceLoads_[1]->fail();
  settle();
  EXPECT_EQ(model.lazyFaceImageData(), pngOf(Qt::red));
}

TEST_F(PlayerFaceCardModelTest, AFaceOfAnEarlierCardIsDropped) {
  PlayerFaceCardModel model(sources_);
  model.setItem(item("1"));
  model.appear();
  model.setItem(item("2"));
  ASSERT_EQ(faceLoads_.size(), 2u);
  // The newer download ends first and the older one after it, so a model that takes whatever
  // arrives last would show red, the face of card "1".
  faceLoads_[1]->finish(pngOf(Qt::blue));
  faceLoads_[0]->finish(pngOf(Qt::red));
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::blue));
}

TEST_F(PlayerFaceCardModelTest, HiddenFacesLeaveTheLayerEmptyUntilShownAgain) {
  settings_.setValue(kHidePlayerFacesKey, true);
  PlayerFaceCardModel model(sources_);
  model.setItem(item("20801"));
  model.setFaceImageData(pngOf(Qt::red));
  model.appear();
  settle();
  EXPECT_FALSE(model.hasFaceImage());

  // Changing the setting is enough: the model listens to it and has kept the caller's bytes while
  // the face was hidden.
  settings_.setValue(kHidePlayerFacesKey, false);
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::red));

  // Hidden without caller bytes: nothing is fetched.
  settings_.setValue(kHidePlayerFacesKey, true);
  model.setFaceImageData(std::nullopt);
  settle();
  EXPECT_TRUE(faceLoads_.empty());
  EXPECT_FALSE(model.hasFaceImage());
}

TEST_F(PlayerFaceCardModelTest, ReviewModeDrawsThePlaceholderFaceAndPalette) {
  settings_.setValue(kReviewPlaceholderModeKey, true);
  // Both settings are on, to show that hiding faces does not hide the face drawn in placeholder
  // mode.
  settings_.setValue(kHidePlayerFacesKey, true);
  placeholderFace_ = pngOf(Qt::yellow);
  PlayerFaceCardModel model(sources_);
  model.setItem(item("20801", "toty"));
  model.setFaceImageData(pngOf(Qt::red));
  model.appear();
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::yellow));
  // The expected palette is asked for with an empty colour, so the "toty" of the item has no say
  // in placeholder mode.
  EXPECT_EQ(model.textColor(), textPalette(QString(), true).foreground);

  // Without a placeholder file, the caller's face.
  placeholderFace_.reset();
  // The model gets no signal when the placeholder disappears; the new item makes it look again.
  // The red bytes set earlier survive the change of item.
  model.setItem(item("5", "toty"));
  settle();
  EXPECT_EQ(faceColour(model), QColor(Qt::red));
}

TEST_F(PlayerFaceCardModelTest, BackgroundFollowsTheRarityKey) {
  PlayerFaceCardModel model(sources_);
  // The colour is normalised before it is used as a name: " Icons " is requested as "icon", and
  // "sliver" further down as "silver".
  model.setItem(item("1", " Icons "));
  model.appear();
  ASSERT_EQ(backgroundLoads_.size(), 1u);
  EXPECT_EQ(backgroundLoads_[0]->name, QStringLiteral("icon"));
  backgroundLoads_[0]->finish(pngOf(Qt::red));
  settle();
  EXPECT_EQ(backgroundColour(model), QColor(Qt::red));

  // Another colour for the same card brings its own background.
  model.setItem(item("1", "sliver"));
  ASSERT_EQ(backgroundLoads_.size(), 2u);
  EXPECT_EQ(backgroundLoads_[1]->name, QStringLiteral("silver"));
  backgroundLoads_[1]->finish(pngOf(Qt::blue));
  settle();
  EXPECT_EQ(backgroundColour(model), QColor(Qt::blue));

  // A failed load keeps the previous background; an empty colour drops it.
  model.setItem(item("1", "gold"));
  backgroundLoads_[2]->fail();
  settle();
  EXPECT_EQ(backgroundColour(model), QColor(Qt::blue));
  model.setItem(item("1", "  "));
  settle();
  // A blank colour gives no key, so the count stays at the three loads of icon, silver and gold
  // while the picture is removed.
  EXPECT_EQ(backgroundLoads_.size(), 3u);
  EXPECT_FALSE(model.hasBackgroundImage());
}

TEST_F(PlayerFaceCardModelTest, ABackgroundOfAnEarlierColourIsDropped) {
  PlayerFaceCardModel model(sources_);
  model.setItem(item("1", "gold"));
  model.appear();
  // The card id stays the same, so the model has to compare the colour to know that the first
  // download is out of date.
  model.setItem(item("1", "silver"));
  ASSERT_EQ(backgroundLoads_.size(), 2u);
  backgroundLoads_[1]->finish(pngOf(Qt::blue));
  backgroundLoads_[0]->finish(pngOf(Qt::red));
  settle();
  EXPECT_EQ(backgroundColour(model), QColor(Qt::blue));
}

TEST_F(PlayerFaceCardModelTest, RedrawsStartNoDownloads) {
  PlayerFaceCardModel model(sources_);
  model.setItem(item("1"));
  model.appear();
  // Equal to the item already set, while both downloads are still open: the model must neither
  // start them again nor count them as missing.
  model.setItem(item("1"));
  EXPECT_EQ(faceLoads_.size(), 1u);
  EXPECT_EQ(backgroundLoads_.size(), 1u);
}

TEST_F(PlayerFaceCardModelTest, BadgesFoundInTheBundleAreListed) {
  PlayerFaceCardModel model(sources_);
  PlayerFaceItem card = item("1");
  card.clubId = 241;
  card.leagueId = 53;
  card.nationId = 52;
  model.setItem(card);
  model.appear();
  QStringList ids;
  for (const QVariant& badge : model.badges()) ids << badge.toMap().value("id").toString();
  // The league is left out because its picture is not found; the remaining badges keep their
  // order, and each id joins the kind and the number.
  EXPECT_EQ(ids, (QStringList{"club-241", "nation-52"}));
}

TEST_F(PlayerFaceCardModelTest, ACardOfDetailsOnlyListsItsBadgesAndLoadsNoPicture) {
  settings_.setValue(QString(kReviewPlaceholderModeKey), true);
  PlayerFaceCardModel model(sources_);
  model.setDetailsOnly(true);
  PlayerFaceItem card = item("1");
  card.clubId = 241;
  card.nationId = 52;
  model.setItem(card);
  // The spy is attached after the first item was set, so it counts the signals from appear()
  // onwards.
  QSignalSpy badges(&model, &PlayerFaceCardModel::badgesChanged);
  model.appear();
  settle();
  EXPECT_EQ(badges.count(), 1);
  // Read through the property system by name, the way a QML view reads it.
  EXPECT_EQ(model.property("badges").toList().size(), 2);
  card.clubId = 7;
  model.setItem(card);
  model.setFaceImageData(pngOf(Qt::red));
  settle();
  // The new item accounts for the second signal; the face bytes add none.
  EXPECT_EQ(badges.count(), 2) << "a new item lists its own";
  EXPECT_TRUE(faceLoads_.empty());
  EXPECT_TRUE(backgroundLoads_.empty());
  EXPECT_FALSE(model.hasFaceImage()) << "nothing decoded";
}

TEST_F(PlayerFaceCardModelTest, TextsOfTheCard) {
  PlayerFaceCardModel model(sources_);
  PlayerFaceItem card = item("1", "rare_gold");
  card.name = QStringLiteral("Kelvan Marovi");
  card.pac = 97;
  model.setItem(card);
  EXPECT_EQ(model.ratingText(), QStringLiteral("--"));
  EXPECT_EQ(model.positionText(), QStringLiteral("--"));
  // Only pac is set, and it comes first in the list. The value after it is absent and shows as
  // dashes. The card never appears in this test, so the texts do not depend on appear().
  EXPECT_EQ(model.stats().at(0).toMap().value("value"), QStringLiteral("97"));
  EXPECT_EQ(model.stats().at(1).toMap().value("value"), QStringLiteral("--"));
  // The colour "rare_gold" leads to the same text palette as plain "gold".
  EXPECT_EQ(model.textColor(), textPalette(QStringLiteral("gold"), false).foreground);
  EXPECT_TRUE(model.faceCutout());
  // A rating out of its range is none, however large or low.
  for (const std::int64_t rating :
       {std::int64_t{-2147483648}, std::int64_t{-1}, std::int64_t{100}, std::int64_t{2147483647}}) {
    card.rating = rating;
    model.setItem(card);
    EXPECT_EQ(model.ratingText(), QStringLiteral("--")) << rating;
  }
  // The highest rating that is shown, set on the model that has just refused the others.
  card.rating = 99;
  model.setItem(card);
  EXPECT_EQ(model.ratingText(), QStringLiteral("99"));
}

TEST(PlayerFaceItemVariantTest, RoundTripsThroughAMap) {
  PlayerFaceItem item;
  item.id = QStringLiteral("id7");
  item.cardId = QStringLiteral("7");
  item.baseId = QStringLiteral("70");
  item.name = QStringLiteral("A B");
  item.color = QStringLiteral("gold");
  item.rating = 88;
  // Zero is set here while pac stays unset, so the round trip has to keep a value of zero apart
  // from an absent one.
  item.def = 0;
  item.nationId = 52;
  item.isSbc = true;
  const PlayerFaceItem back = playerFaceItemFromVariant(playerFaceItemToVariant(item));
  EXPECT_EQ(back.baseId, item.baseId);
  EXPECT_EQ(back.cardImage, std::nullopt);
  EXPECT_EQ(back.rating, 88);
  EXPECT_EQ(back.def, 0);
  EXPECT_EQ(back.pac, std::nullopt);
  EXPECT_EQ(back.nationId, 52);
  EXPECT_TRUE(back.isSbc);
  // An empty map still gives a usable item, with the colour name used for a missing colour.
  EXPECT_EQ(playerFaceItemFromVariant({}).color, QStringLiteral("unknown"));
}

}  // namespace
}  // namespace ostrel

#include "PlayerFaceCardModelTest.moc"
