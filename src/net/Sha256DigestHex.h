#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace ostrel {

// A SHA-256 digest as one two-digit lower-case hexadecimal text per byte, in order; joined
// without separator they make the 64-character digest text.
QStringList sha256DigestHexBytes(QByteArrayView digest);

}  // namespace ostrel
