#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/AppError.h"
#include "platform/Random.h"

namespace ostrel {

// Hashing, sealing and key derivation on OpenSSL. Every function is thread-safe and throws
// AppError (domain "Crypto") on failure; none of them logs its inputs.

inline constexpr QLatin1StringView kCryptoErrorDomain{"Crypto"};

enum class CryptoError {
  RandomFailed = 1,
  InvalidKeySize = 2,
  AuthenticationFailed = 3,  // altered data, a wrong key, or data that was never sealed
  InvalidInput = 4,          // too short to be sealed data, or too long to process
  Internal = 5,
};

AppError cryptoError(CryptoError error);

namespace Crypto {

QByteArray sha256(QByteArrayView data);
// Lower-case hexadecimal, two digits per byte.
QString hex(QByteArrayView bytes);
QString sha256Hex(QByteArrayView data);

// Leaves OpenSSL in place until the process ends; call it first in main, before anything uses
// OpenSSL. By default OpenSSL tears itself down at exit while threads of other libraries (gRPC's
// workers, Qt's network threads) may still be ending: the per-thread state of each one that ends
// after that point is lost, and one still at work could use freed state. Left in place, every
// thread frees its own state whenever it ends.
void keepUntilProcessEnd();

}  // namespace Crypto

// Key material for sealing. Comparing keys is for tests; keys are never printed.
class SymmetricKey {
public:
  explicit SymmetricKey(QByteArray bytes) : bytes_(std::move(bytes)) {}

  // A new random 256-bit key.
  static SymmetricKey random256(RandomSource& random = systemRandom());

  const QByteArray& bytes() const { return bytes_; }
  qsizetype size() const { return bytes_.size(); }
  bool operator==(const SymmetricKey& other) const { return bytes_ == other.bytes_; }

private:
  QByteArray bytes_;
};

// AES-256-GCM in the combined form: 12-byte nonce, ciphertext, 16-byte tag, stored together.
namespace AesGcm {

inline constexpr qsizetype kKeySize = 32;
inline constexpr qsizetype kNonceSize = 12;
inline constexpr qsizetype kTagSize = 16;

// Seals `plaintext` under a fresh random nonce taken from `random`. The key must be 32 bytes.
QByteArray seal(QByteArrayView plaintext, const SymmetricKey& key,
                RandomSource& random = systemRandom());

// The plaintext of `combined`. Input that is too short, altered, sealed under another key or not
// sealed at all throws (AuthenticationFailed or InvalidInput); no partial plaintext is returned.
QByteArray open(QByteArrayView combined, const SymmetricKey& key);

}  // namespace AesGcm

// HKDF with SHA-256 (RFC 5869): `outputByteCount` bytes (1 to 8160) derived from the input key
// material, salt and info. An empty salt means the RFC's default (32 zero bytes).
SymmetricKey hkdfSha256(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                        qsizetype outputByteCount);

}  // namespace ostrel
