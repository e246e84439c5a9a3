#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace ostrel {

// The search sheet's one rule, for QML: a username can be sent when something is left after
// trimming white space and line breaks (it is sent as typed).
class TradingSearchSheetRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  Q_INVOKABLE static bool canSend(const QString& username);
};

}  // namespace ostrel
