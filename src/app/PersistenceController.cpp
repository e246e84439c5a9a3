/*
 * Opens the app's SQLite store and falls back to a store in memory when the file cannot be used.
 * PersistenceController makes a PersistentContainer, which runs its opener on each store
 * description and reports every result to a handler; on an error that handler swaps in the
 * in-memory description and loads again. Loading is synchronous, so the outcome is settled when
 * the constructor returns. Errors are logged, not thrown.
 */
#include "app/PersistenceController.h"

#include <sqlite3.h>

#include <QStringList>

#include "platform/Console.h"
#include "platform/Paths.h"

namespace ostrel {
namespace {

// A QVariantMap is walked in key order, so the text is stable: {NSFilePath = /d/ostrel.sqlite;
// NSSQLiteErrorDomain = 14}. An empty map gives {}.
QString describe(const QVariantMap& userInfo) {
  QStringList entries;
  for (auto it = userInfo.cbegin(); it != userInfo.cend(); ++it) {
    entries.append(it.key() + QStringLiteral(" = ") + it.value().toString());
  }
  return QLatin1Char('{') + entries.join(QStringLiteral("; ")) + QLatin1Char('}');
}

// SQLite may fail without giving a connection, and then only the code can supply the text. A
// connection's message belongs to that connection, so it is copied into the QString before the
// caller closes it.
StoreLoadError sqliteError(sqlite3* database, int code, const QString& url) {
  const char* message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
  return StoreLoadError{QStringLiteral("Error Domain=SQLite Code=%1 \"%2\"")
                            .arg(code)
                            .arg(QString::fromUtf8(message)),
                        QVariantMap{{QStringLiteral("NSSQLiteErrorDomain"), code},
                                    {QStringLiteral("NSFilePath"), url}}};
}

bool hasTimestampColumn(sqlite3* database) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, "PRAGMA table_info(Item)", -1, &statement, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  bool found = false;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    if (column && QLatin1String(column) == QLatin1String("timestamp")) found = true;
  }
  // The statement is released on the way out whatever the loop found; a failed prepare returned
  // earlier and left none to release.
  sqlite3_finalize(statement);
  return found;
}

}  // namespace

// The path is built from name_, not from the moved-from parameter, so name_ has to be initialised
// first. Directory "/d" and name "ostrel" give "/d/ostrel.sqlite". An empty opener selects
// openSqliteStore; another one can be passed in its place.
PersistentContainer::PersistentContainer(QString name, const QString& directory, StoreOpener opener)
    : name_(std::move(name)),
      descriptions_{
          StoreDescription{directory + QLatin1Char('/') + name_ + QStringLiteral(".sqlite")}},
      opener_(opener ? std::move(opener) : StoreOpener(&PersistentContainer::openSqliteStore)) {}

PersistentContainer::~PersistentContainer() {
  for (sqlite3* database : databases_) sqlite3_close_v2(database);
}

void PersistentContainer::setPersistentStoreDescriptions(
    std::vector<StoreDescription> descriptions) {
  descriptions_ = std::move(descriptions);
}

void PersistentContainer::loadPersistentStores(const LoadHandler& handler) {
  // A handler may replace the descriptions (the in-memory fallback), so walk a copy.
  const std::vector<StoreDescription> descriptions = descriptions_;
  // The handler runs once per description, with no error on success, and may call this method
  // again from inside the loop.
  for (const StoreDescription& description : descriptions) {
    sqlite3* database = nullptr;
    const std::optional<StoreLoadError> error = opener_(description, &database);
    if (!error && database) databases_.push_back(database);
    // SQLite can hand out a connection even when opening fails, and it must still be closed. Only
    // connections that opened without error enter databases_, which the destructor closes.
    if (error && database) sqlite3_close_v2(database);
    handler(description, error);
  }
}

std::optional<StoreLoadError> PersistentContainer::openSqliteStore(
    const StoreDescription& description, sqlite3** database) {
  // The in-memory store is recognised by its exact url. SQLite then makes a new, empty database
  // that vanishes when its connection closes.
  const bool inMemory = description.url == PersistenceController::inMemoryStoreUrl;
  const QByteArray path = inMemory ? QByteArray(":memory:") : description.url.toUtf8();
  int code = sqlite3_open_v2(path.constData(), database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
  if (code != SQLITE_OK) return sqliteError(*database, code, description.url);

  // The first statement reads the file header, so a damaged file fails here.
  code = sqlite3_exec(*database,
                      "CREATE TABLE IF NOT EXISTS Item (Z_PK INTEGER PRIMARY KEY, timestamp REAL)",
                      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return sqliteError(*database, code, description.url);
  // CREATE TABLE IF NOT EXISTS leaves an existing Item table as it is. A file whose Item has only
  // Z_PK and name passes that statement and is refused here.
  if (!hasTimestampColumn(*database)) {
    return StoreLoadError{
        QStringLiteral("Error Domain=SQLite Code=134100 \"The model used to open the store is "
                       "incompatible with the one used to create the store.\""),
        QVariantMap{{QStringLiteral("NSFilePath"), description.url}}};
  }
  return std::nullopt;
}

// The store is opened on the first call, inside the static's initialisation, which C++ runs once
// even if several threads arrive together.
PersistenceController& PersistenceController::shared() {
  static PersistenceController instance(false, Paths::appDataDirectory());
  return instance;
}

PersistenceController::PersistenceController(bool inMemory, const QString& directory,
                                             PersistentContainer::StoreOpener opener)
    : container_(std::make_unique<PersistentContainer>(QStringLiteral("ostrel"), directory,
                                                       std::move(opener))) {
  if (inMemory) {
    container_->setPersistentStoreDescriptions({StoreDescription{inMemoryStoreUrl}});
  }
  container_->loadPersistentStores(
      [&](const StoreDescription&, const std::optional<StoreLoadError>& error) {
        if (!error) return;
        consoleLine(QStringLiteral("PersistenceController load error: ") + error->description +
                    QStringLiteral(", ") + describe(error->userInfo));
        // The store that failed was already the in-memory one, so a second try with the same
        // description is skipped.
        if (inMemory) return;
        // Replaces the file's description for the rest of the run: what is stored from now on does
        // not outlast the process. The file on disk is not deleted.
        container_->setPersistentStoreDescriptions({StoreDescription{inMemoryStoreUrl}});
        container_->loadPersistentStores(
            [](const StoreDescription&, const std::optional<StoreLoadError>& fallbackError) {
              // There is no third choice: a second failure is logged and construction goes on with
              // no open database.
              if (!fallbackError) return;
              consoleLine(QStringLiteral("PersistenceController fallback load error: ") +
                          fallbackError->description + QStringLiteral(", ") +
                          describe(fallbackError->userInfo));
            });
      });
  container_->viewContext()->setAutomaticallyMergesChangesFromParent(true);
}

}  // namespace ostrel
