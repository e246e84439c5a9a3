/*
 * Checks the image downsampler on pictures drawn in memory, encoded to PNG or JPEG bytes and
 * handed to makeDownsampledImage. The result is judged by its size and a few pixels, so no picture
 * files are needed. For the orientation check, an EXIF segment is spliced by hand into an encoded
 * JPEG.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "cards/ImageDownsampling.h"

namespace ostrel {
namespace {

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Red on the left and blue on the right, so that a turn shows in where the colours end up.
QImage halves(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  }
  return image;
}

// A JPEG whose EXIF orientation says "turn 90 degrees clockwise to show".
QByteArray jpegTurnedClockwise(const QImage& stored) {
  QByteArray jpeg = encoded(stored, "JPG");
  const QByteArray tiff = QByteArray::fromHex(
      "4d4d002a00000008"          // big-endian TIFF header, first IFD at 8
      "0001"                      // one entry
      "011200030000000100060000"  // Orientation (SHORT) = 6
      "00000000");
  // The explicit size keeps both zero bytes, which a plain C string would lose.
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, written high byte
  // first.
  const int length = static_cast<int>(payload.size()) + 2;
  QByteArray segment = QByteArray::fromHex("ffe1");
  segment.append(static_cast<char>(length >> 8));
  segment.append(static_cast<char>(length & 0xff));
  segment.append(payload);
  jpeg.insert(2, segment);  // right after the start-of-image marker
  return jpeg;
}

TEST(ImageDownsamplingTest, TheLongerSideIsAtMostNineHundredPixels) {
  struct Case {
    QSize stored;
    const char* format;
    QSize decoded;
  };
  // 3000x1500 shrinks by 900/3000 = 0.3 to 900x450; a picture already within the limit is not
  // enlarged.
  const std::vector<Case> cases = {
      {QSize(3000, 1500), "PNG", QSize(900, 450)},
      {QSize(1000, 3000), "JPG", QSize(300, 900)},
      {QSize(600, 400), "PNG", QSize(600, 400)},
      {QSize(900, 900), "JPG", QSize(900, 900)},
  };
  for (const Case& c : cases) {
    QImage image(c.stored, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const auto decoded = makeDownsampledImage(encoded(image, c.format));
    ASSERT_TRUE(decoded) << c.format;
    EXPECT_EQ(decoded->size(), c.decoded) << c.stored.width() << "x" << c.stored.height();
  }
}

TEST(ImageDownsamplingTest, ASidewaysPictureComesBackUpright) {
  const auto decoded = makeDownsampledImage(jpegTurnedClockwise(halves(40, 20)));
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), QSize(20, 40));
  // The stored left half (red) is on top once turned.
  EXPECT_GT(qRed(decoded->pixel(10, 5)), 200);
  // JPEG is lossy, hence limits instead of exact colours, at points well away from the edge
  // between the halves.
  EXPECT_LT(qBlue(decoded->pixel(10, 5)), 60);
  EXPECT_GT(qBlue(decoded->pixel(10, 35)), 200);
}

TEST(ImageDownsamplingTest, BytesThatAreNoImageGiveNothing) {
  EXPECT_FALSE(makeDownsampledImage(QByteArray()));
  EXPECT_FALSE(makeDownsampledImage("definitely not a picture"));
  EXPECT_FALSE(makeDownsampledImage(QByteArray(64, '\0')));
}

}  // namespace
}  // namespace ostrel
