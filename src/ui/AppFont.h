#pragma once

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <optional>

namespace ostrel {

// The weights a screen asks `appFont` for.
enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

// The two faces the app ships.
enum class AppFontFace { Bold, CondensedMedium };

// The dynamic-type text styles a size can scale with.
enum class TextStyle {
  LargeTitle,
  Title,
  Title2,
  Title3,
  Headline,
  Body,
  Callout,
  Subheadline,
  Footnote,
  Caption,
  Caption2,
};

// The user's text-size setting; `Large` is the default, at which every style has its base size.
enum class ContentSizeCategory {
  ExtraSmall,
  Small,
  Medium,
  Large,
  ExtraLarge,
  ExtraExtraLarge,
  ExtraExtraExtraLarge,
  AccessibilityMedium,
  AccessibilityLarge,
  AccessibilityExtraLarge,
  AccessibilityExtraExtraLarge,
  AccessibilityExtraExtraExtraLarge,
};

// Semibold and heavier take the bold face, everything lighter the condensed medium face.
AppFontFace appFontFace(FontWeight weight);

// The size in points: `size` itself without a text style, else `size` scaled by how much the
// style's size at `category` differs from its size at the default category.
double appFontPointSize(std::optional<TextStyle> style, double size, ContentSizeCategory category);

// The font for a text. The face's own weight is used; the requested weight only picks the face.
QFont appFont(std::optional<TextStyle> style, double size, FontWeight weight,
              ContentSizeCategory category = ContentSizeCategory::Large);

// `base` with `weight` (a QFont weight, 100-900) applied to the text, as the card texts are drawn:
// the face of that weight in the base's family, except that weights from 800 up on the condensed
// face take the bundled condensed face of weight 800, which Roboto Condensed lacks.
QFont appFontWithWeight(QFont base, int weight);

// `text` as rich-text markup that draws it in the app's bold face, escaped so that it shows as
// typed: the bold part of a text that the design marks up as bold.
QString appFontBoldMarkup(const QString& text);

// The size in logical pixels (the unit of QML and of the design's points) that `font` asks for.
double fontPixelSize(const QFont& font);

// `appFont` for QML: `font: AppFont.font(15, AppFont.Heavy)` or, scaling with a text style,
// `AppFont.styled(AppFont.Body, 17, AppFont.Semibold)`. The text-size setting is read when the
// binding is evaluated; this platform has no such setting, so it stays at its default.
class AppFontSingleton : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppFont)
  QML_SINGLETON
  Q_PROPERTY(Category contentSizeCategory READ contentSizeCategory WRITE setContentSizeCategory
                 NOTIFY contentSizeCategoryChanged)

public:
  enum Weight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };
  Q_ENUM(Weight)
  enum Style {
    LargeTitle,
    Title,
    Title2,
    Title3,
    Headline,
    Body,
    Callout,
    Subheadline,
    Footnote,
    Caption,
    Caption2
  };
  Q_ENUM(Style)
  enum Category {
    ExtraSmall,
    Small,
    MediumCategory,
    Large,
    ExtraLarge,
    ExtraExtraLarge,
    ExtraExtraExtraLarge,
    AccessibilityMedium,
    AccessibilityLarge,
    AccessibilityExtraLarge,
    AccessibilityExtraExtraLarge,
    AccessibilityExtraExtraExtraLarge
  };
  Q_ENUM(Category)

  explicit AppFontSingleton(QObject* parent = nullptr);

  Category contentSizeCategory() const { return category_; }
  void setContentSizeCategory(Category category);

  Q_INVOKABLE QFont font(double size, Weight weight = Regular) const;
  Q_INVOKABLE QFont styled(Style style, double size, Weight weight = Regular) const;
  // `AppFont.weighted(AppFont.font(12), Font.ExtraBold)`: a font with a weight applied.
  Q_INVOKABLE QFont weighted(const QFont& base, int weight) const;
  // `AppFont.tracked(AppFont.styled(AppFont.Caption, 12, AppFont.Heavy), 1.8)`: the letters
  // spaced apart by that many points.
  Q_INVOKABLE QFont tracked(const QFont& base, double spacing) const;
  // For a `Text.RichText`: "We sent a code to " + AppFont.boldMarkup(address).
  Q_INVOKABLE QString boldMarkup(const QString& text) const;

Q_SIGNALS:
  void contentSizeCategoryChanged();

private:
  Category category_ = Large;
};

}  // namespace ostrel
