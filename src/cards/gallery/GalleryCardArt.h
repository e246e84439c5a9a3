#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel {

// Stand-in card art for the card gallery, which runs without the image CDN: rarity
// backgrounds painted in each colour's tones, faces and badges from the app bundle.
QByteArray galleryRarityBackground(const QString& rarityKey);

// Points the shared face card sources at the gallery art and the bundle at `resourcesDirectory`
// (faces: the bundle's outline portraits, small enough to be cut-outs; card ids starting with
// "art" get the large placeholder card picture, which is full art). For the gallery and its
// tests only.
void installGalleryCardSources(const QString& resourcesDirectory);

}  // namespace ostrel
