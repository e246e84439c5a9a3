#include "sbc/screens/SbcSetRules.h"

#include <QRegularExpression>

#include "players/TextHelpers.h"
#include "ui/HexColor.h"

namespace ostrel {

namespace {

QString trimmed(const std::string& bytes) {
  return trimmedText(QString::fromStdString(bytes));
}

std::optional<QString> firstPlayerOf(const game::SwapRewards& rewards) {
  if (rewards.players().empty()) return std::nullopt;
  QString id = trimmed(rewards.players(0).card_id());
  if (id.isEmpty()) return std::nullopt;
  return id;
}

}  // namespace

QColor colorFromHex(const QString& text) {
  return colorFromSixHexDigits(text).value_or(QColor::fromRgbF(0.6F, 0.2F, 0.3F));
}

QString cleanSbcSubtitle(const QString& subtitle) {
  static const QRegularExpression consoleAndPc(
      QStringLiteral("\\s*•\\s*Console:\\s*[\\d,]+(?:\\s*•\\s*PC:\\s*[\\d,]+)?"),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression pcOnly(QStringLiteral("\\s*•\\s*PC:\\s*[\\d,]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QString cleaned = subtitle;
  cleaned.remove(consoleAndPc);
  cleaned.remove(pcOnly);
  return trimmedText(cleaned);
}

std::optional<QString> sbcSetFeaturedCardId(const game::SbcSetDefinition& set) {
  if (QString tile = trimmed(set.tile_card_id()); !tile.isEmpty()) return tile;
  if (auto player = firstPlayerOf(set.set_reward())) return player;
  for (const game::SbcSquadDefinition& squad : set.squads()) {
    if (auto player = firstPlayerOf(squad.rewards())) return player;
  }
  return std::nullopt;
}

}  // namespace ostrel
