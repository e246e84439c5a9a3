#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "collection/CollectionCacheFiles.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"

namespace ostrel {

class Clock;
class CollectionGroupsCache;
class RandomSource;
class Settings;

// One tile of the groups grid. `id` is new each time the group is built from a cache entry.
struct CollectionGroup {
  QUuid id;
  QString name;
  std::int64_t owned = 0;
  std::int64_t total = 0;

  bool operator==(const CollectionGroup&) const = default;
};

// The shared model behind the groups grid: the collection groups of the signed-in user with
// their owned and total counts, a loading flag and the last load's error. Every list it shows is
// a payload of the groups cache (its memory copy, its file or a rebuild); it computes nothing.
//
// Main thread. It shows only the current user's groups: when "current_username" names another
// user it drops what it shows and starts over, and a load or background refresh that finishes
// after that, or after a newer load started, publishes nothing.
class CollectionGroupsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app shares one groups model")
  // {id, name, owned, total} per group, in the payload's order.
  Q_PROPERTY(QVariantList groups READ groupsVariant NOTIFY groupsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
  Q_PROPERTY(QString dataSourceLabel READ dataSourceLabel NOTIFY dataSourceLabelChanged)
  Q_PROPERTY(qint64 playersCount READ playersCount NOTIFY countsChanged)
  Q_PROPERTY(qint64 collectionCount READ collectionCount NOTIFY countsChanged)

public:
  // Null pointers and empty functions take the app's shared instances.
  struct Environment {
    CollectionGroupsCache* cache = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    // Whether the game client holds a session token.
    std::function<bool()> hasSessionToken;
    // "players_full_config_version", or none.
    std::function<std::optional<std::int64_t>()> storedPlayersConfigVersion;
  };

  static constexpr double kRefreshAgeSeconds = 300;

  explicit CollectionGroupsViewModel(Environment environment, QObject* parent = nullptr);
  ~CollectionGroupsViewModel() override;

  // The app's model, made on first use.
  static CollectionGroupsViewModel& shared();

  const std::vector<CollectionGroup>& groups() const { return groups_; }
  QVariantList groupsVariant() const;
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasError() const { return errorMessage_.has_value(); }
  const QString& dataSourceLabel() const { return dataSourceLabel_; }
  qint64 playersCount() const { return playersCount_; }
  qint64 collectionCount() const { return collectionCount_; }
  bool hasStartedCollectionsLoad() const { return hasStartedCollectionsLoad_; }

  // Loads the groups: the cached payload while it is fresh enough to show, else a rebuild
  // (forced when asked). Failures end in `errorMessage`; never throws.
  QCoro::Task<void> load(bool forceRefresh);
  // The same, started for QML.
  Q_INVOKABLE void startLoad(bool forceRefresh);
  // Shows the groups cache as it is now (nothing while it is stale or unreadable). The memory
  // copy shows at once; a file is read off the main thread and shown when read.
  Q_INVOKABLE void applyCachedGroups();
  // Compares the shown groups' user with "current_username" and drops them when it changed.
  void checkUser();

  // Completes when the background refresh and the file read started by the calls above are
  // done (tests).
  QCoro::Task<void> waitForBackgroundWork();

Q_SIGNALS:
  void groupsChanged();
  void isLoadingChanged();
  void errorMessageChanged();
  void dataSourceLabelChanged();
  void countsChanged();

private:
  enum class Publish { withLoading, keepLoading };

  void publish(const CollectionGroupsCachePayload& payload, QLatin1StringView label, Publish mode);
  void setLoading(bool loading);
  void setErrorMessage(std::optional<QString> message);
  void setDataSourceLabel(QString label);
  void dropGroups();
  bool disagreesWithStoredVersion(const std::optional<std::int64_t>& configVersion) const;
  // No newer load started, and the payload's file is the current user's.
  bool isCurrent(std::uint64_t load, const QString& payloadFile) const;
  QCoro::Task<void> refreshIfStale(CollectionGroupsCachePayload payload, std::uint64_t load);

  Environment env_;
  std::vector<CollectionGroup> groups_;
  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  QString dataSourceLabel_;
  qint64 playersCount_ = 0;
  qint64 collectionCount_ = 0;
  bool hasStartedCollectionsLoad_ = false;
  // The groups file of the user the shown state belongs to, and the count of loads started.
  QString userFile_;
  std::uint64_t loads_ = 0;
  ScreenLife life_;  // last: its tasks end before the rest goes
};

}  // namespace ostrel
