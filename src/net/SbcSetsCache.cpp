/*
 * Serves the last stored list of sets from memory and falls back to a JSON file, whose content is
 * then kept in memory. The public coroutines work out the path, and the time where one is needed,
 * before they queue a job. The jobs run one at a time on the serial queue, so the two memory
 * fields need no lock. The encode and decode functions are inverses that touch no shared state,
 * and every doubt about a file ends in "no value" rather than an error.
 */
#include "net/SbcSetsCache.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "net/GameClientKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace ostrel {
namespace {

// 600.0 s becomes 600000 ms once, so ages are compared as whole milliseconds.
constexpr qint64 kMaxAgeMs = static_cast<qint64>(SbcSetsCache::maxAge * 1000);
// Timestamps beyond this (in seconds, either way) are not times a fetch can have had.
constexpr double kTimestampLimit = 1e12;

// The limit is inclusive: an age of 600000 ms is still fresh, 600001 ms is not.
bool isFresh(qint64 timestampMs, qint64 nowMs) {
  return nowMs - timestampMs <= kMaxAgeMs;
}

std::optional<QByteArray> readWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

std::optional<SbcSetsCacheFile> decodeSbcSetsCacheFile(const QByteArray& bytes) {
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject payload = document.object();
  const QJsonValue timestamp = payload.value(QStringLiteral("timestamp"));
  const QJsonValue data = payload.value(QStringLiteral("data"));
  if (!timestamp.isDouble() || !data.isString()) return std::nullopt;
  const double seconds = timestamp.toDouble();
  // The bound also keeps the conversion below in range: 1e12 s is 1e15 ms, which fits a qint64,
  // whereas llround of an oversized or non-finite value has no defined result.
  if (!std::isfinite(seconds) || std::abs(seconds) > kTimestampLimit) return std::nullopt;
  // Aborting on bad characters matters: the default mode skips them, and a damaged text would then
  // yield shifted bytes that might still parse.
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  game::GetSbcSetsResponse reply;
  // A true result means the bytes did not parse, hence the return inside the branch.
  if (mergeWireBytes(reply,
                     std::string_view(decoded.decoded.constData(), decoded.decoded.size()))) {
    return std::nullopt;
  }
  // Seconds stored as a double need not multiply back to an exact integer, so the product is
  // rounded, not truncated: 1700000000.123 gives 1700000000123 again.
  return SbcSetsCacheFile{std::llround(seconds * 1000.0),
                          SbcSetsCache::Sets(reply.sets().begin(), reply.sets().end())};
}

std::optional<QByteArray> encodeSbcSetsCacheFile(const SbcSetsCacheFile& file) {
  game::GetSbcSetsResponse reply;
  for (const game::SbcSetDefinition& set : file.sets) *reply.add_sets() = set;
  std::string bytes;
  if (!reply.SerializeToString(&bytes)) return std::nullopt;
  const QJsonObject payload{
      {QStringLiteral("timestamp"), static_cast<double>(file.timestampMs) / 1000.0},
      {QStringLiteral("data"), QString::fromLatin1(QByteArray::fromStdString(bytes).toBase64())},
  };
  return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

SbcSetsCache::SbcSetsCache(Clock& clock, QString directory)
    : clock_(clock), directory_(std::move(directory)) {}

SbcSetsCache::~SbcSetsCache() = default;

SbcSetsCache& SbcSetsCache::shared() {
  static SbcSetsCache instance(Clock::shared());
  return instance;
}

QString SbcSetsCache::fileURL() const {
  const QString directory = directory_.isEmpty() ? Paths::cachesDirectory() : directory_;
  return directory + QLatin1Char('/') + QString(kSbcSetsCacheFileName);
}

// Runs only inside a queue job, because it replaces the memory copy. It does so after the whole
// file has passed every check, so a missing, malformed or stale file leaves the memory as it was.
// `nowMs` is ignored when `checkAge` is false.
std::optional<SbcSetsCache::Sets> SbcSetsCache::read(const QString& path, qint64 nowMs,
                                                     bool checkAge) {
  const std::optional<QByteArray> bytes = readWholeFile(path);
  if (!bytes) return std::nullopt;
  std::optional<SbcSetsCacheFile> content = decodeSbcSetsCacheFile(*bytes);
  if (!content) return std::nullopt;
  if (checkAge && !isFresh(content->timestampMs, nowMs)) return std::nullopt;
  // The list keeps the time it was fetched: reading never makes it younger.
  memorySets_ = std::move(content->sets);
  memoryTimestampMs_ = content->timestampMs;
  return memorySets_;
}

QCoro::Task<std::optional<SbcSetsCache::Sets>> SbcSetsCache::freshSets() {
  // Taken before queueing, so time spent waiting behind other jobs does not age the list.
  const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
  const QString path = fileURL();
  auto job = [this, nowMs, path]() -> std::optional<Sets> {
    // A stale or absent memory copy falls through to the file, which must pass the same age test.
    if (memorySets_ && memoryTimestampMs_ && isFresh(*memoryTimestampMs_, nowMs)) {
      return memorySets_;
    }
    return read(path, nowMs, true);
  };
  co_return co_await queue_.run(std::move(job));
}

QCoro::Task<std::optional<SbcSetsCache::Sets>> SbcSetsCache::cachedSetsIgnoringAge() {
  const QString path = fileURL();
  auto job = [this, path]() -> std::optional<Sets> {
    if (memorySets_) return memorySets_;
    // The 0 is a filler: with the age check off it is never compared.
    return read(path, 0, false);
  };
  co_return co_await queue_.run(std::move(job));
}

QCoro::Task<SbcSetsCache::Sets> SbcSetsCache::store(Sets sets) {
  const qint64 nowMs = clock_.now().toMSecsSinceEpoch();
  const QString path = fileURL();
  auto job = [this, nowMs, path, sets = std::move(sets)]() mutable -> Sets {
    SbcSetsCacheFile file{nowMs, std::move(sets)};
    const std::optional<QByteArray> bytes = encodeSbcSetsCacheFile(file);
    // Sets that cannot be encoded go back to the caller without replacing the previous list in
    // memory or on disk.
    if (!bytes) return std::move(file.sets);
    // Copied, because the caller receives the original by move below. Memory is set before the
    // write, so a failed write still leaves the new list available until the app ends.
    memorySets_ = file.sets;
    memoryTimestampMs_ = nowMs;
    try {
      AtomicFile::write(path, *bytes);
    } catch (...) {
    }
    return std::move(file.sets);
  };
  co_return co_await queue_.run(std::move(job));
}

QCoro::Task<void> SbcSetsCache::clear() {
  const QString path = fileURL();
  auto job = [this, path] {
    memorySets_.reset();
    memoryTimestampMs_.reset();
    // The file has to go as well, or the next read would load the cleared list back into memory.
    QFile::remove(path);
  };
  co_await queue_.run(std::move(job));
}

}  // namespace ostrel
