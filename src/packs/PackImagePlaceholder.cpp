/*
 * Derives a placeholder tile's initials and accent colour from the pack's texts alone, so the same
 * pack looks the same each time.
 */
#include "packs/PackImagePlaceholder.h"

#include <QStringList>
#include <array>

namespace ostrel {

QString packPlaceholderInitials(const std::optional<QString>& fallbackTitle) {
  const QString title = fallbackTitle.value_or(QStringLiteral("Pack"));
  QString initials;
  int words = 0;
  bool inWord = false;
  // Whole code points are walked, so a letter outside the basic plane is not split into
  // surrogates. "Gold & Icons 2024" gives "GI": the ampersand separates, and the third word is
  // over the limit.
  for (const char32_t scalar : title.toUcs4()) {
    const bool partOfWord = QChar::isLetterOrNumber(scalar);
    if (partOfWord && !inWord && words < 2) {
      initials += QString::fromUcs4(&scalar, 1);
      ++words;
    }
    inWord = partOfWord;
  }
  return initials.isEmpty() ? QStringLiteral("PK") : initials.toUpper();
}

int packPlaceholderAccentIndex(const std::optional<QString>& fallbackTitle,
                               const std::optional<QString>& imagePath) {
  const QString seed = fallbackTitle ? *fallbackTitle
                       : imagePath   ? *imagePath
                                     : QStringLiteral("pack");
  // "AB" sums to 65 + 66 = 131, which gives entry 1; an empty title gives 0.
  quint64 sum = 0;
  for (const char32_t scalar : seed.toUcs4()) sum += scalar;
  return static_cast<int>(sum % 5);
}

QColor packPlaceholderAccent(int index) {
  static const std::array<QColor, 5> palette = {
      QColor::fromRgbF(0.28f, 0.67f, 0.98f), QColor::fromRgbF(0.39f, 0.81f, 0.63f),
      QColor::fromRgbF(0.92f, 0.74f, 0.26f), QColor::fromRgbF(0.76f, 0.46f, 0.94f),
      QColor::fromRgbF(0.96f, 0.49f, 0.35f)};
  // `%` keeps the sign in C++, so -1 needs the added 5 to land on entry 4.
  return palette[static_cast<std::size_t>(((index % 5) + 5) % 5)];
}

}  // namespace ostrel
