#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace ostrel {

// Where a store lives. The URL "/dev/null" names an in-memory store.
struct StoreDescription {
  QString url;
};

struct StoreLoadError {
  QString description;
  QVariantMap userInfo;
};

// The main-thread context of the container. Nothing reads or writes through it; it exists so that
// the root view receives one.
class ManagedObjectContext : public QObject {
  Q_OBJECT
  Q_PROPERTY(
      bool automaticallyMergesChangesFromParent READ automaticallyMergesChangesFromParent CONSTANT)

public:
  using QObject::QObject;
  bool automaticallyMergesChangesFromParent() const { return automaticallyMerges_; }
  void setAutomaticallyMergesChangesFromParent(bool merges) { automaticallyMerges_ = merges; }

private:
  bool automaticallyMerges_ = false;
};

// A persistent container on SQLite: a named store with the one template entity `Item`
// (an optional `timestamp` date). Main thread only.
class PersistentContainer {
public:
  using StoreOpener =
      std::function<std::optional<StoreLoadError>(const StoreDescription&, sqlite3** database)>;
  using LoadHandler =
      std::function<void(const StoreDescription&, const std::optional<StoreLoadError>&)>;

  // `directory` holds the store file "<name>.sqlite". `opener` replaces the SQLite opener (tests).
  PersistentContainer(QString name, const QString& directory, StoreOpener opener = {});
  ~PersistentContainer();
  PersistentContainer(const PersistentContainer&) = delete;
  PersistentContainer& operator=(const PersistentContainer&) = delete;

  const QString& name() const { return name_; }
  const std::vector<StoreDescription>& persistentStoreDescriptions() const { return descriptions_; }
  void setPersistentStoreDescriptions(std::vector<StoreDescription> descriptions);

  // Loads every described store, calling `handler` once for each before returning.
  void loadPersistentStores(const LoadHandler& handler);

  bool hasLoadedStore() const { return !databases_.empty(); }
  ManagedObjectContext* viewContext() { return &viewContext_; }

  // Opens a SQLite store and checks it carries the `Item` entity, creating it in a new store.
  static std::optional<StoreLoadError> openSqliteStore(const StoreDescription& description,
                                                       sqlite3** database);

private:
  QString name_;
  std::vector<StoreDescription> descriptions_;
  StoreOpener opener_;
  std::vector<sqlite3*> databases_;
  ManagedObjectContext viewContext_;
};

// The app's persistent container. Created once at launch; a store that cannot be loaded falls
// back to an in-memory one, and a failed fallback leaves a container without a store. Neither
// stops the app.
class PersistenceController {
public:
  static inline const QString inMemoryStoreUrl = QStringLiteral("/dev/null");

  // The process-wide instance, on the store in the app data directory.
  static PersistenceController& shared();

  explicit PersistenceController(bool inMemory, const QString& directory,
                                 PersistentContainer::StoreOpener opener = {});

  PersistentContainer& container() { return *container_; }

private:
  std::unique_ptr<PersistentContainer> container_;
};

}  // namespace ostrel
