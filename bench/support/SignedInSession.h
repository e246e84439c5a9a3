#pragma once

// Header-only: the programs that include it link the network library.

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QThread>
#include <exception>
#include <optional>

#include "net/GRPCLoginService.h"
#include "net/GameClientKeys.h"
#include "net/KeychainService.h"
#include "platform/AppError.h"

namespace ostrel::bench {

// Runs the event loop until `task` has ended; its error, if any, as text.
template <typename T>
std::optional<QString> runToEnd(QCoro::Task<T> task) {
  bool done = false;
  std::optional<QString> error;
  auto body = [](QCoro::Task<T> inner, bool* finished,
                 std::optional<QString>* failure) -> QCoro::Task<void> {
    try {
      co_await std::move(inner);
    } catch (const AppError& e) {
      *failure = e.message();
    } catch (const std::exception& e) {
      *failure = QString::fromUtf8(e.what());
    }
    *finished = true;
  };
  QCoro::Task<void> running = body(std::move(task), &done, &error);
  QElapsedTimer guard;
  guard.start();
  while (!done && guard.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  if (!done) return QStringLiteral("no answer within 30 s");
  return error;
}

// Signs in through the app's own game client and waits until the session is in the secret
// store, where the app's restore at launch looks for it; the failure, if any, as text.
inline std::optional<QString> signInAndKeepSession(const QString& username,
                                                   const QString& password) {
  if (const auto error = runToEnd(GRPCLoginService::shared().login(username, password))) {
    return QStringLiteral("sign-in failed: ") + *error;
  }
  const QString account(KeychainAccount::sessionToken);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::optional<QString> token;
    auto load = [&token, &account]() -> QCoro::Task<void> {
      token = co_await KeychainService::shared().load(account);
    };
    if (const auto error = runToEnd(load())) return QStringLiteral("keychain: ") + *error;
    if (token) return std::nullopt;
    QThread::msleep(20);
  }
  return QStringLiteral("the session never reached the secret store");
}

}  // namespace ostrel::bench
