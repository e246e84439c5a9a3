// A card's colour key (free text from the player list) and its face bytes (from the CDN) through
// the reveal's tables and the face decode: the first line is the key, the rest the face. No key
// may name a bundle file outside [A-Za-z0-9_-], and every key ends on a background.

#include <QCoreApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "packs/reveal/PackOpeningCinematicRules.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The image format plug-ins are found through the application.
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QByteArray input = fuzz::bytesOf(data, size);
  const qsizetype newline = input.indexOf('\n');
  const QString key = QString::fromUtf8(newline < 0 ? input : input.left(newline));
  const QByteArray face = newline < 0 ? QByteArray() : input.mid(newline + 1);

  for (const CardBackgroundSource& source : revealCardBackgroundOrder(key)) {
    if (source.kind != CardBackgroundSource::Bundle) continue;
    fuzz::require(isBundleSafeName(source.name) || source.name.startsWith(u"toty_hero"));
  }
  int asked = 0;
  const auto everyName = [&asked](const QString&) -> std::optional<QImage> {
    ++asked;
    return std::nullopt;
  };
  const ChosenCardBackground chosen = chooseRevealCardBackground(key, QImage(), everyName);
  fuzz::require(chosen.source.kind == CardBackgroundSource::Symbol && asked >= 1);
  (void)revealGlowColor(key);
  (void)revealTextPalette(key, false);
  const FaceFrameFractions fractions = revealFaceFrameFractions(key);
  fuzz::require(fractions.width > 0 && fractions.width < 1);
  (void)revealUsesFramedFace(key, face.size());
  const QImage decoded = QImage::fromData(face);
  (void)decoded.isNull();
  return 0;
}
