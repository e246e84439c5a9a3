#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace ostrel {

// The kind of device the app runs on. A desktop is neither a phone nor a tablet.
enum class DeviceIdiom { Phone, Pad, Unspecified };

// The device the app runs on: its idiom and its hardware model identifier ("iPad7,5"; the
// kernel's machine name elsewhere). The identifier is read only when asked for.
struct DeviceClass {
  DeviceIdiom idiom = DeviceIdiom::Unspecified;
  std::function<QString()> modelIdentifier;

  // This machine: on Linux the idiom is unspecified and the identifier the kernel's machine name.
  static DeviceClass current();
};

// The kernel's machine name from `uname`; empty when it cannot be read.
QString deviceModelIdentifier();

// The characters of a zero-filled machine field: every non-zero byte in order (zero bytes are
// skipped, not taken as the end), each as the Latin-1 character of that byte.
QString machineIdentifierFromField(QByteArrayView field);

// An iPad of the sixth generation or earlier (identifier "iPad5,", "iPad6," or "iPad7,"). Only a
// tablet can be one; for other devices the identifier is not read.
bool isOlderIPad(const DeviceClass& device);

}  // namespace ostrel
