#pragma once

#include <QEventLoop>
#include <QTemporaryDir>
#include <exception>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

#include "net/ConnectionSetup.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestCertificateAuthority.h"

namespace ostrel::testing {

// Runs a task to its end on this thread's event loop and returns its value or its exception.
template <class T>
std::variant<T, std::exception_ptr> runToCompletion(QCoro::Task<T> task) {
  std::optional<std::variant<T, std::exception_ptr>> outcome;
  QEventLoop loop;
  auto wrapper = [&]() -> QCoro::Task<void> {
    try {
      outcome.emplace(std::in_place_index<0>, co_await std::move(task));
    } catch (...) {
      outcome.emplace(std::in_place_index<1>, std::current_exception());
    }
    loop.quit();
  };
  auto running = wrapper();
  if (!outcome) loop.exec();
  return std::move(*outcome);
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
