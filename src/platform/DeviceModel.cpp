/*
 * Reads the machine name from uname and tests it against iPad prefixes. A DeviceClass carries the
 * lookup function, not its result, so the name is read only when asked for.
 */
#include "platform/DeviceModel.h"

#include <sys/utsname.h>

#include <cstring>

namespace ostrel {

DeviceClass DeviceClass::current() {
  return {DeviceIdiom::Unspecified, deviceModelIdentifier};
}

QString deviceModelIdentifier() {
  struct utsname info;
  std::memset(&info, 0, sizeof info);
  // A failure leaves the record zero-filled, which reads as an empty identifier.
  (void)uname(&info);
  return machineIdentifierFromField(QByteArrayView(info.machine, sizeof info.machine));
}

QString machineIdentifierFromField(QByteArrayView field) {
  QString identifier;
  for (const char byte : field) {
    // The cast keeps bytes above 0x7F from being sign-extended.
    if (byte != '\0') identifier.append(QChar(static_cast<unsigned char>(byte)));
  }
  return identifier;
}

bool isOlderIPad(const DeviceClass& device) {
  if (device.idiom != DeviceIdiom::Pad) return false;
  const QString identifier = device.modelIdentifier ? device.modelIdentifier() : QString();
  // The comma closes the family number: "iPad7,5" matches, "iPad70,1" doesn't. An empty identifier
  // matches nothing.
  for (const char* prefix : {"iPad7,", "iPad6,", "iPad5,"}) {
    if (identifier.startsWith(QLatin1StringView(prefix))) return true;
  }
  return false;
}

}  // namespace ostrel
