#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "messages/GameRecords.h"
#include "platform/SerialQueue.h"

namespace ostrel {

class Clock;

// The content of the cache file: when the list was fetched and the sets.
struct SbcSetsCacheFile {
  qint64 timestampMs = 0;
  std::vector<game::SbcSetDefinition> sets;
};

// Reads the file's bytes; no value when they are not such a file. Pure; any thread.
std::optional<SbcSetsCacheFile> decodeSbcSetsCacheFile(const QByteArray& bytes);
// The file's bytes; no value when the sets cannot be encoded. Pure; any thread.
std::optional<QByteArray> encodeSbcSetsCacheFile(const SbcSetsCacheFile& file);

// The last list of SBC sets that the game server sent, in memory and in the file
// "sbc_sets_cache_v1.json" in the Caches directory, so that a list fetched shortly before a
// restart is still served. `freshSets` answers while the list is at most 600 s old,
// `cachedSetsIgnoringAge` whatever its age. The file is a JSON object: "timestamp" (seconds since
// 1970, when the list was fetched) and "data" (Base64 of the binary encoding of a
// game.GetSbcSetsResponse holding only the sets).
//
// Confinement: every operation runs whole as one job on the cache's own serial queue, one at a
// time in the order the calls were made (a clear started after a store wins over it), and only
// those jobs touch the memory copy and the file; the awaiting coroutine resumes on its own
// thread. The time of an operation is read from the clock when it is called. Nothing fails:
// unreadable or malformed files count as no cache, write and removal errors are dropped.
class SbcSetsCache {
public:
  using Sets = std::vector<game::SbcSetDefinition>;

  static constexpr double maxAge = 600.0;  // seconds

  // `directory` holds the file; empty means the app's Caches directory.
  explicit SbcSetsCache(Clock& clock, QString directory = {});
  ~SbcSetsCache();

  // Over the app's clock and the Caches directory; made on first use.
  static SbcSetsCache& shared();

  QCoro::Task<std::optional<Sets>> freshSets();
  QCoro::Task<std::optional<Sets>> cachedSetsIgnoringAge();
  // Returns the sets, copied for the caller on the queue: a list of server length is not copied
  // on the caller's thread.
  QCoro::Task<Sets> store(Sets sets);
  QCoro::Task<void> clear();

  QString fileURL() const;

private:
  std::optional<Sets> read(const QString& path, qint64 nowMs, bool checkAge);

  Clock& clock_;
  const QString directory_;
  std::optional<Sets> memorySets_;
  std::optional<qint64> memoryTimestampMs_;
  // Last, so that it is destroyed first: pending jobs still find the state above.
  SerialQueue queue_{QStringLiteral("SbcSetsCache")};
};

}  // namespace ostrel
