/*
 * Pairs a hash for lookup with a list for the order of use; each entry keeps the iterator of its
 * list node.
 */
#include "packs/results/PackOpenCardArtworkCache.h"

#include <algorithm>

namespace ostrel {

PackOpenCardArtworkCache::PackOpenCardArtworkCache(int capacity)
    : capacity_(std::max(capacity, 1)) {}

PackOpenCardArtworkCache& PackOpenCardArtworkCache::shared() {
  static PackOpenCardArtworkCache cache;
  return cache;
}

std::optional<QImage> PackOpenCardArtworkCache::image(const QString& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  // splice relinks the node without invalidating iterators, so the stored `use` stays valid.
  uses_.splice(uses_.begin(), uses_, found->use);
  return found->image;
}

void PackOpenCardArtworkCache::insert(const QString& key, const QImage& image) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    found->image = image;
    uses_.splice(uses_.begin(), uses_, found->use);
    return;
  }
  uses_.push_front(key);
  entries_.insert(key, Entry{image, uses_.begin()});
  while (static_cast<int>(entries_.size()) > capacity_) {
    // The hash entry goes first, because its key is read from the list node that pop_back
    // destroys.
    entries_.remove(uses_.back());
    uses_.pop_back();
  }
}

}  // namespace ostrel
