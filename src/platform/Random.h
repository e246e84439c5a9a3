#pragma once

#include <QByteArray>
#include <cstddef>

namespace ostrel {

// Where random bytes come from: the operating system's generator in the app, a scripted source
// in tests that need known keys and nonces.
class RandomSource {
public:
  virtual ~RandomSource() = default;
  // Fills `size` bytes at `out`.
  virtual void fill(char* out, std::size_t size) = 0;

  QByteArray bytes(std::size_t size);
};

// The cryptographically secure generator of OpenSSL; thread-safe.
RandomSource& systemRandom();

}  // namespace ostrel
