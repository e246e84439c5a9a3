/*
 * Decides from the environment whether a test may reach the secret store, then builds the service
 * name that test uses.
 */
#include "support/SecretStoreTest.h"

#include <QUuid>

namespace ostrel::testing {

void SecretStoreTest::SetUp() {
  if (qEnvironmentVariable("OSTREL_SECRET_SERVICE") != QLatin1String("1")) {
    if (qEnvironmentVariable("CI") == QLatin1String("true")) {
      FAIL() << "no Secret Service: run the tests through scripts/test";
    }
    GTEST_SKIP() << "no Secret Service session (run through scripts/test)";
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The random UUID keeps the names apart even when one test runs twice against the same keyring.
  serviceName_ =
      QStringLiteral("ostrel-test.%1.%2.%3")
          .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()),
               QUuid::createUuid().toString(QUuid::WithoutBraces));
}

}  // namespace ostrel::testing
