#include "platform/Random.h"

#include <openssl/rand.h>

#include <climits>

#include "platform/AppError.h"
#include "platform/Crypto.h"

namespace ostrel {
namespace {

class SystemRandom final : public RandomSource {
public:
  void fill(char* out, std::size_t size) override {
    while (size > 0) {
      const int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
      if (RAND_bytes(reinterpret_cast<unsigned char*>(out), chunk) != 1) {
        // Without randomness no key or nonce is safe to use; never hand out weak bytes.
        throw cryptoError(CryptoError::RandomFailed);
      }
      out += chunk;
      size -= static_cast<std::size_t>(chunk);
    }
  }
};

}  // namespace

QByteArray RandomSource::bytes(std::size_t size) {
  QByteArray result(static_cast<qsizetype>(size), Qt::Uninitialized);
  fill(result.data(), size);
  return result;
}

RandomSource& systemRandom() {
  static SystemRandom instance;
  return instance;
}

}  // namespace ostrel
