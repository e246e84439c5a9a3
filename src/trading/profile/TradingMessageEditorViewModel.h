#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>

#include "trading/profile/TradingProfileEditors.h"

namespace ostrel {

// The status-message editor: every edit is cleaned at once (reaction lines removed, cut to
// `maxLength` characters, emptied when profane) and written through the presenter's binding;
// white space at either end stays while typing, and "Done" hands the trimmed text to `onSave`.
// Main thread only.
class TradingMessageEditorViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trading hub and the trade room make the message editor's model")

  // Written by the text editor on every change.
  Q_PROPERTY(QString message READ message WRITE edit NOTIFY messageChanged)
  // "12/40".
  Q_PROPERTY(QString counterText READ counterText NOTIFY messageChanged)
  Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
  struct Callbacks {
    std::function<void(QString)> onSave;
    std::function<void(QString)> onBlocked;
    std::function<void()> onDismiss;
  };

  TradingMessageEditorViewModel(TextBinding message, Callbacks callbacks, int maxLength,
                                QObject* parent = nullptr);
  ~TradingMessageEditorViewModel() override;

  QString message() const;
  QString counterText() const;
  int maxLength() const { return maxLength_; }

  // A change of the text by the player: the live cleaning.
  void edit(const QString& text);
  // "Done".
  Q_INVOKABLE void save();
  // "Clear".
  Q_INVOKABLE void clear();

Q_SIGNALS:
  void messageChanged();

private:
  void write(const QString& text);

  TextBinding message_;
  Callbacks callbacks_;
  int maxLength_;
};

}  // namespace ostrel
