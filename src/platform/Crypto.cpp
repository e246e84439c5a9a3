/*
 * Wraps OpenSSL's EVP calls so that callers see byte arrays and AppErrors instead of contexts and
 * return codes. Sizes of keys, sealed data and derived output are checked before OpenSSL is given
 * them. The two AesGcm functions share one layout and slice it by the same constants, so a change
 * to either must be matched in the other. Contexts are owned by unique_ptrs, so a throw halfway
 * still frees them, and no state is kept here between calls.
 */
#include "platform/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <climits>
#include <memory>

namespace ostrel {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr qsizetype kSha256Size = 32;
// HKDF numbers its output blocks with a single byte, so it can produce at most 255 blocks of 32
// bytes, 8160 in total.
constexpr qsizetype kMaxHkdfOutput = 255 * kSha256Size;

// The non-const data() detaches a shared array first, so writing through this pointer leaves other
// copies alone. Const arrays take the view overload below.
unsigned char* bytesOf(QByteArray& array) {
  return reinterpret_cast<unsigned char*>(array.data());
}

const unsigned char* bytesOf(QByteArrayView view) {
  return reinterpret_cast<const unsigned char*>(view.data());
}

CipherContext newCipherContext() {
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) throw cryptoError(CryptoError::Internal);
  return context;
}

void requireAesKey(const SymmetricKey& key) {
  if (key.size() != AesGcm::kKeySize) throw cryptoError(CryptoError::InvalidKeySize);
}

// OpenSSL counts in int.
void requireIntSize(qsizetype size) {
  // Keeps 16 bytes of headroom below INT_MAX, so the casts to int further down can't overflow;
  // 2147483631 is the largest size accepted.
  if (size > INT_MAX - AesGcm::kTagSize) throw cryptoError(CryptoError::InvalidInput);
}

}  // namespace

AppError cryptoError(CryptoError error) {
  switch (error) {
    case CryptoError::RandomFailed:
      return AppError(QString(kCryptoErrorDomain), int(error),
                      QStringLiteral("The random number generator failed."));
    case CryptoError::InvalidKeySize:
      return AppError(QString(kCryptoErrorDomain), int(error),
                      QStringLiteral("The key has the wrong size."));
    case CryptoError::AuthenticationFailed:
      return AppError(QString(kCryptoErrorDomain), int(error),
                      QStringLiteral("The sealed data could not be opened."));
    case CryptoError::InvalidInput:
      return AppError(QString(kCryptoErrorDomain), int(error),
                      QStringLiteral("The data has the wrong size."));
    // Internal, and any value outside the enum, ends up at the generic error after the switch.
    case CryptoError::Internal:
      break;
  }
  return AppError(QString(kCryptoErrorDomain), int(CryptoError::Internal),
                  QStringLiteral("A cryptographic operation failed."));
}

namespace Crypto {

QByteArray sha256(QByteArrayView data) {
  QByteArray digest(kSha256Size, Qt::Uninitialized);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), static_cast<size_t>(data.size()), bytesOf(digest), &length,
                 EVP_sha256(), nullptr) != 1 ||
      length != kSha256Size) {
    throw cryptoError(CryptoError::Internal);
  }
  return digest;
}

QString hex(QByteArrayView bytes) {
  return QString::fromLatin1(bytes.toByteArray().toHex());
}

QString sha256Hex(QByteArrayView data) {
  return hex(sha256(data));
}

void keepUntilProcessEnd() {
  // The option works only if it arrives with the first initialisation: once OpenSSL has registered
  // its exit handler, this call can't take it back.
  OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

}  // namespace Crypto

SymmetricKey SymmetricKey::random256(RandomSource& random) {
  // The length isn't checked here; requireAesKey does that when the key is used to seal or open.
  return SymmetricKey(random.bytes(AesGcm::kKeySize));
}

namespace AesGcm {

QByteArray seal(QByteArrayView plaintext, const SymmetricKey& key, RandomSource& random) {
  requireAesKey(key);
  requireIntSize(plaintext.size());
  // Each call must draw a new nonce: repeating one under the same key breaks both the secrecy and
  // the authentication of GCM.
  const QByteArray nonce = random.bytes(kNonceSize);

  // A 5-byte plaintext gives 33 bytes: the nonce at 0, the ciphertext at 12 and the tag at 17.
  QByteArray combined(kNonceSize + plaintext.size() + kTagSize, Qt::Uninitialized);
  std::copy(nonce.begin(), nonce.end(), combined.begin());
  unsigned char* ciphertext = bytesOf(combined) + kNonceSize;

  CipherContext context = newCipherContext();
  int length = 0;
  int finalLength = 0;
  // No nonce length is set because 12 bytes is OpenSSL's default for GCM; another kNonceSize would
  // need it set before the nonce is passed.
  if (EVP_EncryptInit_ex2(context.get(), EVP_aes_256_gcm(), bytesOf(key.bytes()), bytesOf(nonce),
                          nullptr) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  // An update with no output buffer would count as authenticated data, so skip empty input.
  if (!plaintext.isEmpty() &&
      EVP_EncryptUpdate(context.get(), ciphertext, &length, bytesOf(plaintext),
                        static_cast<int>(plaintext.size())) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  // The order matters, as the tag can be read only after the final step. That step adds no bytes
  // in GCM, so the lengths must add up to the plaintext size, 0 when it is empty.
  if (EVP_EncryptFinal_ex(context.get(), ciphertext + length, &finalLength) != 1 ||
      length + finalLength != plaintext.size() ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          ciphertext + plaintext.size()) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  return combined;
}

QByteArray open(QByteArrayView combined, const SymmetricKey& key) {
  requireAesKey(key);
  // Exactly 28 bytes is valid and opens to an empty plaintext. Anything shorter would make the
  // ciphertext length below negative.
  if (combined.size() < kNonceSize + kTagSize) throw cryptoError(CryptoError::InvalidInput);
  requireIntSize(combined.size());
  const QByteArrayView nonce = combined.first(kNonceSize);
  const QByteArrayView ciphertext =
      combined.sliced(kNonceSize, combined.size() - kNonceSize - kTagSize);
  // Copied because the control call takes a non-const pointer.
  QByteArray tag = combined.last(kTagSize).toByteArray();

  QByteArray plaintext(ciphertext.size(), Qt::Uninitialized);
  CipherContext context = newCipherContext();
  int length = 0;
  int finalLength = 0;
  if (EVP_DecryptInit_ex2(context.get(), EVP_aes_256_gcm(), bytesOf(key.bytes()), bytesOf(nonce),
                          nullptr) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  if (!ciphertext.isEmpty() &&
      EVP_DecryptUpdate(context.get(), bytesOf(plaintext), &length, bytesOf(ciphertext),
                        static_cast<int>(ciphertext.size())) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  // The expected tag has to be in place before the final step, which compares it with the computed
  // one.
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1) {
    throw cryptoError(CryptoError::Internal);
  }
  if (EVP_DecryptFinal_ex(context.get(), bytesOf(plaintext) + length, &finalLength) != 1) {
    // The buffer already holds decrypted but unverified bytes, so they are overwritten before the
    // throw releases it.
    plaintext.fill('\0');
    throw cryptoError(CryptoError::AuthenticationFailed);
  }
  return plaintext;
}

}  // namespace AesGcm

SymmetricKey hkdfSha256(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                        qsizetype outputByteCount) {
  if (outputByteCount < 1 || outputByteCount > kMaxHkdfOutput) {
    throw cryptoError(CryptoError::InvalidInput);
  }
  // HMAC pads its key with zeros, so HashLen zero bytes are the same salt as none at all.
  const QByteArray defaultSalt(kSha256Size, '\0');
  // The view doesn't own its bytes, so defaultSalt must stay alive until the derivation below is
  // done.
  const QByteArrayView usedSalt = salt.isEmpty() ? QByteArrayView(defaultSalt) : salt;

  std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr),
                                                        &EVP_KDF_free);
  if (!kdf) throw cryptoError(CryptoError::Internal);
  std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> context(EVP_KDF_CTX_new(kdf.get()),
                                                                    &EVP_KDF_CTX_free);
  if (!context) throw cryptoError(CryptoError::Internal);

  char digest[] = "SHA256";
  // OpenSSL takes a null key for a missing one; empty key material is a valid input.
  char emptyKey = 0;
  char* key = inputKeyMaterial.isEmpty() ? &emptyKey : const_cast<char*>(inputKeyMaterial.data());
  // Room for digest, key, salt and the optional info, plus the end marker. The entries keep
  // pointers, not copies, so what they refer to must outlive the derive call.
  OSSL_PARAM params[5];
  int count = 0;
  // A length of 0 makes OpenSSL measure the string itself.
  params[count++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
  params[count++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, key,
                                                      static_cast<size_t>(inputKeyMaterial.size()));
  params[count++] =
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(usedSalt.data()),
                                        static_cast<size_t>(usedSalt.size()));
  if (!info.isEmpty()) {
    params[count++] = OSSL_PARAM_construct_octet_string(
        OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), static_cast<size_t>(info.size()));
  }
  params[count] = OSSL_PARAM_construct_end();

  QByteArray output(outputByteCount, Qt::Uninitialized);
  if (EVP_KDF_derive(context.get(), bytesOf(output), static_cast<size_t>(output.size()), params) !=
      1) {
    throw cryptoError(CryptoError::Internal);
  }
  return SymmetricKey(std::move(output));
}

}  // namespace ostrel
