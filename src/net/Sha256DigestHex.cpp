/*
 * Turns each digest byte into its own text: 0x0a 0xff gives "0a", "ff"; no bytes give an empty
 * list.
 */
#include "net/Sha256DigestHex.h"

#include "platform/Crypto.h"

namespace ostrel {

QStringList sha256DigestHexBytes(QByteArrayView digest) {
  QStringList bytes;
  bytes.reserve(digest.size());
  for (qsizetype i = 0; i < digest.size(); ++i) bytes.append(Crypto::hex(digest.sliced(i, 1)));
  return bytes;
}

}  // namespace ostrel
