#include "h2h/H2HLobbyViewModel.h"

#include <QPointer>

#include "messages/games.pb.h"
#include "net/GamesGRPCService.h"
#include "platform/AppError.h"
#include "platform/EmailAddresses.h"
#include "platform/Random.h"
#include "teams/MyTeamStore.h"

namespace ostrel {

namespace {

const QString kNoSquad = QStringLiteral("Select a valid 11-player owned squad first.");
const QString kNoMatch = QStringLiteral("No match came back. Try again.");

}  // namespace

H2HLobbyViewModel::H2HLobbyViewModel(Environment environment, Callbacks callbacks, QObject* parent)
    : QObject(parent), env_(std::move(environment)), callbacks_(std::move(callbacks)) {
  if (!env_.store) env_.store = &MyTeamStore::shared();
  if (!env_.random) env_.random = &systemRandom();
  connect(env_.store, &MyTeamStore::teamsChanged, this, &H2HLobbyViewModel::squadChanged);
}

H2HLobbyViewModel::~H2HLobbyViewModel() = default;

QString H2HLobbyViewModel::squadName() const {
  const auto& teams = env_.store->teams();
  return teams.empty() ? QString() : teams.front().name;
}

bool H2HLobbyViewModel::hasSquad() const {
  return !env_.store->teams().empty();
}

QVariantMap H2HLobbyViewModel::texts() {
  return {
      {QStringLiteral("title"), QStringLiteral("Head-to-Head")},
      {QStringLiteral("quickMatch"), QStringLiteral("Quick Match")},
      {QStringLiteral("squadPrefix"), QStringLiteral("Squad: ")},
      {QStringLiteral("noSquad"), kNoSquad},
  };
}

void H2HLobbyViewModel::startQuickMatch() {
  if (isStartingMatch_ || matchViewModel_ || closed_) return;
  request_ =
      CancellableTask([this](std::stop_token) -> QCoro::Task<void> { co_await quickMatch(); });
}

QCoro::Task<void> H2HLobbyViewModel::quickMatch() {
  if (isStartingMatch_ || matchViewModel_ || closed_) co_return;
  const auto& teams = env_.store->teams();
  if (teams.empty()) {
    errorText_ = kNoSquad;
    Q_EMIT stateChanged();
    co_return;
  }
  const games::H2HTeam team = toH2HTeamProto(teams.front());
  isStartingMatch_ = true;
  errorText_.clear();
  Q_EMIT stateChanged();

  QPointer<H2HLobbyViewModel> self(this);
  // The shared client is made on first use, not with the lobby.
  GamesGRPCService* client = env_.gamesClient ? env_.gamesClient : &GamesGRPCService::shared();
  std::optional<games::QuickH2HResponse> reply;
  QString failure;
  try {
    reply = co_await client->quickH2H(team);
  } catch (const AppError& error) {
    failure = maskEmailAddresses(error.message(), QStringLiteral("User"));
  }
  if (!self || closed_) co_return;
  isStartingMatch_ = false;
  if (reply && reply->has_match()) {
    errorText_.clear();
    presentMatch(SimulatedMatch::initFromProto(reply->match(), *env_.random));
  } else {
    errorText_ = reply ? kNoMatch : failure;
  }
  Q_EMIT stateChanged();
}

void H2HLobbyViewModel::close() {
  closed_ = true;
  request_.cancel();
  if (callbacks_.onClose) callbacks_.onClose();
}

void H2HLobbyViewModel::presentMatch(SimulatedMatch match) {
  H2HMatchViewModel::Callbacks callbacks;
  callbacks.onClose = [this] { dismissMatch(); };
  matchViewModel_ = std::make_unique<H2HMatchViewModel>(
      std::move(match), H2HMatchViewModel::Environment{env_.clock}, std::move(callbacks));
  Q_EMIT matchViewModelChanged();
}

void H2HLobbyViewModel::dismissMatch() {
  if (!matchViewModel_) return;
  // The match screen's close runs inside its own model: release it after that returns.
  matchViewModel_.release()->deleteLater();
  Q_EMIT matchViewModelChanged();
}

}  // namespace ostrel
