/*
 * Keeps a decoded player list in a SQLite file. Each operation asks for the path, opens its own
 * connection, lets the schema be checked or created, and closes the connection when it returns.
 * Reading turns rows into records through a reader that remembers a bad column, and gives up at
 * the first such row. Writing travels as a job through one serial queue and swaps the whole
 * content inside a transaction. The table definition, column list, row reader, binder and upsert
 * must agree on the columns, so a change to one needs a change to the others.
 */
#include "players/PlayersObjectStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace ostrel {

// Defined here so that the header needs only a forward declaration and does not pull in the queue
// class.
struct PlayersObjectStore::WriteQueue {
  SerialQueue queue{PlayersKeys::objectStoreWriteQueue};
};

namespace {

// sqlite3_close_v2 tolerates statements that are still open: the connection then lingers until the
// last one is finalized.
struct ConnectionCloser {
  void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The last statement stamps the version that `ensureSchema` compares with
// `PlayersObjectStore::schemaVersion`, so the two numbers must change together. `id` is the
// conflict target of both upserts, which relies on it being the primary key.
constexpr const char* kSchema = R"sql(
CREATE TABLE PlayerRecordObject (
  id TEXT PRIMARY KEY NOT NULL DEFAULT '',
  color TEXT, cardImage TEXT, baseId TEXT, date INTEGER, name TEXT, rating INTEGER,
  position TEXT, pac INTEGER, sho INTEGER, pas INTEGER, dri INTEGER, def INTEGER, phy INTEGER,
  clubId INTEGER, leagueId INTEGER, nationId INTEGER, altPositions TEXT, specialChem TEXT,
  isSbc INTEGER, sbcOnly INTEGER
);
CREATE TABLE PlayerMetaObject (
  id TEXT PRIMARY KEY NOT NULL DEFAULT 'meta',
  configVersion INTEGER
);
PRAGMA user_version = 3;
)sql";

// Column order of the record table, shared by the reader and the writer.
constexpr const char* kRecordColumns =
    "id, color, cardImage, baseId, date, name, rating, position, pac, sho, pas, dri, def, phy, "
    "clubId, leagueId, nationId, altPositions, specialChem, isSbc, sbcOnly";

// A statement that names the record table's columns between `before` and `after`.
std::string withRecordColumns(std::string_view before, std::string_view after) {
  const std::string_view columns = kRecordColumns;
  std::string sql;
  sql.reserve(before.size() + columns.size() + after.size());
  sql.append(before).append(columns).append(after);
  return sql;
}

// sqlite3_exec runs a whole semicolon-separated script and stops at the first failure;
// `ensureSchema` depends on this to run `kSchema` in one call.
bool execute(sqlite3* connection, const char* sql) {
  return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A null result means the SQL did not compile, for example because a table is absent, so callers
// test it before stepping.
Statement prepare(sqlite3* connection, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

// Reads the first column of the first row. A failed statement, no row and a value that is not an
// integer all give nothing, so a caller cannot tell them apart.
std::optional<std::int64_t> singleInteger(sqlite3* connection, const char* sql) {
  Statement statement = prepare(connection, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_type(statement.get(), 0) != SQLITE_INTEGER) return std::nullopt;
  return sqlite3_column_int64(statement.get(), 0);
}

// A new file gets the schema; a file of another schema version, or a foreign database, is
// left alone and counts as no store.
bool ensureSchema(sqlite3* connection) {
  // SQLite opens a file without looking at its content, so this first query is where a file of
  // another format shows up.
  const std::optional<std::int64_t> version = singleInteger(connection, "PRAGMA user_version");
  if (!version) return false;  // not a database at all
  if (*version == PlayersObjectStore::schemaVersion) return true;
  // SQLite reports 0 for a database whose version was never set, so only 0 can mean a new file. A
  // version such as 2 or 4 is refused here.
  if (*version != 0) return false;
  if (!execute(connection, "BEGIN IMMEDIATE")) return false;
  // Another connection may have made the schema meanwhile.
  const std::optional<std::int64_t> again = singleInteger(connection, "PRAGMA user_version");
  // A database made by another program may also report version 0. Counting its tables and indexes
  // tells it from an empty file: with 0 and no entries the schema is created, with 0 and one entry
  // the file is refused.
  const std::optional<std::int64_t> tables =
      singleInteger(connection, "SELECT count(*) FROM sqlite_master");
  bool ok = false;
  if (again == PlayersObjectStore::schemaVersion) {
    ok = true;
  } else if (again == 0 && tables == 0) {
    // Table creation and the version stamp are both transactional in SQLite, so other connections
    // see either an empty file or the complete schema.
    ok = execute(connection, kSchema);
  }
  if (!execute(connection, ok ? "COMMIT" : "ROLLBACK")) {
    // A COMMIT that fails can leave the transaction open; this ends it.
    execute(connection, "ROLLBACK");
    return false;
  }
  return ok;
}

// Gives a ready connection or null. The file is created when absent, so even a read of a missing
// store leaves an empty database with the schema behind.
Connection openPlayersObjectStore(const std::optional<QString>& path) {
  if (!path) return nullptr;
  sqlite3* raw = nullptr;
  const QByteArray file = path->toUtf8();
  // NOMUTEX turns off SQLite's locking within the connection, which requires that two threads
  // never use one connection at the same time. Opening one per operation keeps to that.
  const int status =
      sqlite3_open_v2(file.constData(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // SQLite usually hands out a handle even when opening fails, and it must be closed. Taking
  // ownership before the status check covers both outcomes.
  Connection connection(raw);
  if (status != SQLITE_OK) return nullptr;
  // A write on another thread holds the file only while it commits.
  sqlite3_busy_timeout(connection.get(), 5000);
  // The busy timeout has to be set before this call, because the schema step may itself wait for
  // the write lock.
  if (!ensureSchema(connection.get())) return nullptr;
  return connection;
}

// Column readers; a value of another storage class means the file is not ours.
struct RowReader {
  sqlite3_stmt* statement;
  // Goes from true to false and never back, so a caller can read a whole row and test it once.
  // NULL is a legal value and leaves it true.
  bool ok = true;

  std::optional<std::string> text(int column) {
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_NULL:
        return std::nullopt;
      case SQLITE_TEXT: {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The byte count is asked for after the text, so it measures the UTF-8 form just fetched.
        // Building the string from it also keeps any zero bytes inside the text.
        return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
      }
      default:
        ok = false;
        return std::nullopt;
    }
  }
  std::optional<std::int64_t> integer(int column) {
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_NULL:
        return std::nullopt;
      case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column);
      default:
        ok = false;
        return std::nullopt;
    }
  }
  std::optional<bool> flag(int column) {
    const std::optional<std::int64_t> value = integer(column);
    if (!value) return std::nullopt;
    return *value != 0;
  }
};

// Columns are numbered from 0 here and parameters from 1 in `bindRecord`: `rating` is column 6
// when read and parameter 7 when written. Both follow `kRecordColumns`.
PlayerRecord recordFromRow(RowReader& row) {
  PlayerRecord record;
  record.id = row.text(0).value_or(std::string());
  record.color = row.text(1);
  record.cardImage = row.text(2);
  record.baseId = row.text(3);
  record.date = row.integer(4);
  record.name = row.text(5);
  record.rating = row.integer(6);
  record.position = row.text(7);
  record.pac = row.integer(8);
  record.sho = row.integer(9);
  record.pas = row.integer(10);
  record.dri = row.integer(11);
  record.def = row.integer(12);
  record.phy = row.integer(13);
  record.clubId = row.integer(14);
  record.leagueId = row.integer(15);
  record.nationId = row.integer(16);
  record.altPositions = row.text(17);
  record.specialChem = row.text(18);
  record.isSbc = row.flag(19);
  record.sbcOnly = row.flag(20);
  return record;
}

// Treats an absent text and an empty one alike, unlike the stored row, which keeps NULL and ''
// apart.
bool hasText(const std::optional<std::string>& text) {
  return text && !text->empty();
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes, so the text must stay
// alive and unchanged until the statement has run and its bindings are cleared or replaced.
void bindText(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
  if (text) {
    sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                      SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, index);
  }
}

void bindInteger(sqlite3_stmt* statement, int index, std::optional<std::int64_t> value) {
  if (value) {
    sqlite3_bind_int64(statement, index, *value);
  } else {
    sqlite3_bind_null(statement, index);
  }
}

void bindFlag(sqlite3_stmt* statement, int index, std::optional<bool> value) {
  bindInteger(statement, index, value ? std::optional<std::int64_t>(*value ? 1 : 0) : std::nullopt);
}

void bindRecord(sqlite3_stmt* statement, const PlayerRecord& record) {
  sqlite3_bind_text(statement, 1, record.id.data(), static_cast<int>(record.id.size()),
                    SQLITE_STATIC);
  bindText(statement, 2, record.color);
  bindText(statement, 3, record.cardImage);
  bindText(statement, 4, record.baseId);
  bindInteger(statement, 5, record.date);
  bindText(statement, 6, record.name);
  bindInteger(statement, 7, record.rating);
  bindText(statement, 8, record.position);
  bindInteger(statement, 9, record.pac);
  bindInteger(statement, 10, record.sho);
  bindInteger(statement, 11, record.pas);
  bindInteger(statement, 12, record.dri);
  bindInteger(statement, 13, record.def);
  bindInteger(statement, 14, record.phy);
  bindInteger(statement, 15, record.clubId);
  bindInteger(statement, 16, record.leagueId);
  bindInteger(statement, 17, record.nationId);
  bindText(statement, 18, record.altPositions);
  bindText(statement, 19, record.specialChem);
  bindFlag(statement, 20, record.isSbc);
  bindFlag(statement, 21, record.sbcOnly);
}

// Must run inside the caller's transaction: it stops at the first row that fails and leaves the
// earlier ones for the caller to roll back. For ids A, B, A the table ends with two rows, A first
// with the third record's values, then B.
bool insertRecords(sqlite3* connection, const PlayerList& players) {
  // An id written earlier in the transaction keeps its row (and its place) and takes the later
  // record's values.
  const std::string sql = withRecordColumns(
      "INSERT INTO PlayerRecordObject (",
      ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
      "?19, ?20, ?21) ON CONFLICT(id) DO UPDATE SET color = excluded.color, "
      "cardImage = excluded.cardImage, baseId = excluded.baseId, date = excluded.date, "
      "name = excluded.name, rating = excluded.rating, position = excluded.position, "
      "pac = excluded.pac, sho = excluded.sho, pas = excluded.pas, dri = excluded.dri, "
      "def = excluded.def, phy = excluded.phy, clubId = excluded.clubId, "
      "leagueId = excluded.leagueId, nationId = excluded.nationId, "
      "altPositions = excluded.altPositions, specialChem = excluded.specialChem, "
      "isSbc = excluded.isSbc, sbcOnly = excluded.sbcOnly");
  Statement insert = prepare(connection, sql.c_str());
  if (!insert) return false;
  for (const PlayerRecord& record : players) {
    bindRecord(insert.get(), record);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) return false;
    // A statement must be reset before it can be bound again. Clearing the bindings then drops the
    // pointers into this record's texts.
    sqlite3_reset(insert.get());
    sqlite3_clear_bindings(insert.get());
  }
  return true;
}

// An absent version is stored as NULL and replaces an earlier number, so an old version never
// stays beside a new list.
bool writeMeta(sqlite3* connection, std::optional<std::int64_t> configVersion) {
  Statement meta = prepare(connection,
                           "INSERT INTO PlayerMetaObject (id, configVersion) VALUES ('meta', ?1) "
                           "ON CONFLICT(id) DO UPDATE SET configVersion = excluded.configVersion");
  if (!meta) return false;
  bindInteger(meta.get(), 1, configVersion);
  return sqlite3_step(meta.get()) == SQLITE_DONE;
}

}  // namespace

PlayersObjectStore::PlayersObjectStore(std::function<std::optional<QString>()> filePath,
                                       Settings& settings)
    : filePath_(std::move(filePath)),
      settings_(settings),
      writeQueue_(std::make_unique<WriteQueue>()) {}

// Defined here because destroying the unique_ptr needs the complete `WriteQueue` type.
PlayersObjectStore::~PlayersObjectStore() = default;

PlayersObjectStore& PlayersObjectStore::shared() {
  static PlayersObjectStore store(
      [] {
        return std::optional<QString>(Paths::cachesDirectory() + QLatin1Char('/') +
                                      PlayersKeys::objectStoreFileName);
      },
      Settings::standard());
  return store;
}

std::optional<StoredPlayers> PlayersObjectStore::read() const {
  Connection connection = openPlayersObjectStore(filePath_());
  if (!connection) return std::nullopt;
  // Rows get rising rowids as they are inserted, so this order gives back the list's order.
  // Without it SQLite could return them in another one.
  const std::string sql = withRecordColumns("SELECT ", " FROM PlayerRecordObject ORDER BY rowid");
  Statement select = prepare(connection.get(), sql.c_str());
  if (!select) return std::nullopt;

  std::vector<PlayerRecord> records;
  // The count only sizes the reservation; if it is unavailable or differs, the vector simply
  // grows.
  if (auto count = singleInteger(connection.get(), "SELECT count(*) FROM PlayerRecordObject")) {
    records.reserve(static_cast<std::size_t>(std::max<std::int64_t>(*count, 0)));
  }
  RowReader row{select.get()};
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(select.get())) == SQLITE_ROW) {
    records.push_back(recordFromRow(row));
    if (!row.ok) return std::nullopt;
  }
  // The loop also ends on an error, and the rows gathered by then would be a partial list. A table
  // without rows, as in a file just created, counts as no copy.
  if (status != SQLITE_DONE || records.empty()) return std::nullopt;

  // The copy names itself the data source even when it is then rejected below.
  settings_.setValue(PlayersKeys::dataSource, QString(PlayersKeys::dataSourceObjectStore));
  const bool hasDetails = std::any_of(records.begin(), records.end(), [](const PlayerRecord& r) {
    return hasText(r.altPositions) || hasText(r.specialChem);
  });
  if (!hasDetails) return std::nullopt;

  StoredPlayers stored;
  Statement meta =
      prepare(connection.get(), "SELECT configVersion FROM PlayerMetaObject WHERE id = 'meta'");
  if (!meta) return std::nullopt;
  status = sqlite3_step(meta.get());
  // No metadata row is acceptable: the list is returned without a config version. A value of
  // another type or a failed step rejects the copy.
  if (status == SQLITE_ROW) {
    RowReader metaRow{meta.get()};
    stored.configVersion = metaRow.integer(0);
    if (!metaRow.ok) return std::nullopt;
  } else if (status != SQLITE_DONE) {
    return std::nullopt;
  }
  stored.players = PlayerList(std::move(records));
  return stored;
}

// The list moves into the queued job, which owns it until `replace` has run, so the caller need
// not keep anything alive.
void PlayersObjectStore::write(PlayerList players, std::optional<std::int64_t> configVersion) {
  writeQueue_->queue.async(
      [this, players = std::move(players), configVersion] { replace(players, configVersion); });
}

void PlayersObjectStore::replace(const PlayerList& players,
                                 std::optional<std::int64_t> configVersion) {
  Connection connection = openPlayersObjectStore(filePath_());
  if (!connection) return;
  if (!execute(connection.get(), "BEGIN IMMEDIATE")) return;
  // The chain stops at the first failure, and COMMIT is part of it, so any failure leads to the
  // rollback and the previous rows stay. An empty list commits normally, and `read` then reports
  // no copy.
  const bool ok = execute(connection.get(), "DELETE FROM PlayerRecordObject") &&
                  insertRecords(connection.get(), players) &&
                  writeMeta(connection.get(), configVersion) && execute(connection.get(), "COMMIT");
  if (!ok) {
    execute(connection.get(), "ROLLBACK");
    return;
  }
  // Reached only after the commit, so a failed write leaves the stored data-source word as it was.
  settings_.setValue(PlayersKeys::dataSource, QString(PlayersKeys::dataSourceObjectStore));
}

void PlayersObjectStore::waitForQueuedWrites() {
  // The queue is serial, so an empty job runs only after the jobs queued before it.
  writeQueue_->queue.sync([] {});
}

QCoro::Task<void> PlayersObjectStore::queuedWritesFinished() {
  return writeQueue_->queue.queuedWorkFinished();
}

}  // namespace ostrel
