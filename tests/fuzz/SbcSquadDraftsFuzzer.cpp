// A settings file holding squad drafts as the builder reads them: each stored value through the
// draft decoder and the drafts store, which may move an unreadable value aside.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "platform/Settings.h"
#include "sbc/screens/SbcSquadDrafts.h"

namespace {

// LLVMFuzzerInitialize fills this once, before any input runs. Each run then makes and removes its
// own file in it, and the directory itself goes when the process exits.
std::unique_ptr<QTemporaryDir> directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication application(*argc, *argv);
  const QString shared = QStringLiteral("/dev/shm");
  directory = QDir(shared).exists()
                  ? std::make_unique<QTemporaryDir>(shared + QStringLiteral("/drafts-XXXXXX"))
                  : std::make_unique<QTemporaryDir>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  // Each run gets a path no earlier run used, so nothing the settings layer kept from a previous
  // input can answer for this one.
  static int run = 0;
  const QString path = directory->filePath(QStringLiteral("drafts-%1.ini").arg(++run));
  {
    // The block closes the file, which flushes its bytes, before Settings opens the same path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 0;
    file.write(fuzz::bytesOf(data, size));
  }
  {
    Settings settings(path);
    SbcSquadDrafts drafts(settings);
    const QString keys[] = {squadDraftKey(QStringLiteral("s"), QStringLiteral("q"), std::nullopt),
                            QStringLiteral("a"), QStringLiteral("b")};
    for (const QString& key : keys) {
      // A stored draft is either refused or has exactly the asked number of entries: a decode
      // asked for 50 may not return 11.
      for (const std::int64_t count : {std::int64_t{1}, std::int64_t{11}, std::int64_t{50}}) {
        const std::optional<QStringList> decoded = decodeSquadDraft(settings.object(key), count);
        fuzz::require(!decoded || decoded->size() == count);
      }
      const std::optional<QStringList> loaded = drafts.load(key, 11);
      fuzz::require(!loaded || loaded->size() == 11);
      // A key that loaded nothing is saved as an empty list, so the read below must find a draft
      // whatever bytes were stored before.
      drafts.save(key, loaded.value_or(QStringList{}), 11);
      fuzz::require(loadSquadDraft(settings, key, 11).has_value());
    }
  }
  QFile::remove(path);
  return 0;
}
