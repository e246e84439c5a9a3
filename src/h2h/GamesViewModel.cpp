/*
 * Presents at most one of two games over a hub with two fixed cards. Opening a game copies the
 * services it needs out of the hub's environment, builds its model with a close callback that
 * leads back here, raises its flag and then signals. Closing lowers the flag, hands the model to a
 * ReleasedModel and signals. Both flags and both models share one change signal, so they are
 * updated before it goes out.
 */
#include "h2h/GamesViewModel.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "h2h/GamesKeys.h"
#include "platform/ReleasedModel.h"

namespace ostrel {

namespace {

// The system colours of the dark appearance.
constexpr QLatin1StringView kAccentGreen{"#30d158"};
constexpr QLatin1StringView kAccentOrange{"#ff9f0a"};

QVariantMap chip(QLatin1StringView label, QLatin1StringView value) {
  return {{QStringLiteral("label"), QString(label)}, {QStringLiteral("value"), QString(value)}};
}

}  // namespace

GamesViewModel::GamesViewModel(Environment environment, std::function<void()> onClose,
                               QObject* parent)
    : QObject(parent), env_(environment), onClose_(std::move(onClose)) {}

GamesViewModel::~GamesViewModel() = default;

// Builds the same two maps on each call from constants alone, so no hub object is needed. The
// entrance delays of 0.02 and 0.08 start the second card 0.06 seconds after the first.
QVariantList GamesViewModel::gameModes() {
  using namespace GamesText;
  const QVariantMap keepyUppy{
      {QStringLiteral("destination"), QStringLiteral("keepyUppy")},
      {QStringLiteral("accent"), QString(kAccentGreen)},
      {QStringLiteral("artworkName"), QStringLiteral("gamesKeepyUppyArt")},
      {QStringLiteral("symbol"), QStringLiteral("soccerball")},
      {QStringLiteral("title"), QString(keepyTitle)},
      {QStringLiteral("subtitle"), QString(keepySubtitle)},
      {QStringLiteral("primaryLabel"), QString(keepyPrimary)},
      {QStringLiteral("chips"),
       QVariantList{chip(chipMode, chipArcade), chip(chipGoal, chipKeepItUp)}},
      {QStringLiteral("errorLabel"), QString()},
      {QStringLiteral("accessibilityLabel"), QString(keepyTitle)},
      {QStringLiteral("entranceDelay"), 0.02},
  };
  const QVariantMap h2h{
      {QStringLiteral("destination"), QStringLiteral("h2h")},
      {QStringLiteral("accent"), QString(kAccentOrange)},
      {QStringLiteral("artworkName"), QStringLiteral("gamesH2HArt")},
      {QStringLiteral("symbol"), QStringLiteral("figure.soccer")},
      {QStringLiteral("title"), QString(h2hTitle)},
      {QStringLiteral("subtitle"), QString(h2hSubtitle)},
      {QStringLiteral("primaryLabel"), QString(h2hPrimary)},
      {QStringLiteral("chips"),
       QVariantList{chip(chipMode, chipSquadVsSquad), chip(chipType, chipMatchCentre)}},
      {QStringLiteral("errorLabel"), QString(offline)},
      {QStringLiteral("accessibilityLabel"), QString(h2hTitle)},
      {QStringLiteral("entranceDelay"), 0.08},
  };
  return {keepyUppy, h2h};
}

void GamesViewModel::appear() {
  if (cardsVisible_) return;
  cardsVisible_ = true;
  Q_EMIT cardsVisibleChanged();
}

void GamesViewModel::openKeepyUppy() {
  // While either game is up, a second request is dropped, so a double tap cannot replace a model
  // that is on screen.
  if (showKeepyUppy_ || showH2H_) return;
  // The callback may outlive the hub. A QPointer turns null when its object is destroyed, and a
  // late close then does nothing.
  const QPointer<GamesViewModel> self(this);
  KeepyUppyGame::Environment game{
      .settings = env_.settings,
      .clock = env_.clock,
      .scenePhase = env_.scenePhase,
      .gameClient = env_.gameClient,
      .gamesClient = env_.gamesClient,
  };
  keepyUppyGame_ = std::make_unique<KeepyUppyGame>(game, [self] {
    if (self) self->closeKeepyUppy();
  });
  showKeepyUppy_ = true;
  Q_EMIT presentationChanged();
}

void GamesViewModel::openH2H() {
  if (showKeepyUppy_ || showH2H_) return;
  const QPointer<GamesViewModel> self(this);
  H2HLobbyViewModel::Environment lobby{
      .gamesClient = env_.gamesClient,
      .store = env_.teamStore,
      .clock = env_.clock,
      .random = env_.random,
      .settings = env_.settings,
      .teams = env_.teamsServices,
  };
  H2HLobbyViewModel::Callbacks callbacks;
  callbacks.onClose = [self] {
    if (self) self->closeH2H();
  };
  lobbyViewModel_ = std::make_unique<H2HLobbyViewModel>(lobby, std::move(callbacks));
  showH2H_ = true;
  Q_EMIT presentationChanged();
}

void GamesViewModel::closeKeepyUppy() {
  if (!showKeepyUppy_) return;
  // The flag drops first, so a close that comes back in during the steps below returns at the
  // guard.
  showKeepyUppy_ = false;
  if (keepyUppyGame_) {
    // A game still on screen ends with it; its model goes once the screen has let go of it.
    keepyUppyGame_->disappear();
  }
  // This local is declared before the signal and so is destroyed after it, once directly connected
  // bindings have read the new state.
  const ReleasedModel leaving(keepyUppyGame_);
  Q_EMIT presentationChanged();
}

void GamesViewModel::closeH2H() {
  if (!showH2H_) return;
  showH2H_ = false;
  const ReleasedModel leaving(lobbyViewModel_);
  Q_EMIT presentationChanged();
}

void GamesViewModel::close() {
  // The close of a game that is not up returns at its guard without a signal. The owner's callback
  // comes last, when neither game is presented any more.
  closeKeepyUppy();
  closeH2H();
  if (onClose_) onClose_();
}

}  // namespace ostrel
