#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "trading/profile/TradingProfileEditors.h"

namespace ostrel {

// The badge picker: a flag from the grid, a pasted custom badge (its first 4 characters) or none,
// written at once through the presenter's binding (the hub's: the signed-in account's badge);
// each choice closes the sheet through `onDismiss`. Main thread only.
class TradingBadgePickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trading hub makes the badge picker's model")

  Q_PROPERTY(QString badgeEmoji READ badgeEmoji NOTIFY badgeEmojiChanged)
  // The badge, or "None".
  Q_PROPERTY(QString currentBadgeText READ currentBadgeText NOTIFY badgeEmojiChanged)
  Q_PROPERTY(bool canClearBadge READ canClearBadge NOTIFY badgeEmojiChanged)
  Q_PROPERTY(QStringList commonFlags READ commonFlags CONSTANT)
  Q_PROPERTY(QString custom READ custom WRITE setCustom NOTIFY customChanged)
  Q_PROPERTY(bool canSaveCustomBadge READ canSaveCustomBadge NOTIFY customChanged)

public:
  TradingBadgePickerViewModel(TextBinding badgeEmoji, std::function<void()> onDismiss,
                              QObject* parent = nullptr);
  ~TradingBadgePickerViewModel() override;

  QString badgeEmoji() const;
  QString currentBadgeText() const;
  bool canClearBadge() const { return !badgeEmoji().isEmpty(); }
  QStringList commonFlags() const { return commonBadgeFlags(); }
  const QString& custom() const { return custom_; }
  void setCustom(const QString& text);
  bool canSaveCustomBadge() const;

  // The picker came on screen: the custom field starts with the current badge.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void pickFlag(const QString& flag);
  Q_INVOKABLE void clearBadge();
  Q_INVOKABLE void saveCustomBadge();
  // "Close": no change.
  Q_INVOKABLE void close();

Q_SIGNALS:
  void badgeEmojiChanged();
  void customChanged();

private:
  void write(const QString& badge);

  TextBinding badgeEmoji_;
  std::function<void()> onDismiss_;
  QString custom_;
};

}  // namespace ostrel
