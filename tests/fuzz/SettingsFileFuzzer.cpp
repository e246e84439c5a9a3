// The settings file as the app reads it at launch: every typed reader over the keys the app uses
// and a few short ones, then a write of a new key and a read of the file written.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "platform/Settings.h"
#include "players/PlayersKeys.h"

namespace {

// Removed with its files when the fuzzer exits.
std::unique_ptr<QTemporaryDir> directory;

void readEveryType(const ostrel::Settings& settings, const QString& key) {
  (void)settings.contains(key);
  (void)settings.object(key);
  (void)settings.boolValue(key);
  (void)settings.integerValue(key);
  (void)settings.doubleValue(key);
  (void)settings.stringValue(key);
  (void)settings.dataValue(key);
  (void)settings.stringListValue(key);
  (void)settings.dictionaryValue(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  // In memory where the system offers it: every run writes and reads two files.
  const QString shared = QStringLiteral("/dev/shm");
  directory = QDir(shared).exists()
                  ? std::make_unique<QTemporaryDir>(shared + QStringLiteral("/settings-XXXXXX"))
                  : std::make_unique<QTemporaryDir>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  // A new name each run: the settings layer keeps what it read of a path for the process.
  static int run = 0;
  const QString path = directory->filePath(QStringLiteral("settings-%1.ini").arg(++run));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(fuzz::bytesOf(data, size));
  }
  {
    Settings settings(path);
    const QString keys[] = {QString(PlayersKeys::currentUsername), QString(PlayersKeys::cacheEpoch),
                            QString(PlayersKeys::cacheTimestamp), QStringLiteral("a"),
                            QStringLiteral("b")};
    for (const QString& key : keys) readEveryType(settings, key);
    settings.setValue(QStringLiteral("written"), QStringLiteral("value"));
    settings.sync();
  }
  {
    Settings reread(path);
    readEveryType(reread, QStringLiteral("a"));
  }
  QFile::remove(path);
  return 0;
}
