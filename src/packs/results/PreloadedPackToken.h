#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "packs/PackCatalogue.h"

namespace ostrel {

// The separator between the pack id and the payload in a token, and the age from which a
// pre-rolled pack is no longer opened.
inline constexpr QLatin1StringView kPreloadedPackTokenDelimiter{"::prefetch::"};
inline constexpr std::chrono::milliseconds kPreloadedPackMaxAge{240000};

// What is sealed into the token of a pre-rolled opening, every member present.
struct PreloadedPackPayload {
  QString packId;
  QStringList cards;
  std::vector<std::int64_t> ratings;
  std::int64_t issuedAt = 0;
  QString nonce;
  QString signature;
};

// A pre-rolled pack handed to the opener: the pack id asked for, the token that stands for the
// pack id in the confirming OpenPack, and the contents to show at once.
struct SignedPreloadedPack {
  QString packId;
  QString signedId;
  PreloadedPack pack;
};

// The compact JSON of the payload, written by hand: members in declaration order, "/" as "\/",
// other characters as UTF-8. None when a text is not valid UTF-16 (a lone surrogate).
std::optional<QByteArray> encodePreloadedPackPayload(const PreloadedPackPayload& payload);
// The pack id, "::prefetch::" and the unpadded base64url of that JSON; none when it cannot be
// encoded.
std::optional<QString> preloadedPackToken(const PreloadedPackPayload& payload);

// Whether a pre-rolled pack issued at `issuedAt` may still be opened at `nowMs`: younger than
// 240000 ms, or issued later than now. Any pair of 64-bit values is safe.
bool isPreloadedPackUsable(std::optional<std::int64_t> issuedAt, std::int64_t nowMs);

}  // namespace ostrel
