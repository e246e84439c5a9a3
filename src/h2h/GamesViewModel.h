#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>

#include "h2h/H2HLobbyViewModel.h"
#include "h2h/KeepyUppyGame.h"

namespace ostrel {

class MyTeamStore;
class RandomSource;

// The games hub: its two fixed game-mode cards, their entrance (once per hub), and which game
// covers it: the keepy-uppy game or the head-to-head lobby (each one's model while presented). It
// fetches nothing. Main thread only.
class GamesViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the games hub's model")
  Q_PROPERTY(bool showKeepyUppy READ showKeepyUppy NOTIFY presentationChanged)
  Q_PROPERTY(bool showH2H READ showH2H NOTIFY presentationChanged)
  Q_PROPERTY(QObject* keepyUppyGame READ keepyUppyGameObject NOTIFY presentationChanged)
  Q_PROPERTY(QObject* lobbyViewModel READ lobbyViewModelObject NOTIFY presentationChanged)
  Q_PROPERTY(bool cardsVisible READ cardsVisible NOTIFY cardsVisibleChanged)
  Q_PROPERTY(QVariantList gameModes READ gameModes CONSTANT)

public:
  // What the presented games need; none: the app's own.
  struct Environment {
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    ScenePhaseSource* scenePhase = nullptr;
    GRPCLoginService* gameClient = nullptr;
    GamesGRPCService* gamesClient = nullptr;
    MyTeamStore* teamStore = nullptr;
    RandomSource* random = nullptr;
    TeamsServices teamsServices;  // empty members: the app's own
  };

  GamesViewModel(Environment environment, std::function<void()> onClose, QObject* parent = nullptr);
  ~GamesViewModel() override;

  // The hub came on screen: the cards make their entrance the first time only.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void openKeepyUppy();
  Q_INVOKABLE void openH2H();
  Q_INVOKABLE void closeKeepyUppy();
  Q_INVOKABLE void closeH2H();
  // The back button.
  Q_INVOKABLE void close();

  bool showKeepyUppy() const { return showKeepyUppy_; }
  bool showH2H() const { return showH2H_; }
  bool cardsVisible() const { return cardsVisible_; }
  KeepyUppyGame* keepyUppyGame() const { return keepyUppyGame_.get(); }
  H2HLobbyViewModel* lobbyViewModel() const { return lobbyViewModel_.get(); }
  // The two cards, top to bottom, as the cards draw them: accent ("green", "orange"),
  // artworkName, symbol, title, subtitle, primaryLabel, chips [{label, value}], errorLabel,
  // accessibilityLabel, destination ("keepyUppy", "h2h") and entranceDelay in seconds.
  static QVariantList gameModes();

Q_SIGNALS:
  void presentationChanged();
  void cardsVisibleChanged();

private:
  QObject* keepyUppyGameObject() const { return keepyUppyGame_.get(); }
  QObject* lobbyViewModelObject() const { return lobbyViewModel_.get(); }

  Environment env_;
  std::function<void()> onClose_;
  bool showKeepyUppy_ = false;
  bool showH2H_ = false;
  bool cardsVisible_ = false;
  std::unique_ptr<KeepyUppyGame> keepyUppyGame_;
  std::unique_ptr<H2HLobbyViewModel> lobbyViewModel_;
};

}  // namespace ostrel
