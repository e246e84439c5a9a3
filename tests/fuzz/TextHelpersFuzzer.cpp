// Hostile text through the shared text rules: card-face names, capitalised and trimmed labels,
// masked e-mail addresses, the Unicode helpers under them and card-id keys.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "platform/EmailAddresses.h"
#include "players/CardKeys.h"
#include "players/TextHelpers.h"
#include "players/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
  (void)makeShortDisplayName(text);
  (void)capitalizedWords(text);
  const QString trimmed = trimmedText(text);
  fuzz::require(trimmedText(trimmed) == trimmed);
  (void)maskEmailAddresses(text, QStringLiteral("***"));
  const QString key = foldSearchKey(text);
  fuzz::require(keepAlphanumerics(key) == key);

  using namespace ostrel::unicode;
  const std::string utf8 = text.toStdString();
  (void)isAscii(utf8);
  (void)trimWhitespaceAndNewlines(utf8);
  (void)upperCased(utf8);
  for (const std::string_view character : graphemeClusters(utf8)) {
    (void)startsWithAlphabetic(character);
    (void)startsWithNumeric(character);
  }
  (void)normalizeCardKey(utf8);
  return 0;
}
