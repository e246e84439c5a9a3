/*
 * Asks the power-profiles daemon over D-Bus which profile is active and turns the answer into a
 * yes or no. The known services are tried in order, and the first to report a string decides. When
 * none does, the result is an empty string, which differs from "power-saver" and so reads as off.
 */
#include "platform/PowerState.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace ostrel {

const LowPowerModeSource& LowPowerModeSource::system() {
  static const PowerProfilesLowPowerMode source;
  return source;
}

PowerProfilesLowPowerMode::PowerProfilesLowPowerMode(Bus bus, int timeoutMs)
    : bus_(bus), timeoutMs_(timeoutMs) {}

bool PowerProfilesLowPowerMode::isLowPowerModeEnabled() const {
  return activeProfile() == QLatin1StringView(powerSaverProfile);
}

QString PowerProfilesLowPowerMode::activeProfile() const {
  QDBusConnection bus =
      bus_ == Bus::System ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {};
  QDBusConnectionInterface* daemon = bus.interface();
  for (const Service& service : services) {
    const QString name = QString::fromLatin1(service.name);
    // Asking the bus first keeps an activatable daemon from being started by the property read.
    if (daemon && !daemon->isServiceRegistered(name).value()) continue;
    QDBusMessage get = QDBusMessage::createMethodCall(
        name, QString::fromLatin1(service.path), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << name << QStringLiteral("ActiveProfile");
    // Blocks the calling thread: with the default 250 ms, two registered but silent services cost
    // up to 500 ms here.
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
    // A reply without a variant unwraps to an invalid QVariant, which fails the type check below.
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() == QMetaType::QString) return value.toString();
  }
  return {};
}

}  // namespace ostrel
