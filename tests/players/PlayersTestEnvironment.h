#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/PlayerDatabase.h"
#include "players/PlayersKeys.h"
#include "players/PlayersObjectStore.h"

namespace ostrel::testing {

// The game client's player-list download, scripted: each call takes the next reply (document
// bytes or an error); with none left it fails like a device without network. A delay makes the
// call wait on the virtual clock.
class ScriptedDownload {
public:
  explicit ScriptedDownload(Clock& clock) : clock_(clock) {}

  void reply(QByteArray document) { replies_.emplace_back(std::move(document)); }
  void fail(AppError error) { replies_.emplace_back(std::move(error)); }
  void setDelay(std::chrono::seconds delay) { delay_ = delay; }
  int calls() const { return calls_; }

  static AppError offline() {
    return AppError(QStringLiteral("FAILURE"), 14,
                    QStringLiteral("FAILURE UNAVAILABLE: no network"));
  }

  PlayerDatabase::Download function() {
    return [this] { return download(); };
  }

private:
  QCoro::Task<QByteArray> download() {
    ++calls_;
    std::variant<QByteArray, AppError> next = offline();
    if (!replies_.empty()) {
      next = replies_.front();
      replies_.pop_front();
    }
    if (delay_.count() > 0) co_await clock_.sleep(delay_);
    if (auto* error = std::get_if<AppError>(&next)) throw *error;
    co_return std::get<QByteArray>(next);
  }

  Clock& clock_;
  std::deque<std::variant<QByteArray, AppError>> replies_;
  std::chrono::seconds delay_{0};
  int calls_ = 0;
};

// A player database over a temporary folder: its own settings, object-database file, cache
// file, shipped document, secret store and clock. `restart` makes a new database as the next
// launch of the app would (the files, settings and secret store stay; memory does not).
class PlayersTestEnvironment {
public:
  PlayersTestEnvironment() { restart(); }

  QString path(const QString& name) const { return dir.filePath(name); }
  QString cacheFile() const { return path(QString(PlayersKeys::cacheFileName)); }
  QString shippedFile() const { return path(QStringLiteral("bundle/players_full.json")); }

  void ship(const QByteArray& document) {
    QDir().mkpath(path(QStringLiteral("bundle")));
    writeFile(shippedFile(), document);
  }
  static void writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write";
    out.write(bytes);
  }
  static std::optional<QByteArray> readFile(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll();
  }

  void restart() {
    database.reset();
    objectStore.reset();
    sealingKey = std::make_unique<CacheSealingKey>(secretStore, QStringLiteral("test.caches"));
    objectStore = std::make_unique<PlayersObjectStore>(
        [this] { return std::optional<QString>(path(QStringLiteral("players_full.sqlite"))); },
        settings);
    download = std::make_unique<ScriptedDownload>(clock);
    database = std::make_unique<PlayerDatabase>(PlayerDatabase::Environment{
        .settings = &settings,
        .objectStore = objectStore.get(),
        .sealingKey = sealingKey.get(),
        .clock = &clock,
        .download = download->function(),
        .cacheFilePath = [this] { return std::optional<QString>(cacheFile()); },
        .shippedDocumentPath = [this]() -> std::optional<QString> {
          if (!QFile::exists(shippedFile())) return std::nullopt;
          return shippedFile();
        },
    });
  }

  QTemporaryDir dir;
  Settings settings{dir.filePath("settings.ini")};
  InMemorySecretStore secretStore;
  VirtualClock clock;
  std::unique_ptr<CacheSealingKey> sealingKey;
  std::unique_ptr<PlayersObjectStore> objectStore;
  std::unique_ptr<ScriptedDownload> download;
  std::unique_ptr<PlayerDatabase> database;
};

}  // namespace ostrel::testing
