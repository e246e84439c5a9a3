#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "h2h/H2HMatchViewModel.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class Clock;
class GamesGRPCService;
class MyTeamStore;
class RandomSource;

// The head-to-head lobby as it stands for now: one quick-match action that sends the first
// saved squad through QuickH2H and presents the match screen for the match in the reply; the
// match screen's close brings the lobby back. One request at a time; a reply that comes after
// the lobby closed is dropped.
class H2HLobbyViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The games hub makes the lobby's model")

  Q_PROPERTY(QString squadName READ squadName NOTIFY squadChanged)
  Q_PROPERTY(bool hasSquad READ hasSquad NOTIFY squadChanged)
  Q_PROPERTY(bool isStartingMatch READ isStartingMatch NOTIFY stateChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
  Q_PROPERTY(QObject* matchViewModel READ matchViewModelObject NOTIFY matchViewModelChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    GamesGRPCService* gamesClient = nullptr;  // none: the shared client
    MyTeamStore* store = nullptr;             // none: the shared store
    Clock* clock = nullptr;                   // none: the shared clock (the match screen's)
    RandomSource* random = nullptr;           // none: the system's (replay ids)
  };
  struct Callbacks {
    std::function<void()> onClose;
  };

  H2HLobbyViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~H2HLobbyViewModel() override;

  QString squadName() const;
  bool hasSquad() const;
  bool isStartingMatch() const { return isStartingMatch_; }
  QString errorText() const { return errorText_; }
  H2HMatchViewModel* matchViewModel() const { return matchViewModel_.get(); }
  QObject* matchViewModelObject() const { return matchViewModel_.get(); }
  static QVariantMap texts();

  // The quick-match button: does nothing while a request is in flight or a match is shown.
  Q_INVOKABLE void startQuickMatch();
  // The same, awaitable.
  QCoro::Task<void> quickMatch();
  // The close button: drops a request in flight, then calls onClose.
  Q_INVOKABLE void close();

Q_SIGNALS:
  void squadChanged();
  void stateChanged();
  void matchViewModelChanged();

private:
  void presentMatch(SimulatedMatch match);
  void dismissMatch();

  Environment env_;
  Callbacks callbacks_;
  bool isStartingMatch_ = false;
  QString errorText_;
  bool closed_ = false;
  std::unique_ptr<H2HMatchViewModel> matchViewModel_;
  CancellableTask request_;
};

}  // namespace ostrel
