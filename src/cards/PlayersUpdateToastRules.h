#pragma once

#include <QString>
#include <optional>

#include "cards/ColorAdjustments.h"
#include "players/PlayerRecord.h"
#include "ui/SizeClass.h"

namespace ostrel {

// The lengths of the players-update toast, all taken from the width it is offered.
struct PlayersUpdateToastMetrics {
  bool wide = false;
  double cardWidth = 0;   // w
  double cardHeight = 0;  // h

  static PlayersUpdateToastMetrics forWidth(double availableWidth);

  double tileSize() const { return cardHeight * (wide ? 0.40 : 0.44); }
  double badgeFontSize() const { return cardHeight * (wide ? 0.038 : 0.045); }
  double titleFontSize() const { return cardHeight * (wide ? 0.085 : 0.095); }
  double subtitleFontSize() const { return cardHeight * (wide ? 0.042 : 0.048); }
  double horizontalPadding() const { return cardWidth * (wide ? 0.05 : 0.048); }
  double tileSpacing() const { return -cardWidth * (wide ? 0.03 : 0.045); }
  double borderWidth() const { return wide ? 1.3 : 1.1; }
  double cornerRadius() const { return cardHeight * 0.09; }
};

// The backdrop picture of the app bundle ("png", no folder) and its colour controls.
inline constexpr QLatin1StringView kPlayersUpdateBackdropName{"NewPlayersToastBackdrop"};
inline constexpr ColorAdjustments kPlayersUpdateBackdropAdjustments{1.08, 1.08, -0.03};

// The toast's own frame height, by size class only.
double playersUpdateToastFrameHeight(std::optional<HorizontalSizeClass> sizeClass);

// The count badge: min(players, 3) followed by " NEW".
QString playersUpdateCountBadgeText(int playerCount);

// The initials shown when a card image is missing: the first characters of the first two words
// of the name (else the id), upper-cased; "?" when there is nothing.
QString playerInitials(const PlayerRecord& record);

// The card image to load: the trimmed card image, else the trimmed id without a leading "id".
// Nothing when both are empty.
std::optional<QString> playersUpdateImageKey(const PlayerRecord& record);

}  // namespace ostrel
