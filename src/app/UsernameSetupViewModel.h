#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/CancellableTask.h"

namespace ostrel {

class KeychainService;
class Settings;
class TradingGRPCService;

// Why `name` (already trimmed) cannot be a username: too short (in user-perceived characters),
// a scalar outside letters, marks, digits and "_", or a blocked word, checked in that order.
// No value when it can be one.
std::optional<QString> usernameSetupError(const QString& name);

// The state and actions of the username setup screen: the signed-in player picks the public
// name, which is registered with the trading server through a trading login and then stored
// ("trading_display_name", the keychain item "tradingDisplayName", "has_set_username").
// `complete` follows each successful save once, after `isSaving` has turned false. It owns its
// save task; the stores in its environment must outlive that task. One model serves every
// presentation of the cover: `endPresentation` gives the next one the initial state. Main thread
// only.
class UsernameSetupViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the username setup's model")
  Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
  Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
  Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
  Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
  Q_PROPERTY(QString savingTitle READ savingTitle CONSTANT)

public:
  struct Environment {
    TradingGRPCService* tradingClient = nullptr;
    KeychainService* keychain = nullptr;
    Settings* settings = nullptr;
  };

  explicit UsernameSetupViewModel(Environment environment, QObject* parent = nullptr);
  ~UsernameSetupViewModel() override;

  const QString& draft() const { return draft_; }
  void setDraft(const QString& draft);
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasError() const { return errorMessage_.has_value(); }
  bool isSaving() const { return isSaving_; }
  QString title() const;
  QString subtitle() const;
  QString placeholder() const;
  QString saveTitle() const;
  QString savingTitle() const;

  // The screen appears: an empty draft takes the stored display name.
  Q_INVOKABLE void prefillDraft();
  // The save button: checks the trimmed draft, then registers and stores it in the background.
  // Does nothing while a save runs.
  Q_INVOKABLE void saveUsername();
  // The cover went away (its account signed out, or the name was saved): every property is back
  // at its default, and a save still running is forgotten, so that its answer stores nothing and
  // shows nothing.
  Q_INVOKABLE void endPresentation();

Q_SIGNALS:
  void draftChanged();
  void errorMessageChanged();
  void isSavingChanged();
  // The name is registered and stored.
  void complete();

private:
  // What a save task still reads once it has its answer, also after the model went.
  struct Presence {
    bool alive = true;
    quint64 presentation = 0;
  };

  QCoro::Task<void> runSaveTask(QString name);
  void setErrorMessage(std::optional<QString> message);
  void setSaving(bool saving);

  Environment env_;
  std::shared_ptr<Presence> presence_ = std::make_shared<Presence>();
  QString draft_;
  std::optional<QString> errorMessage_;
  bool isSaving_ = false;
  CancellableTask saveTask_;
};

}  // namespace ostrel
