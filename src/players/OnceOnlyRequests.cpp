/*
 * Keeps a set of request ids in flight for each account and kind, and refuses to begin one that is
 * already there. A successful begin hands out a Hold, whose release removes the id and emits the
 * ended signal. Running a flow moves its Hold into a coroutine stored in the registry, while the
 * caller waits only on a shared event.
 */
#include "players/OnceOnlyRequests.h"

#include <memory>
#include <utility>

#include "platform/OneShotEvent.h"

namespace ostrel {

namespace {

// The parameters are taken by value so that the coroutine owns them. The flow must stay alive too,
// since a coroutine made from a lambda reads its captures from the lambda object.
QCoro::Task<void> runHeld(OnceOnlyRequests::Hold hold, std::function<QCoro::Task<void>()> flow,
                          std::shared_ptr<OneShotEvent> ended) {
  try {
    co_await flow();
  } catch (...) {
    // A flow reports its own failures; one that escapes ends the request all the same.
  }
  // Released before the event is set, so a resumed waiter finds the id free again.
  hold.release();
  ended->set();
}

}  // namespace

OnceOnlyRequests::Hold::Hold(OnceOnlyRequests* registry, QString account, QString kind, QString id)
    : registry_(registry),
      account_(std::move(account)),
      kind_(std::move(kind)),
      id_(std::move(id)) {}

// The source loses its registry, so its destructor releases nothing and the request ends once.
OnceOnlyRequests::Hold::Hold(Hold&& other) noexcept
    : registry_(std::exchange(other.registry_, nullptr)),
      account_(std::move(other.account_)),
      kind_(std::move(other.kind_)),
      id_(std::move(other.id_)) {}

OnceOnlyRequests::Hold& OnceOnlyRequests::Hold::operator=(Hold&& other) noexcept {
  // Without this check, self-assignment would release the request it is meant to keep.
  if (this == &other) return *this;
  release();
  registry_ = std::exchange(other.registry_, nullptr);
  account_ = std::move(other.account_);
  kind_ = std::move(other.kind_);
  id_ = std::move(other.id_);
  return *this;
}

OnceOnlyRequests::Hold::~Hold() {
  release();
}

void OnceOnlyRequests::Hold::release() {
  // The pointer is cleared before the call, so a second release does nothing. It is also null when
  // the registry was destroyed first.
  if (OnceOnlyRequests* registry = std::exchange(registry_, nullptr)) {
    registry->end(account_, kind_, id_);
  }
}

OnceOnlyRequests& OnceOnlyRequests::shared() {
  static OnceOnlyRequests* registry = new OnceOnlyRequests();
  return *registry;
}

QString OnceOnlyRequests::keyOf(const QString& account, const QString& kind) {
  return kind + QLatin1Char('\n') + account;
}

std::optional<OnceOnlyRequests::Hold> OnceOnlyRequests::begin(const std::optional<QString>& account,
                                                              QLatin1StringView kind,
                                                              const QString& id) {
  const QString name = account.value_or(QString());
  // The lookup may create an empty set, but a refusal leaves none behind: a set that contains the
  // id is not empty.
  QSet<QString>& ids = inFlight_[keyOf(name, QString(kind))];
  if (ids.contains(id)) return std::nullopt;
  ids.insert(id);
  return Hold(this, name, QString(kind), id);
}

QStringList OnceOnlyRequests::inFlight(const std::optional<QString>& account,
                                       QLatin1StringView kind) const {
  const auto found = inFlight_.constFind(keyOf(account.value_or(QString()), QString(kind)));
  return found == inFlight_.constEnd() ? QStringList() : QStringList(found->begin(), found->end());
}

QCoro::Task<bool> OnceOnlyRequests::run(std::optional<QString> account, QLatin1StringView kind,
                                        QString id, std::function<QCoro::Task<void>()> flow) {
  std::optional<Hold> hold = begin(account, kind, id);
  if (!hold) co_return false;
  running_.remove_if([](const QCoro::Task<void>& task) { return task.isReady(); });
  const auto ended = std::make_shared<OneShotEvent>();
  running_.push_back(runHeld(std::move(*hold), std::move(flow), ended));
  co_await *ended;
  co_return true;
}

void OnceOnlyRequests::end(const QString& account, const QString& kind, const QString& id) {
  const QString key = keyOf(account, kind);
  auto found = inFlight_.find(key);
  if (found == inFlight_.end() || !found->remove(id)) return;
  // The emptied set goes before the signal, so a slot may begin the same request again without
  // disturbing an iterator still in use.
  if (found->isEmpty()) inFlight_.erase(found);
  Q_EMIT ended(account, kind, id);
}

}  // namespace ostrel
