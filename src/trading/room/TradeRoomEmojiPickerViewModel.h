#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

namespace ostrel {

class Settings;

// The emoji sheet of the trade room: its sections from the stored recent list, and a pick that
// stores the new recent list, hands the emoji to `onPick` and then closes through `onDismiss`.
// "Close" only dismisses. Main thread only.
class TradeRoomEmojiPickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The trade room makes the emoji picker's model")

  // [{title, emojis}], rebuilt when the stored list changes.
  Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

public:
  TradeRoomEmojiPickerViewModel(Settings& settings, std::function<void(const QString&)> onPick,
                                std::function<void()> onDismiss, QObject* parent = nullptr);
  ~TradeRoomEmojiPickerViewModel() override;

  QVariantList sections() const;

  Q_INVOKABLE void pick(const QString& emoji);
  Q_INVOKABLE void close();
  // The grid's column count on a row `width` points wide.
  Q_INVOKABLE int columnCount(double width) const;

Q_SIGNALS:
  void sectionsChanged();

private:
  QString storedRecent() const;

  Settings& settings_;
  std::function<void(const QString&)> onPick_;
  std::function<void()> onDismiss_;
};

}  // namespace ostrel
