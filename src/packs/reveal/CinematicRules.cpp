/*
 * Offers the reveal's layout functions to callers that work with QVariant values, such as QML.
 * Each method converts its arguments, calls the matching free function and packs the result into a
 * map, list or number; nothing is kept between calls.
 */
#include "packs/reveal/CinematicRules.h"

#include <optional>

#include "packs/reveal/PackOpeningCinematicRules.h"
#include "ui/SizeClass.h"

namespace ostrel {
namespace {

// Missing, null and unconvertible ids all become none, so no made-up 0 is passed on: "42" gives
// 42, "abc" gives none.
std::optional<std::int64_t> idOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 id = value.toLongLong(&ok);
  return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

}  // namespace

QVariantMap CinematicRules::cardSize(double containerWidth, double windowWidth) const {
  // The window's width picks the size class, while the card is measured against its container.
  const bool regular = horizontalSizeClassForWidth(windowWidth) == HorizontalSizeClass::Regular;
  const RevealCardSize size = revealCardSize(containerWidth, regular);
  return {{QStringLiteral("width"), size.width}, {QStringLiteral("height"), size.height}};
}

double CinematicRules::badgeIntroSide(double width, double height) const {
  // The namespace prefix is needed: the bare name would find this method and call it without end.
  return ostrel::badgeIntroSide(width, height);
}

QVariantList CinematicRules::rainChips(const QVariant& clubId, const QVariant& nationId,
                                       const QVariant& leagueId, double seconds, double width,
                                       double height) const {
  QVariantList chips;
  for (const CinematicBadgeRainPiece& piece :
       makeIdentityRainPieces(idOf(clubId), idOf(nationId), idOf(leagueId))) {
    // The time enters only here; the pieces themselves depend on the three ids alone.
    const RainChipPlacement at = identityRainPlacement(piece, seconds, width, height);
    chips.append(QVariantMap{
        {QStringLiteral("identity"), piece.identity()},
        {QStringLiteral("filename"), piece.filename},
        {QStringLiteral("subdirectory"), piece.subdirectory},
        {QStringLiteral("x"), at.x},
        {QStringLiteral("y"), at.y},
        {QStringLiteral("side"), at.side},
        {QStringLiteral("angle"), at.angle},
        {QStringLiteral("opacity"), at.opacity},
        {QStringLiteral("scale"), at.scale},
    });
  }
  return chips;
}

}  // namespace ostrel
