#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace ostrel {

class AppBundle;
class Settings;

// A 64-bit FNV-1a hash over the text's UTF-8 bytes with the start value 1469598103934665603.
// Placeholder choices rest on this exact start value, so it must never change.
std::uint64_t stableNameHash(const QString& text);

// The placeholder vocabulary of review accounts ("review_placeholder_mode"): neutral pictures
// shipped in the app bundle's folder "appImages" and made-up club, league and rarity names, each
// chosen from the real name or id deterministically, so a card keeps its look on every screen,
// device and launch. Also the display names of nation, league and club ids.
//
// The picture-name rules do not read the flag: callers ask only while it is on and fall back to
// their normal source when `imageData` or `image` finds nothing. Immutable; any thread.
class ReviewPlaceholderAssets {
public:
  static inline const QString subdirectory = QStringLiteral("appImages");

  // Over the app's own bundle and standard settings.
  static const ReviewPlaceholderAssets& shared();

  ReviewPlaceholderAssets(const AppBundle& bundle, Settings& settings);

  static const QStringList& clubNames();
  static const QStringList& leagueNames();
  static const QStringList& rarityNames();

  static QString faceImageName(const QString& name);
  static QString cardImageName(const QString& name);
  static QString rarityImageName(const QString& key);
  // Only for the folders "clubs" and "leagues".
  static std::optional<QString> badgeImageName(const QString& fileName,
                                               const std::optional<QString>& folder);

  // The placeholder PNG file of that name: in "appImages", else at the bundle's top level.
  std::optional<QByteArray> imageData(const QString& name) const;
  std::optional<QImage> image(const QString& name) const;

  static QString placeholderRarityName(const QString& name);
  static QString placeholderLeagueName(std::int64_t id);
  static QString placeholderClubName(std::int64_t id);

  // The name of a "nationId", "leagueId" or "clubId" for screens; league and club names are
  // placeholders while the review mode is on (read at each call). An unknown id or kind shows
  // as the id; a missing or non-positive id as "?".
  QString referenceDisplayName(const QString& kind, std::optional<std::int64_t> id) const;

  bool isReviewPlaceholderModeOn() const;

private:
  std::optional<QString> locate(const QString& name) const;

  const AppBundle& bundle_;
  Settings& settings_;
};

}  // namespace ostrel
