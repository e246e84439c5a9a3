#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <optional>

#include <qcoro/qcorotask.h>

namespace ostrel {

// The requests that must reach the server once (apply a swap, claim, buy, open, submit), while
// they are in flight, by account: a screen that is left and opened again, or opened by another
// route, finds its request still running and sends it no second time. A request is named by its
// kind ("ApplySwap") and its id (the swap's). Main thread; the app's registry is `shared`.
//
// It is also where such a request runs (`run`): leaving a screen ends the screen's wait, never a
// request that changes what the account holds, so the flow that sends it and applies its outcome
// belongs here and not to the screen.
class OnceOnlyRequests : public QObject {
  Q_OBJECT

public:
  // Keeps one request marked as in flight until it is destroyed (or `release`d).
  class Hold {
  public:
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();
    void release();

  private:
    friend class OnceOnlyRequests;
    Hold(OnceOnlyRequests* registry, QString account, QString kind, QString id);

    QPointer<OnceOnlyRequests> registry_;
    QString account_;
    QString kind_;
    QString id_;
  };

  OnceOnlyRequests() = default;
  static OnceOnlyRequests& shared();

  // Marks the request as in flight for `account` (none: nobody signed in); nothing when it is in
  // flight already, so the caller sends nothing.
  std::optional<Hold> begin(const std::optional<QString>& account, QLatin1StringView kind,
                            const QString& id);
  // The ids of that kind in flight for `account`, in no particular order.
  QStringList inFlight(const std::optional<QString>& account, QLatin1StringView kind) const;

  // Runs `flow` here to its end, the request in flight until then, and completes when it has
  // ended (true), or at once (false) with nothing run when the request is in flight already. A
  // caller that stops waiting (its screen went) leaves the flow running. The flow takes its
  // account's scope before its first await and applies nothing once that account has left.
  QCoro::Task<bool> run(std::optional<QString> account, QLatin1StringView kind, QString id,
                        std::function<QCoro::Task<void>()> flow);

Q_SIGNALS:
  // A request's hold was released: its answer (and what the holder did with it) is in.
  void ended(const QString& account, const QString& kind, const QString& id);

private:
  static QString keyOf(const QString& account, const QString& kind);
  void end(const QString& account, const QString& kind, const QString& id);

  // Account and kind -> the ids in flight.
  QHash<QString, QSet<QString>> inFlight_;
  // The flows of `run` still going, and some ended ones until the next start.
  std::list<QCoro::Task<void>> running_;
};

}  // namespace ostrel
