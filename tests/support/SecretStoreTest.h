#pragma once

#include <gtest/gtest.h>

#include <QString>

namespace ostrel::testing {

// Base of tests that talk to the real secret store (a Secret Service over D-Bus). scripts/test
// runs them in a private D-Bus session with an unlocked throw-away keyring and sets
// OSTREL_SECRET_SERVICE=1. Without it they are skipped, except in CI, where they fail.
//
// `serviceName()` is unique per test, so tests never see each other's items.
class SecretStoreTest : public ::testing::Test {
protected:
  void SetUp() override;
  QString serviceName() const { return serviceName_; }

private:
  QString serviceName_;
};

}  // namespace ostrel::testing
