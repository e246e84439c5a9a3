/*
 * Tests how an image item follows the encoded bytes it is given while a decoder works on them, and
 * how the decoder shares and remembers results. Most tests install a decoder whose decodes stop at
 * a gate, so they can look at the item while it is pending, then open the gate and see the outcome
 * at once on the same thread. Solid pictures of different sizes let a test tell by size alone
 * which one is shown. The last test installs no decoder and so uses the shared one.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "CardTestSupport.h"
#include "cards/DecodedImageItem.h"
#include "cards/ImageBytesDecoder.h"

namespace ostrel {
namespace {

using testing::ManualEvent;

QImage filled(QSize size, QColor color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

QByteArray pngBytes(QSize size, QColor color) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  filled(size, color).save(&buffer, "PNG");
  return bytes;
}

// Outlives every decode that points to it; the counter tells whether a decode was started or an
// earlier one was reused.
struct GatedDecodes {
  ManualEvent gate;
  int started = 0;
};

// The bytes are taken by value so that the coroutine keeps them while it waits at the gate. The
// count goes up before the wait, so tests can read it while the decode is still pending.
QCoro::Task<QImage> gatedDecode(GatedDecodes* decodes, QByteArray bytes) {
  ++decodes->started;
  co_await decodes->gate.wait();
  co_return QImage::fromData(bytes);
}

// A decoder that decodes on the test thread once the test opens its gate, counting the decodes
// it starts; the items made meanwhile decode through it.
class GatedDecoder {
public:
  // The decode function captures this object, which must therefore stay where it was made.
  explicit GatedDecoder(qsizetype memoBytes = ImageBytesDecoder::kDefaultMemoBytes)
      : decoder_([this](QByteArray bytes) { return gatedDecode(&decodes_, std::move(bytes)); },
                 memoBytes) {
    // Replaces the decoder for all items, so only the newest GatedDecoder is in use.
    DecodedImageItem::decoder() = &decoder_;
  }
  // Sets null and does not bring back an earlier decoder, so after an inner one ends, the outer
  // one is no longer installed.
  ~GatedDecoder() { DecodedImageItem::decoder() = nullptr; }

  // The gate stays open afterwards: later decodes pass it without waiting.
  void open() { decodes_.gate.open(); }
  int started() const { return decodes_.started; }
  const ImageBytesDecoder& decoder() const { return decoder_; }

private:
  // Declared before the decoder, so it is built first and destroyed last, as the decoder's
  // function uses it.
  GatedDecodes decodes_;
  ImageBytesDecoder decoder_;
};

// The item's status as QML sees it: each value it announces.
std::shared_ptr<std::vector<DecodedImageItem::Status>> announcedStatuses(DecodedImageItem& item) {
  // Shared between the caller and the connection, so the list stays valid for whichever of them
  // lasts longer.
  auto seen = std::make_shared<std::vector<DecodedImageItem::Status>>();
  QObject::connect(&item, &DecodedImageItem::statusChanged, &item,
                   [seen, &item] { seen->push_back(item.status()); });
  return seen;
}

// Sizes 4 x 3 and 5 x 2 tell the two pictures apart in the checks below.
const QByteArray red = pngBytes({4, 3}, Qt::red);
const QByteArray blue = pngBytes({5, 2}, Qt::blue);

TEST(DecodedImageBytesTest, StatusFollowsTheBytes) {
  using Status = DecodedImageItem::Status;
  struct Case {
    const char* name;
    QVariant bytes;
    bool decodes;
    Status settled;
    QSize size;
  };
  const std::vector<Case> cases = {
      {"a picture", red, true, DecodedImageItem::Ready, {4, 3}},
      {"bytes that do not decode",
       QByteArray("not a picture"),
       true,
       DecodedImageItem::NoPicture,
       {0, 0}},
      {"a truncated picture", red.left(red.size() / 2), true, DecodedImageItem::NoPicture, {0, 0}},
      {"empty bytes", QByteArray(), false, DecodedImageItem::NoPicture, {0, 0}},
      {"no bytes", QVariant(), false, DecodedImageItem::NoPicture, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImageItem item;
    {
      // Lives only in this block, so its destructor has run before the next decoder is installed.
      // Starting from a shown 2 x 2 picture also makes the change to NoPicture a real one that is
      // announced.
      GatedDecoder earlier;
      earlier.open();
      item.setImageData(pngBytes({2, 2}, Qt::green));  // other bytes shown before
      ASSERT_EQ(item.status(), DecodedImageItem::Ready);
    }
    GatedDecoder decoder;
    // Connected after the first picture, so only the announcements caused by this case are
    // recorded.
    const auto seen = announcedStatuses(item);

    item.setImageData(c.bytes);
    // Empty or missing bytes settle without a decode being started.
    EXPECT_EQ(decoder.started(), c.decodes ? 1 : 0);
    if (c.decodes) {
      EXPECT_EQ(item.status(), DecodedImageItem::Decoding) << "no fallback while it decodes";
      EXPECT_TRUE(item.image().isNull()) << "the picture of the earlier bytes goes";
    }
    // Resumes the waiting decode on this thread, so the result can be checked right away without
    // running an event loop.
    decoder.open();
    EXPECT_EQ(item.status(), c.settled);
    EXPECT_EQ(item.image().size(), c.size);
    const std::vector<Status> expected =
        c.decodes ? std::vector<Status>{DecodedImageItem::Decoding, c.settled}
                  : std::vector<Status>{c.settled};
    EXPECT_EQ(*seen, expected);
  }
}

TEST(DecodedImageBytesTest, TheSameBytesAreDecodedOnceForEveryItemShowingThem) {
  GatedDecoder decoder;
  DecodedImageItem first;
  DecodedImageItem second;
  first.setImageData(red);
  // This constructor copies the data, so a match has to come from the content and not from a
  // shared buffer.
  second.setImageData(QByteArray(red.constData(), red.size()));  // equal bytes, another copy
  EXPECT_EQ(decoder.started(), 1) << "the second waits for the decode in flight";
  decoder.open();
  EXPECT_EQ(first.status(), DecodedImageItem::Ready);
  EXPECT_EQ(second.status(), DecodedImageItem::Ready);

  DecodedImageItem later;
  const auto seen = announcedStatuses(later);
  later.setImageData(red);
  EXPECT_EQ(decoder.started(), 1) << "held in the memo";
  EXPECT_EQ(*seen, std::vector{DecodedImageItem::Ready}) << "shown at once, never pending";

  first.setImageData(red);  // the same bytes set again: nothing to do
  EXPECT_EQ(decoder.started(), 1);
}

TEST(DecodedImageBytesTest, APictureOfBytesReplacedWhileDecodingIsDropped) {
  GatedDecoder decoder;
  DecodedImageItem item;
  std::vector<QSize> shown;
  QObject::connect(&item, &DecodedImageItem::imageChanged, &item,
                   [&] { shown.push_back(item.image().size()); });
  item.setImageData(red);
  item.setImageData(blue);
  // The gate resumes its waiters in the order they arrived, so red's result comes in while the
  // item already waits for blue.
  decoder.open();  // red's decode ends first
  EXPECT_EQ(item.image().size(), QSize(5, 2));
  for (const QSize size : shown) EXPECT_NE(size, QSize(4, 3)) << "red was never shown";

  item.setImageData(red);  // decoded meanwhile, so held
  item.setImageData(QVariant());
  EXPECT_EQ(item.status(), DecodedImageItem::NoPicture);

  // Starts with an empty memo and a closed gate of its own, so the next decode is pending again.
  GatedDecoder slower;
  item.setImageData(pngBytes({7, 7}, Qt::black));
  item.setImage(filled({3, 3}, Qt::white));  // a picture set directly wins over the decode
  slower.open();
  EXPECT_EQ(item.image().size(), QSize(3, 3));
  // Setting a picture directly also clears the bytes, so the item no longer claims to show them.
  EXPECT_FALSE(item.imageData().isValid());
}

TEST(DecodedImageBytesTest, AnItemGoneWhileDecodingIsLeftAlone) {
  GatedDecoder decoder;
  auto item = std::make_unique<DecodedImageItem>();
  item->setImageData(red);
  // The decode is still suspended here and must not touch the destroyed item when it resumes.
  item.reset();
  decoder.open();
  EXPECT_TRUE(decoder.decoder().memoized(red)) << "the decode still serves the next item";
}

TEST(DecodedImageBytesTest, TheMemoKeepsToItsBoundDroppingTheLeastRecent) {
  const QByteArray green = pngBytes({4, 3}, Qt::green);
  // An entry costs its decoded pixels plus its encoded bytes: 4 x 3 pixels of 4 bytes make 48, to
  // which the PNG's own size is added.
  const qsizetype oneEntry = filled({4, 3}, Qt::red).sizeInBytes() + red.size();
  // Room for two of the small pictures, not three, and never the large one.
  GatedDecoder decoder(oneEntry * 2 + oneEntry / 2);
  // Opened up front, so each setImageData below settles before it returns.
  decoder.open();
  std::vector<std::unique_ptr<DecodedImageItem>> items;
  // Green pushes out red, the oldest. The 64 x 64 picture takes 16384 bytes for its pixels alone,
  // more than the whole bound, so it is shown but not kept and does not push out green.
  for (const QByteArray& bytes : {red, blue, green, pngBytes({64, 64}, Qt::black)}) {
    items.push_back(std::make_unique<DecodedImageItem>());
    items.back()->setImageData(bytes);
    EXPECT_EQ(items.back()->status(), DecodedImageItem::Ready) << "shown though not all kept";
    EXPECT_LE(decoder.decoder().memoCost(), oneEntry * 2 + oneEntry / 2);
  }
  EXPECT_FALSE(decoder.decoder().memoized(red)) << "the least recent went";
  EXPECT_TRUE(decoder.decoder().memoized(green));
  EXPECT_FALSE(decoder.decoder().memoized(pngBytes({64, 64}, Qt::black)));

  // The count includes the decodes of the loop, so only the difference matters.
  const int before = decoder.started();
  DecodedImageItem again;
  again.setImageData(red);
  EXPECT_EQ(decoder.started(), before + 1) << "bytes that left the memo are decoded again";
}

TEST(DecodedImageBytesTest, TheSharedDecoderDecodesOnTheThreadPool) {
  DecodedImageItem item;
  item.setImageData(pngBytes({6, 1}, Qt::cyan));
  // The result comes back through this thread's event loop, so it has to run. The wait ends on any
  // settled status, and the size check then tells success from failure.
  ASSERT_TRUE(testing::waitUntil([&] { return item.status() != DecodedImageItem::Decoding; }));
  EXPECT_EQ(item.image().size(), QSize(6, 1));
}

}  // namespace
}  // namespace ostrel
