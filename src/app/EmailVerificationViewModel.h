#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>

#include "app/ContentViewModel.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"

namespace ostrel {

class Clock;
class GRPCLoginService;

// The e-mail verification screen: verify the mailed code, ask for a new one under the server's
// countdown, or go back to the sign-in form. Its state is the root model's (the code field, the
// status line, the two server times, the busy flag); this model adds the actions, the derived
// texts and the one-second "verification-timer" that advances the server time while the screen
// is shown. It owns its tasks and ends them when it goes. Main thread only.
class EmailVerificationViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the verification screen's model")
  Q_PROPERTY(ContentViewModel* root READ root CONSTANT)
  Q_PROPERTY(QString email READ email NOTIFY changed)
  Q_PROPERTY(qint64 remaining READ remaining NOTIFY changed)
  Q_PROPERTY(QString resendTitle READ resendTitle NOTIFY changed)
  Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY changed)
  Q_PROPERTY(double resendOpacity READ resendOpacity NOTIFY changed)
  Q_PROPERTY(bool codeComplete READ codeComplete NOTIFY changed)
  Q_PROPERTY(bool verifyEnabled READ verifyEnabled NOTIFY changed)
  Q_PROPERTY(double verifyOpacity READ verifyOpacity NOTIFY changed)
  Q_PROPERTY(QString verifyTitle READ verifyTitle NOTIFY changed)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)

public:
  struct Environment {
    ContentViewModel* root = nullptr;
    GRPCLoginService* gameClient = nullptr;
    Clock* clock = nullptr;
  };

  explicit EmailVerificationViewModel(Environment environment, QObject* parent = nullptr);
  ~EmailVerificationViewModel() override;

  ContentViewModel* root() const { return env_.root; }
  // The e-mail as typed in the sign-in form (empty when the screen opened at launch).
  QString email() const;
  qint64 remaining() const;
  QString resendTitle() const;
  bool resendEnabled() const;
  double resendOpacity() const;
  bool codeComplete() const;
  bool verifyEnabled() const;
  double verifyOpacity() const;
  QString verifyTitle() const;
  bool isLoading() const;

  Q_INVOKABLE void verifyEmailCode();
  Q_INVOKABLE void resendVerificationCode();
  Q_INVOKABLE void backToLogin();

  // The screen appears and goes: the timer runs in between.
  Q_INVOKABLE void startTimer();
  Q_INVOKABLE void stopTimer();
  bool isTimerRunning() const { return timer_.has_value() && !timer_->isFinished(); }

Q_SIGNALS:
  void changed();

private:
  using Lifetime = std::shared_ptr<bool>;
  TaskBody runTimer(std::stop_token stop);
  TaskBody runVerify(QString code, std::stop_token stop);
  QCoro::Task<void> runResend();
  // Whether the screen an action started on is still the one shown: not left by "Back to
  // Login", a sign-out or a sign-in since.
  bool isStillShown(quint64 visit) const;
  // Whether an action may go on writing to the screen it started on; once that screen was left,
  // a late reply only ends the busy state.
  bool carriesOn(quint64 visit);
  // Awaits a verify or resend call. A failure or a refused reply (not ok, or not `accepted`)
  // turns the status line red with its text, `refusedText` when the server gives none, and ends
  // the busy state. False then, when the screen was left, or with this model gone.
  template <typename Reply>
  QCoro::Task<bool> callAccepted(QCoro::Task<Reply> call, bool (Reply::*accepted)() const,
                                 int refusedCode, QLatin1StringView refusedText, quint64 visit);

  Environment env_;
  quint64 visit_ = 0;
  std::optional<CancellableTask> timer_;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
