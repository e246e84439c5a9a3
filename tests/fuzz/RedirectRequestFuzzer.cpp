// The loopback redirect listener's request parser, over bytes as they come from the socket: the
// whole input and, as a browser may send it in two reads, its first part.

#include <QUrlQuery>
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "platform/LoopbackRedirectListener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QString path = QStringLiteral("/oauth2/callback");
  const QByteArray received = fuzz::bytesOf(data, size);
  const RedirectRequest whole = parseRedirectRequest(received, path);
  if (whole.query) {
    (void)whole.query->queryItems(QUrl::FullyDecoded);
    (void)whole.query->queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  }
  if (size > 1) (void)parseRedirectRequest(QByteArrayView(received).first(size / 2), path);
  return 0;
}
