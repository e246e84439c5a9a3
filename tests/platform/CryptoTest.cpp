/*
 * Checks hashing, AES-GCM sealing, key handling and HKDF against known answers, altered input and
 * sizes just outside the limits. Randomness is passed in as a source, so a scripted one makes
 * sealing repeatable and shows how many bytes were drawn. Failures are checked by error code
 * through one helper, since callers tell bad input from failed authentication that way. The last
 * two tests work as a pair: one starts this same program again to run the other in a process of
 * its own.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#include <functional>
#include <optional>
#include <semaphore>
#include <thread>

#include "platform/Crypto.h"
#include "support/ScriptedRandom.h"

namespace ostrel {
namespace {

QByteArray fromHex(const char* hex) {
  return QByteArray::fromHex(hex);
}

// The end is not included, so byteRange(0x00, 0x0d) gives 13 bytes.
QByteArray byteRange(int first, int end) {
  QByteArray bytes;
  for (int value = first; value < end; ++value) bytes.append(char(value));
  return bytes;
}

// Passes only if the call throws an AppError with the crypto domain and the expected code;
// returning normally is recorded as a failure.
void expectCryptoError(CryptoError expected, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const AppError& error) {
    EXPECT_EQ(error.domain(), kCryptoErrorDomain);
    EXPECT_EQ(error.code(), int(expected));
  }
}

TEST(Crypto, Sha256AndLowerCaseHex) {
  EXPECT_EQ(Crypto::sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Crypto::sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Crypto::sha256("abc").size(), 32);
  // The length is given because the first byte is zero, where a plain C string would end.
  EXPECT_EQ(Crypto::hex(QByteArray("\x00\xab\xff", 3)), "00abff");
}

// McGrew and Viega, "The Galois/Counter Mode of Operation", test cases 13 to 15 (256-bit key,
// 96-bit IV, no additional data).
struct GcmVector {
  const char* name;
  const char* key;
  const char* nonce;
  const char* plaintext;
  const char* ciphertext;
  const char* tag;
};

const GcmVector kGcmVectors[] = {
    {"test case 13", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "", "", "530f8afbc74536b9a963b4f1c4cb738b"},
    {"test case 14", "0000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000", "00000000000000000000000000000000",
     "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
    {"test case 15", "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308",
     "cafebabefacedbaddecaf888",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
     "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255",
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad",
     "b094dac5d93471bdec1a502270e3cc6c"},
};

TEST(AesGcm, SealsAndOpensThePublishedVectorsInCombinedForm) {
  for (const GcmVector& v : kGcmVectors) {
    SCOPED_TRACE(v.name);
    const SymmetricKey key(fromHex(v.key));
    // The combined form is a 12-byte nonce, then the ciphertext, then a 16-byte tag. Sealed data
    // that is kept depends on this order.
    const QByteArray combined = fromHex(v.nonce) + fromHex(v.ciphertext) + fromHex(v.tag);
    // The nonce comes from the random source.
    testing::ScriptedRandom random(fromHex(v.nonce));
    EXPECT_EQ(AesGcm::seal(fromHex(v.plaintext), key, random), combined);
    // Nothing left means that seal() drew the whole nonce from the source; the same bytes at the
    // front of the result show that it used them.
    EXPECT_EQ(random.remaining(), 0);
    EXPECT_EQ(AesGcm::open(combined, key), fromHex(v.plaintext));
  }
}

TEST(AesGcm, AlteredShortAndForeignInputFailsCleanly) {
  const GcmVector& v = kGcmVectors[2];
  const SymmetricKey key(fromHex(v.key));
  // 12 + 64 + 16 bytes make 92, and the cuts in the cases below count from this layout.
  const QByteArray sealed = fromHex(v.nonce) + fromHex(v.ciphertext) + fromHex(v.tag);
  auto flipped = [&](qsizetype at) {
    QByteArray altered = sealed;
    altered[at] = char(altered[at] ^ 0x01);
    return altered;
  };
  struct Case {
    const char* name;
    QByteArray input;
    CryptoError error;
  };
  // Input under 28 bytes can't hold a nonce and a tag, so it is refused as invalid. From 28 bytes
  // on, as with the ciphertext removed, the form is possible and it is the tag check that fails.
  const Case cases[] = {
      {"empty", {}, CryptoError::InvalidInput},
      {"nonce only", sealed.first(12), CryptoError::InvalidInput},
      {"one byte short of nonce and tag", sealed.first(27), CryptoError::InvalidInput},
      {"ciphertext removed", sealed.first(12) + sealed.last(16), CryptoError::AuthenticationFailed},
      {"last ciphertext byte cut", sealed.first(sealed.size() - 17) + sealed.last(16),
       CryptoError::AuthenticationFailed},
      {"tag cut", sealed.first(sealed.size() - 1), CryptoError::AuthenticationFailed},
      {"byte appended", sealed + 'x', CryptoError::AuthenticationFailed},
      {"nonce altered", flipped(0), CryptoError::AuthenticationFailed},
      {"ciphertext altered", flipped(12 + 20), CryptoError::AuthenticationFailed},
      {"tag altered", flipped(sealed.size() - 1), CryptoError::AuthenticationFailed},
      {"never sealed", QByteArray(200, 'z'), CryptoError::AuthenticationFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectCryptoError(c.error, [&] { AesGcm::open(c.input, key); });
  }
  // Stays in force to the end of the test, so it labels the check below.
  SCOPED_TRACE("another key");
  expectCryptoError(CryptoError::AuthenticationFailed,
                    [&] { AesGcm::open(sealed, SymmetricKey(QByteArray(32, '\x01'))); });
}

TEST(AesGcm, KeysOfAnotherSizeAreRefused) {
  for (const qsizetype size : {0, 16, 31, 33}) {
    SCOPED_TRACE(size);
    // Building a key of another size is allowed; the refusal comes when it is used. Even 16 bytes,
    // a valid AES size, is refused, as only 32 are accepted.
    const SymmetricKey key(QByteArray(size, 'k'));
    expectCryptoError(CryptoError::InvalidKeySize, [&] { AesGcm::seal("x", key); });
    // 40 bytes are enough for a nonce and a tag, so the error can only be about the key.
    expectCryptoError(CryptoError::InvalidKeySize,
                      [&] { AesGcm::open(QByteArray(40, '\0'), key); });
  }
}

TEST(AesGcm, RoundTripWithSystemRandomness) {
  const SymmetricKey key = SymmetricKey::random256();
  EXPECT_EQ(key.size(), 32);
  // Holds every byte value, zero included, 40 times over: 10240 bytes, which seal to 10268.
  const QByteArray plaintext = byteRange(0, 256).repeated(40);
  const QByteArray sealed = AesGcm::seal(plaintext, key);
  EXPECT_EQ(sealed.size(), 12 + plaintext.size() + 16);
  EXPECT_EQ(AesGcm::open(sealed, key), plaintext);
}

TEST(SymmetricKey, Random256TakesItsBytesFromTheSource) {
  testing::ScriptedRandom random(byteRange(1, 33));
  EXPECT_EQ(SymmetricKey::random256(random).bytes(), byteRange(1, 33));
}

// RFC 5869, appendix A, test cases 1 to 3 (SHA-256).
TEST(Hkdf, MatchesRfc5869) {
  struct Case {
    const char* name;
    QByteArray ikm;
    QByteArray salt;
    QByteArray info;
    qsizetype length;
    const char* okm;
  };
  // The lengths 42 and 82 are not multiples of the 32-byte hash, so the last block has to be cut:
  // 42 takes one whole block and 10 bytes of a second.
  const Case cases[] = {
      {"basic", QByteArray(22, '\x0b'), byteRange(0x00, 0x0d), byteRange(0xf0, 0xfa), 42,
       "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
      {"longer inputs and output", byteRange(0x00, 0x50), byteRange(0x60, 0xb0),
       byteRange(0xb0, 0x100), 82,
       "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c6"
       "5e590e09da3275600c2f09b8367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
      {"empty salt and info",
       QByteArray(22, '\x0b'),
       {},
       {},
       42,
       "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
      // Not in the RFC; computed with Python's hmac module.
      {"empty input key material",
       {},
       "salt",
       "info",
       32,
       "7aac7b8120501c2c8e1ee50e6cde135361e99ceb9d8d406ac528b9e9175614c0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Crypto::hex(hkdfSha256(c.ikm, c.salt, c.info, c.length).bytes()), c.okm);
  }
}

TEST(Hkdf, OutputLengthOutsideTheRfcRangeIsRefused) {
  // HKDF numbers its blocks with a single byte, so 255 blocks of 32 bytes, 8160 in all, is the
  // most it can give. 8161 is refused below.
  EXPECT_EQ(hkdfSha256("ikm", "salt", "info", 255 * 32).size(), 255 * 32);
  for (const qsizetype length : {qsizetype(0), qsizetype(-1), qsizetype(255 * 32 + 1)}) {
    SCOPED_TRACE(length);
    expectCryptoError(CryptoError::InvalidInput, [&] { hkdfSha256("ikm", "salt", "", length); });
  }
}

// A thread of another library that used OpenSSL and ends only while the process exits, after
// OpenSSL's own exit handlers would have run: its per-thread state must still be freed (the leak
// check of the sanitizer build sees it otherwise). Run in a process of its own by the test below.
std::binary_semaphore threadMayEnd{0};
// Global because the exit handler needs it after the test body has returned. It has to be joined
// by then, since destroying a joinable thread ends the process.
std::optional<std::thread> lateThread;

// The DISABLED_ prefix keeps this out of a normal run; the test below asks for it by name.
TEST(CryptoLifetimeChild, DISABLED_AThreadEndsDuringExit) {
  // Registered before OpenSSL starts, so that it runs after OpenSSL's own exit handlers.
  std::atexit([] {
    // Released before the join, which would otherwise wait forever for a thread that is itself
    // waiting.
    threadMayEnd.release();
    lateThread->join();
  });
  std::binary_semaphore used{0};
  lateThread.emplace([&used] {
    // Done on this thread, because the state in question belongs to the thread that used the
    // library.
    systemRandom().bytes(16);
    (void)Crypto::sha256("a");
    used.release();
    // Holds the thread, with its state, until the exit handler lets it go.
    threadMayEnd.acquire();
  });
  // Without this wait the process could start to exit before the thread had used the library, and
  // nothing would be tested.
  used.acquire();
}

TEST(CryptoLifetime, AThreadThatEndsDuringExitLeavesNoOpenSslStateBehind) {
  QProcess child;
  // Sends the child's output to this process's own, so that a report from the child can be read in
  // the test log.
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=CryptoLifetimeChild.DISABLED_AThreadEndsDuringExit",
               "--gtest_also_run_disabled_tests"});
  // Waits up to two minutes, then fails instead of hanging the whole run.
  ASSERT_TRUE(child.waitForFinished(120000));
  // A crash shows in the exit status; a failed test, or a checker that sets its own exit code,
  // shows in the code below.
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
}

}  // namespace
}  // namespace ostrel
