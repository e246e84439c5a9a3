/*
 * Makes the ids, draws, tokens, times and limits for the worlds' calls, taking randomness and time
 * only from the source and clock passed in.
 */
#include "testing/standalone/WorldCalls.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/Random.h"

namespace ostrel::testing::world {

std::string newUuid(RandomSource& random) {
  QByteArray bytes = random.bytes(16);
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toStdString();
}

int randomBelow(RandomSource& random, int bound) {
  const quint32 range = static_cast<quint32>(bound);
  // Draws at or above `limit` are repeated, since they would favour the low results: for a bound
  // of 10 the limit is 4294967290, and keeping the six values from there up would make 0 to 5
  // slightly likelier.
  const quint32 limit = UINT32_MAX - UINT32_MAX % range;  // whole multiples of `range` only
  quint32 value = 0;
  do {
    random.fill(reinterpret_cast<char*>(&value), sizeof value);
  } while (value >= limit);
  return static_cast<int>(value % range);
}

std::string newToken(RandomSource& random) {
  return random.bytes(32).toHex().toStdString();
}

qint64 nowMs(const Clock& clock) {
  return clock.now().toMSecsSinceEpoch();
}

QString dayText(qint64 ms) {
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).date().toString(Qt::ISODate);
}

int effectiveLimit(int requested, int defaultLimit, int max) {
  return requested <= 0 ? defaultLimit : std::min(requested, max);
}

}  // namespace ostrel::testing::world
