#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QThread>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "testing/TestCertificateAuthority.h"

namespace ostrel::testing {

class TestImageCdn;

// The image CDN of the local servers: generated art for every card of a player list, at the
// paths the app's card image loader asks for, under each name it tries:
// "/playerfaces/<name>.png" for the card and its alternative face names,
// "/players/<name>.png" and "/players/<name>_small.png" for the card, and
// "/rarityimages/<key>.png" for the card's colour and for its collection group (and for
// "world_tour", the group tiles' fallback). The face and the card show the card's rating
// in a colour of its own; a rarity background is gold, silver or bronze for those keys, else in
// a colour of its key. Any other path gets 404. A picture is drawn on its first request and kept
// (the full and the small card image of a card are one picture).
//
// HTTPS on 127.0.0.1 with the given certificate, served from a thread of its own (the program's
// main thread runs no event loop). A list that does not decode serves no art, with one console
// line.
class CardArtCdn {
public:
  CardArtCdn(const TestCertificateAuthority::Identity& identity, const QByteArray& playersDocument);
  ~CardArtCdn();
  CardArtCdn(const CardArtCdn&) = delete;
  CardArtCdn& operator=(const CardArtCdn&) = delete;

  // "https://localhost:<port>", without a trailing "/".
  QString baseUrl() const;
  int paintedPathCount() const { return static_cast<int>(art_.size()); }

  // The PNG served at `path` (without a query); no value for a path of no card. Any thread.
  std::optional<QByteArray> picture(const QString& path) const;

private:
  enum class Kind { Face, Card, Rarity };
  struct Art {
    Kind kind;
    std::uint32_t seed;  // of the card
    std::optional<std::int64_t> rating;
    QString rarityKey;

    bool operator==(const Art&) const = default;
  };
  friend size_t qHash(const Art& art, size_t seed) {
    return qHashMulti(seed, static_cast<int>(art.kind), art.seed, art.rating.value_or(-1),
                      art.rarityKey);
  }

  void index(const QByteArray& playersDocument);
  void stop();
  void add(const QString& path, const Art& art);

  QHash<QString, Art> art_;  // written only before the thread starts
  mutable std::mutex mutex_;
  mutable QHash<Art, QByteArray> drawn_;
  QThread thread_;
  std::unique_ptr<TestImageCdn> cdn_;  // made, used and destroyed on thread_
  quint16 port_ = 0;
};

}  // namespace ostrel::testing
