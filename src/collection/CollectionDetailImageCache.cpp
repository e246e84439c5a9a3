/*
 * Keeps a short list of groups with their face images, the oldest store first; store() replaces or
 * evicts by erasing from that list, while images() and groupNames() read it without changing the
 * order.
 */
#include "collection/CollectionDetailImageCache.h"

#include <algorithm>

namespace ostrel {

CollectionDetailImageCache& CollectionDetailImageCache::shared() {
  static CollectionDetailImageCache* cache = new CollectionDetailImageCache();
  return *cache;
}

void CollectionDetailImageCache::store(const QString& groupName,
                                       QHash<QString, QByteArray> images) {
  const auto held = std::find_if(groups_.begin(), groups_.end(),
                                 [&](const auto& group) { return group.first == groupName; });
  // Erasing before appending moves a group stored again to the back: with A, B, C held, storing A
  // gives B, C, A, and storing D then pushes out B.
  if (held != groups_.end()) groups_.erase(held);
  groups_.emplace_back(groupName, std::move(images));
  if (groups_.size() > static_cast<std::size_t>(maxGroups)) groups_.erase(groups_.begin());
}

std::optional<QHash<QString, QByteArray>> CollectionDetailImageCache::images(
    const QString& groupName) const {
  for (const auto& [name, images] : groups_) {
    if (name == groupName) return images;
  }
  return std::nullopt;
}

QStringList CollectionDetailImageCache::groupNames() const {
  QStringList names;
  for (const auto& group : groups_) names.append(group.first);
  return names;
}

}  // namespace ostrel
