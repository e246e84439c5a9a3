#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "platform/Random.h"

namespace ostrel::testing {

// Hands out the given bytes in order, for tests that need known keys and nonces. Running out is
// a test failure (and zeros are handed out).
class ScriptedRandom final : public RandomSource {
public:
  explicit ScriptedRandom(QByteArray script = {}) : script_(std::move(script)) {}

  void append(const QByteArray& bytes) { script_.append(bytes); }
  qsizetype remaining() const { return script_.size() - position_; }

  void fill(char* out, std::size_t size) override {
    const auto wanted = static_cast<qsizetype>(size);
    if (wanted > remaining()) {
      ADD_FAILURE() << "the scripted random bytes ran out";
      std::memset(out, 0, size);
      return;
    }
    std::memcpy(out, script_.constData() + position_, size);
    position_ += wanted;
  }

private:
  QByteArray script_;
  qsizetype position_ = 0;
};

}  // namespace ostrel::testing
