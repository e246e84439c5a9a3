#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <list>
#include <optional>

namespace ostrel {

// Decoded card pictures of the light artwork, by the key whose bytes produced them; at most
// `capacity` entries, the least recently used going first. One process-wide instance; confined
// to the main thread.
class PackOpenCardArtworkCache {
public:
  static constexpr int kCapacity = 220;

  explicit PackOpenCardArtworkCache(int capacity = kCapacity);

  static PackOpenCardArtworkCache& shared();

  // The picture under `key`, which becomes the most recently used.
  std::optional<QImage> image(const QString& key);
  bool contains(const QString& key) const { return entries_.contains(key); }
  void insert(const QString& key, const QImage& image);
  int count() const { return static_cast<int>(entries_.size()); }

private:
  struct Entry {
    QImage image;
    std::list<QString>::iterator use;
  };

  int capacity_;
  std::list<QString> uses_;  // most recent first
  QHash<QString, Entry> entries_;
};

}  // namespace ostrel
