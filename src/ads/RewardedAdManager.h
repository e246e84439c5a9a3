#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <list>

#include "platform/AdsProvider.h"
#include "platform/CancellableTask.h"

namespace ostrel {

// One rewarded ad at a time for the screen that owns it: loads it, says whether it is ready and
// shows it. Every showing ends with an outcome for the caller, reward or not; afterwards the next
// ad is loaded at once. Without a provider or an ad unit id it never becomes ready and requests
// nothing. Main thread only.
class RewardedAdManager : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)

public:
  RewardedAdManager(AdsProvider* provider, QString adUnitID, QObject* parent = nullptr);

  bool isReady() const { return isReady_; }

  // Starts loading one ad and returns at once. A load failure writes one console line.
  void load();
  // Shows the loaded ad; `Failed` at once when none is ready.
  QCoro::Task<RewardedAdOutcome> present();

Q_SIGNALS:
  void isReadyChanged();

private:
  QCoro::Task<void> runLoad();
  void setReady(bool ready);

  AdsProvider* provider_;
  QString adUnitID_;
  bool isReady_ = false;
  std::list<CancellableTask> loads_;
};

}  // namespace ostrel
