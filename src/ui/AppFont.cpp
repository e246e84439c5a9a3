/*
 * Builds the app's QFonts for C++ callers and, through a singleton, for QML. A size is first
 * scaled by a table of text sizes, then stored in the font as whole pixels or, when fractional, as
 * points; fontPixelSize reads either form back. The weight picks the face, and appFontWithWeight
 * can alter it on a finished font. The singleton's one piece of state is the text-size category,
 * which it hands to the free functions.
 */
#include "ui/AppFont.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/UiFonts.h"

namespace ostrel {
namespace {

// Point sizes of each text style (rows, in the order of TextStyle) at each content size category
// (columns, in the order of ContentSizeCategory).
constexpr std::array<std::array<double, 12>, 11> textStyleSizes{{
    {31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60},  // large title
    {25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58},  // title
    {19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56},  // title 2
    {17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55},  // title 3
    {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53},  // headline
    {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53},  // body
    {13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51},  // callout
    {12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49},  // subheadline
    {12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44},  // footnote
    {11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43},  // caption
    {11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40},  // caption 2
}};

constexpr auto defaultCategory = static_cast<std::size_t>(ContentSizeCategory::Large);

// Falls back to 96 when there is no screen, so the divisions by it stay defined.
int logicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// QFont takes whole pixels only; a fractional size goes in as points at the DPI that text
// rendering converts points with.
void setPixelSizeF(QFont& font, double pixels) {
  // QFont refuses sizes of zero or less and would keep its default size.
  if (pixels <= 0) pixels = 1;
  // Scaling can leave a whole size off by a rounding error; the tolerance still stores it as
  // pixels. 13.5 pixels at 96 DPI go in as 10.125 points.
  if (std::abs(pixels - std::round(pixels)) < 1e-6) {
    font.setPixelSize(static_cast<int>(std::round(pixels)));
  } else {
    font.setPointSizeF(pixels * 72.0 / logicalDpi());
  }
}

}  // namespace

AppFontFace appFontFace(FontWeight weight) {
  switch (weight) {
    case FontWeight::Semibold:
    case FontWeight::Bold:
    case FontWeight::Heavy:
    case FontWeight::Black:
      return AppFontFace::Bold;
    default:
      return AppFontFace::CondensedMedium;
  }
}

double appFontPointSize(std::optional<TextStyle> style, double size, ContentSizeCategory category) {
  if (!style) return size;
  const auto& row = textStyleSizes.at(static_cast<std::size_t>(*style));
  // Body 17 at ExtraLarge gives 17 * 19 / 17 = 19; at Large the two table entries cancel out and
  // the size stays as given.
  return size * row.at(static_cast<std::size_t>(category)) / row.at(defaultCategory);
}

QFont appFont(std::optional<TextStyle> style, double size, FontWeight weight,
              ContentSizeCategory category) {
  const UiFontFamilies& families = uiFontFamilies();
  QFont font;
  if (appFontFace(weight) == AppFontFace::Bold) {
    font.setFamilies({families.bold});
    font.setWeight(QFont::Bold);
  } else {
    font.setFamilies({families.condensedMedium});
    font.setWeight(QFont::Medium);
  }
  setPixelSizeF(font, appFontPointSize(style, size, category));
  return font;
}

QFont appFontWithWeight(QFont base, int weight) {
  const UiFontFamilies& families = uiFontFamilies();
  // Matches only when the condensed face is the sole family. Weight 900 then becomes 800, the
  // weight of the heavy face; on the bold face 900 stays 900.
  if (weight >= QFont::ExtraBold && base.families() == QStringList{families.condensedMedium}) {
    base.setFamilies({families.condensedHeavy});
    weight = QFont::ExtraBold;
  }
  base.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  return base;
}

QString appFontBoldMarkup(const QString& text) {
  return QStringLiteral("<span style=\"font-family:'") + uiFontFamilies().bold +
         QStringLiteral("'; font-weight:700\">") + text.toHtmlEscaped() + QStringLiteral("</span>");
}

double fontPixelSize(const QFont& font) {
  // A font sized in points reports a pixel size of -1, so the point size is converted with the
  // same DPI that setPixelSizeF used.
  if (font.pixelSize() > 0) return font.pixelSize();
  return font.pointSizeF() * logicalDpi() / 72.0;
}

AppFontSingleton::AppFontSingleton(QObject* parent) : QObject(parent) {}

void AppFontSingleton::setContentSizeCategory(Category category) {
  if (category == category_) return;
  category_ = category;
  Q_EMIT contentSizeCategoryChanged();
}

QFont AppFontSingleton::font(double size, Weight weight) const {
  // The enums are cast by number, so the QML lists must keep the order of the C++ ones. Without a
  // style the category has no effect.
  return appFont(std::nullopt, size, static_cast<FontWeight>(weight),
                 static_cast<ContentSizeCategory>(category_));
}

QFont AppFontSingleton::styled(Style style, double size, Weight weight) const {
  return appFont(static_cast<TextStyle>(style), size, static_cast<FontWeight>(weight),
                 static_cast<ContentSizeCategory>(category_));
}

QFont AppFontSingleton::weighted(const QFont& base, int weight) const {
  return appFontWithWeight(base, weight);
}

QFont AppFontSingleton::tracked(const QFont& base, double spacing) const {
  QFont font = base;
  // PercentageSpacing would read the same number as a percentage of each letter's width.
  font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return font;
}

QString AppFontSingleton::boldMarkup(const QString& text) const {
  return appFontBoldMarkup(text);
}

}  // namespace ostrel
