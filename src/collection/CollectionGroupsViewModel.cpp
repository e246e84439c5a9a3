/*
 * Feeds the groups grid from the groups cache. A load shows the cached payload when it can and
 * lets a background task decide whether a rebuild should replace it; without a usable payload it
 * waits for the rebuild. New groups reach the screen only through publish, which first drops
 * another user's state. After a wait the code reads the shared life flag before it touches a
 * member, then compares the user's file, and loads also their number, so outdated results end
 * there.
 */
#include "collection/CollectionGroupsViewModel.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "collection/CollectionGroupsCache.h"
#include "collection/CollectionKeys.h"
#include "net/GRPCLoginService.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

// A random (version 4) UUID from the injected source.
QUuid randomUuid(RandomSource& random) {
  QByteArray bytes = random.bytes(16);
  // Byte 6 keeps its low four bits under the version 4 (0xAB becomes 0x4B); byte 8 keeps its low
  // six under the variant bits 10 (0xFF becomes 0xBF).
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  return QUuid::fromRfc4122(bytes);
}

}  // namespace

CollectionGroupsViewModel::CollectionGroupsViewModel(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {
  if (!env_.cache) env_.cache = &CollectionGroupsCache::shared();
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.clock) env_.clock = &Clock::shared();
  if (!env_.random) env_.random = &systemRandom();
  if (!env_.hasSessionToken) {
    env_.hasSessionToken = [] { return GRPCLoginService::shared().sessionToken().has_value(); };
  }
  if (!env_.storedPlayersConfigVersion) {
    Settings* settings = env_.settings;
    env_.storedPlayersConfigVersion = [settings] {
      return settings->integerValue(QString(PlayersKeys::configVersion));
    };
  }
  // Must be set before the publish below: its checkUser compares with this path, and an empty one
  // would pass for a change of user.
  userFile_ = env_.cache->cacheURL();
  // The settings tell of a change on the writing thread; the check runs here.
  connect(
      env_.settings, &Settings::valueChanged, this,
      [this](const QString& key) {
        if (key == PlayersKeys::currentUsername) checkUser();
      },
      Qt::QueuedConnection);
  // Shows a copy at once but leaves hasStartedCollectionsLoad_ false, so the first load still runs
  // in full, with its age check.
  if (const std::optional<CollectionGroupsCachePayload> copy = env_.cache->memoryCopy()) {
    publish(*copy, CollectionKeys::sourceCache, Publish::withLoading);
  }
}

CollectionGroupsViewModel::~CollectionGroupsViewModel() {
  life_.end();
}

CollectionGroupsViewModel& CollectionGroupsViewModel::shared() {
  // Never deleted, so the reference stays valid until the process ends.
  static CollectionGroupsViewModel* model = new CollectionGroupsViewModel(Environment{});
  return *model;
}

QVariantList CollectionGroupsViewModel::groupsVariant() const {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(groups_.size()));
  for (const CollectionGroup& group : groups_) {
    list.append(QVariantMap{{QStringLiteral("id"), group.id.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("name"), group.name},
                            {QStringLiteral("owned"), qint64(group.owned)},
                            {QStringLiteral("total"), qint64(group.total)}});
  }
  return list;
}

bool CollectionGroupsViewModel::disagreesWithStoredVersion(
    const std::optional<std::int64_t>& configVersion) const {
  // Without a stored version nothing disagrees. With 7 stored, a payload of version 6 disagrees,
  // and so does one that has no version.
  const std::optional<std::int64_t> stored = env_.storedPlayersConfigVersion();
  return stored && configVersion != stored;
}

bool CollectionGroupsViewModel::isCurrent(std::uint64_t load, const QString& payloadFile) const {
  return loads_ == load && env_.cache->cacheURL() == payloadFile;
}

QCoro::Task<void> CollectionGroupsViewModel::load(bool forceRefresh) {
  // Comes first because a change of user resets hasStartedCollectionsLoad_; otherwise the early
  // return below could skip the new user's first load.
  checkUser();
  // Repeated unforced calls end here, also while the first load still runs without a memory copy;
  // going on would raise loads_ and void that load. A stale cache or a changed player version lets
  // the call through.
  if (!forceRefresh && hasStartedCollectionsLoad_ && !env_.cache->isStale()) {
    const std::optional<CollectionGroupsCachePayload> copy = env_.cache->memoryCopy();
    if (!copy || !disagreesWithStoredVersion(copy->configVersion)) co_return;
  }
  hasStartedCollectionsLoad_ = true;
  // Groups already on screen stay there during a reload, without the loading flag.
  if (groups_.empty()) setLoading(true);
  setErrorMessage(std::nullopt);
  // The newest load wins: one that finishes after a newer one started, or with another user's
  // groups, publishes nothing.
  const std::uint64_t load = ++loads_;
  const QString cacheFile = env_.cache->cacheURL();
  // The coroutine holds its own share of the flag, so it can still read it after the model is
  // gone.
  const std::shared_ptr<bool> alive = life_.flag();

  const std::optional<CollectionGroupsCachePayload> cached =
      co_await env_.cache->readCachedPayload();
  if (!*alive || !isCurrent(load, cacheFile)) co_return;
  // Staleness is asked again after the wait, since a clear may have come during the read.
  if (cached && !forceRefresh && !env_.cache->isStale() &&
      !disagreesWithStoredVersion(cached->configVersion)) {
    publish(*cached, CollectionKeys::sourceCache, Publish::withLoading);
    CollectionGroupsCachePayload shown = *cached;
    life_.spawn(
        [this, shown, load](std::stop_token) -> TaskBody { co_await refreshIfStale(shown, load); });
    co_return;
  }

  std::optional<CollectionGroupsRebuild> rebuilt;
  std::optional<QString> failure;
  // The error is only noted here and shown after the check below, so a failed load that is no
  // longer current cannot put its message over newer state.
  try {
    rebuilt = co_await env_.cache->rebuild(forceRefresh);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  // The rebuild may itself make the signed-in name the current user: its payload belongs to the
  // user it was made for.
  if (!*alive || !isCurrent(load, rebuilt ? rebuilt->file : cacheFile)) co_return;
  if (!rebuilt) {
    // The error screen has no refresh of its own: the next showing tries again.
    hasStartedCollectionsLoad_ = false;
    setErrorMessage(QString(CollectionKeys::failedToLoadCollections) + failure.value_or(QString()));
    setLoading(false);
    setDataSourceLabel(QString());
    co_return;
  }
  publish(rebuilt->payload,
          forceRefresh ? CollectionKeys::sourceServer : CollectionKeys::sourceLocal,
          Publish::withLoading);
}

void CollectionGroupsViewModel::startLoad(bool forceRefresh) {
  life_.spawn([this, forceRefresh](std::stop_token) -> TaskBody { co_await load(forceRefresh); });
}

QCoro::Task<void> CollectionGroupsViewModel::refreshIfStale(CollectionGroupsCachePayload payload,
                                                            std::uint64_t load) {
  // Seconds, to match the payload's timestamp. With now at 1000, a timestamp of 700 is exactly 300
  // old and still passes, while 699.5 forces a rebuild; a timestamp ahead of the clock gives a
  // negative age and passes.
  const double now = static_cast<double>(env_.clock->now().toMSecsSinceEpoch()) / 1000.0;
  const bool tooOld = now - payload.timestamp > kRefreshAgeSeconds;
  // all_of is true for an empty list, hence the separate test for groups. Zero owned cards
  // everywhere is doubted only when there is a session to ask with.
  const bool ownsNothing =
      !payload.groups.empty() &&
      std::all_of(payload.groups.begin(), payload.groups.end(),
                  [](const CollectionGroupEntry& group) { return group.owned == 0; }) &&
      env_.hasSessionToken();
  const bool force = tooOld || ownsNothing || disagreesWithStoredVersion(payload.configVersion);
  // A payload of a last run's owned ids counts other cards than the group pages, which read the
  // server: the rebuild asks the server for them, with the player list as it is.
  const bool idsUnconfirmed = env_.hasSessionToken() && !env_.cache->ownedIdsConfirmed();
  if (!force && !idsUnconfirmed) co_return;
  const std::shared_ptr<bool> alive = life_.flag();
  std::optional<CollectionGroupsRebuild> rebuilt;
  try {
    // A failure leaves rebuilt empty, so the cached groups stay on screen and no error shows.
    rebuilt = co_await env_.cache->rebuild(force);
  } catch (const std::exception&) {
  }
  if (!*alive || !rebuilt || !isCurrent(load, rebuilt->file)) co_return;
  publish(rebuilt->payload, CollectionKeys::sourceServer, Publish::keepLoading);
}

// Takes no load number: a load already running stays current and may publish over what this shows.
// The file read therefore checks only the life flag and the user.
void CollectionGroupsViewModel::applyCachedGroups() {
  checkUser();
  if (env_.cache->isStale()) return;
  if (const std::optional<CollectionGroupsCachePayload> copy = env_.cache->memoryCopy()) {
    publish(*copy, CollectionKeys::sourceCache, Publish::withLoading);
    return;
  }
  const QString cacheFile = env_.cache->cacheURL();
  const std::shared_ptr<bool> alive = life_.flag();
  life_.spawn([this, cacheFile, alive](std::stop_token) -> TaskBody {
    const std::optional<CollectionGroupsCachePayload> payload =
        co_await env_.cache->readCachedPayload();
    if (!payload || !*alive || env_.cache->cacheURL() != cacheFile) co_return;
    publish(*payload, CollectionKeys::sourceCache, Publish::withLoading);
  });
}

void CollectionGroupsViewModel::checkUser() {
  const QString current = env_.cache->cacheURL();
  if (current == userFile_) return;
  // Stored before the drop, whose signals may lead back here; the nested call then finds no
  // change.
  userFile_ = current;
  dropGroups();
}

// Returns to the state of a new model, loading flag included. loads_ stays as it is: isCurrent
// turns a running load away by its user's file.
void CollectionGroupsViewModel::dropGroups() {
  hasStartedCollectionsLoad_ = false;
  if (!groups_.empty()) {
    groups_.clear();
    Q_EMIT groupsChanged();
  }
  setLoading(true);
  setErrorMessage(std::nullopt);
  setDataSourceLabel(QString());
  if (playersCount_ != 0 || collectionCount_ != 0) {
    playersCount_ = 0;
    collectionCount_ = 0;
    Q_EMIT countsChanged();
  }
}

void CollectionGroupsViewModel::publish(const CollectionGroupsCachePayload& payload,
                                        QLatin1StringView label, Publish mode) {
  // A change of user not yet seen drops the old state before the new groups show.
  checkUser();
  std::vector<CollectionGroup> groups;
  groups.reserve(payload.groups.size());
  for (const CollectionGroupEntry& entry : payload.groups) {
    groups.push_back({randomUuid(*env_.random), entry.name, entry.owned, entry.total});
  }
  groups_ = std::move(groups);
  // Sent even when names and counts are the same, because the ids are new with each publish.
  Q_EMIT groupsChanged();
  // Groups that did load are what the screen shows, not an earlier failure.
  setErrorMessage(std::nullopt);
  if (mode == Publish::withLoading) setLoading(false);
  setDataSourceLabel(QString(label));
  // Both counts are assigned before their one shared signal, so a listener never sees a new count
  // beside an old one.
  if (playersCount_ != payload.playersCount || collectionCount_ != payload.collectionCount) {
    playersCount_ = payload.playersCount;
    collectionCount_ = payload.collectionCount;
    Q_EMIT countsChanged();
  }
}

void CollectionGroupsViewModel::setLoading(bool loading) {
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  Q_EMIT isLoadingChanged();
}

// The signal also serves hasError, which asks whether a message is held: an empty text still
// counts as an error.
void CollectionGroupsViewModel::setErrorMessage(std::optional<QString> message) {
  if (errorMessage_ == message) return;
  errorMessage_ = std::move(message);
  Q_EMIT errorMessageChanged();
}

void CollectionGroupsViewModel::setDataSourceLabel(QString label) {
  if (dataSourceLabel_ == label) return;
  dataSourceLabel_ = std::move(label);
  Q_EMIT dataSourceLabelChanged();
}

QCoro::Task<void> CollectionGroupsViewModel::waitForBackgroundWork() {
  co_await life_.settled();
}

}  // namespace ostrel
