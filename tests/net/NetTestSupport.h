#pragma once

#include <QTemporaryDir>
#include <exception>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

#include "net/ConnectionSetup.h"
#include "support/AwaitTask.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"

namespace ostrel::testing {

// Runs a task to its end and returns its value or whatever it threw (call failures are not
// AppErrors, so tests rethrow and catch the type they expect).
template <class T>
std::variant<T, std::exception_ptr> runToCompletion(QCoro::Task<T> task) {
  TaskOutcome<T> outcome = awaitTask(std::move(task));
  if (outcome.value) return std::move(*outcome.value);
  return outcome.exception;
}

// A CA, a server certificate it issued for "localhost", a scripted server with it, and the CA's
// certificate as a trust-roots file.
struct TlsFixture {
  TestCertificateAuthority ca;
  ScriptedGrpcServer server{ca.issue({"localhost"}, {"127.0.0.1"})};
  QTemporaryDir dir;
  QString caPath = dir.path() + "/ca.pem";

  TlsFixture() { ca.writeCertificate(caPath); }

  TransportTarget target(const QString& host = "localhost") const {
    TransportTarget t;
    t.host = host;
    t.port = server.port();
    t.authority = host;
    t.systemTrustRootsPath = caPath;
    return t;
  }
};

}  // namespace ostrel::testing
