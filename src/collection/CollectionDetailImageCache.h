#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

// The face images the collection detail screen attached to its cards, per group (card key ->
// image bytes), for at most three groups. A store beyond three removes the group stored longest
// ago, never the one just stored. Main thread.
class CollectionDetailImageCache {
public:
  static constexpr int maxGroups = 3;

  static CollectionDetailImageCache& shared();

  void store(const QString& groupName, QHash<QString, QByteArray> images);
  std::optional<QHash<QString, QByteArray>> images(const QString& groupName) const;
  // Held groups, stored longest ago first.
  QStringList groupNames() const;

private:
  std::vector<std::pair<QString, QHash<QString, QByteArray>>> groups_;
};

}  // namespace ostrel
