/*
 * Exposes the SBC view rules to QML by turning their typed results into maps and lists with fixed
 * keys. A reward call first rebuilds the rewards from the QML value, hands them to the matching
 * rule function and then copies the result field by field. No state is kept between calls, so they
 * can come in any order. The key strings are the contract with the QML side: renaming one here
 * makes the old name read as undefined there.
 */
#include "sbc/screens/SbcViewRules.h"

#include "sbc/screens/SbcRewardPacks.h"
#include "sbc/screens/SbcRewardViewRules.h"
#include "sbc/screens/SbcScreenTexts.h"

namespace ostrel {

namespace {

QVariantMap packInfoVariant(const SBCRewardPackInfo& info) {
  return {{QStringLiteral("id"), info.id},
          {QStringLiteral("name"), info.name},
          {QStringLiteral("imageURL"), info.imageURL}};
}

}  // namespace

// The parent has to keep its default value, because the QML engine creates this singleton through
// the default constructor.
SbcViewRules::SbcViewRules(QObject* parent) : QObject(parent) {}

// Backs a CONSTANT property without a change signal, so bindings would not notice if these values
// changed while the program runs.
QVariantMap SbcViewRules::texts() {
  return {{QStringLiteral("packsTag"), QString(SbcScreenText::packsTag)},
          {QStringLiteral("expired"), QString(SbcScreenText::expired)},
          {QStringLiteral("completeLabel"), QString(SbcScreenText::completeLabel)},
          {QStringLiteral("completingLabel"), QString(SbcScreenText::completingLabel)},
          {QStringLiteral("conditionsTop"), QString(SbcScreenText::conditionsTop)},
          {QStringLiteral("conditionsBottom"), QString(SbcScreenText::conditionsBottom)}};
}

QVariantMap SbcViewRules::rewardStack(const QVariant& rewards, bool compact) const {
  const SBCRewardStackContent content =
      sbcRewardStackContent(sbcRewardsFromVariant(rewards), compact);
  // The pack maps keep the order of content.packs, and the nested info is flattened so that a
  // delegate reads name and imageURL directly.
  QVariantList packs;
  for (const SBCRewardStackContent::Pack& pack : content.packs) {
    packs.append(QVariantMap{{QStringLiteral("name"), pack.info.name},
                             {QStringLiteral("imageURL"), pack.info.imageURL},
                             {QStringLiteral("countText"), pack.countText},
                             {QStringLiteral("accessibilityLabel"), pack.accessibilityLabel}});
  }
  // The optional texts become empty strings, so QML tests for "" and cannot tell an absent text
  // from an empty one.
  return {{QStringLiteral("packs"), packs},
          {QStringLiteral("coinsText"), content.coinsText.value_or(QString())},
          {QStringLiteral("coinsLabel"), content.coinsAccessibilityLabel},
          {QStringLiteral("xpText"), content.xpText.value_or(QString())},
          {QStringLiteral("playerText"), content.playerText.value_or(QString())},
          {QStringLiteral("playerLabel"), content.playerAccessibilityLabel}};
}

QVariantList SbcViewRules::rewardBadges(const QVariant& rewards) const {
  QVariantList badges;
  for (const SBCRewardBadge& badge : sbcRewardBadges(sbcRewardsFromVariant(rewards))) {
    // The badge's pack contributes only its image and name; the pack's id is not passed on.
    badges.append(QVariantMap{{QStringLiteral("kind"), badge.kind},
                              {QStringLiteral("symbol"), badge.symbol},
                              {QStringLiteral("tint"), badge.tint},
                              {QStringLiteral("text"), badge.text},
                              {QStringLiteral("packImageURL"), badge.pack.imageURL},
                              {QStringLiteral("packName"), badge.pack.name}});
  }
  return badges;
}

QVariantList SbcViewRules::rewardSummary(const QVariant& rewards) const {
  QVariantList pills;
  for (const SBCRewardSummaryPill& pill : sbcRewardSummaryPills(sbcRewardsFromVariant(rewards))) {
    pills.append(QVariantMap{{QStringLiteral("symbol"), pill.symbol},
                             {QStringLiteral("tint"), pill.tint},
                             {QStringLiteral("number"), pill.number}});
  }
  return pills;
}

// Takes the pack id alone, for views that show a pack without a rewards value at hand.
QVariantMap SbcViewRules::packInfo(const QString& packId) const {
  return packInfoVariant(sbcRewardPackInfo(packId));
}

QString SbcViewRules::cleanSubtitle(const QString& subtitle) const {
  return cleanSbcSubtitle(subtitle);
}

QVariantMap SbcViewRules::conditionsLabel(int completed, int total) const {
  // allMet comes from the same rule call as the text, so a view should use it rather than compare
  // the two numbers itself.
  const SBCConditionsLabelContent content = sbcConditionsLabelContent(completed, total);
  return {{QStringLiteral("allMet"), content.allMet},
          {QStringLiteral("countText"), content.countText}};
}

double SbcViewRules::slantCut(double width, double height, double slant) const {
  return sbcSlantCut(width, height, slant);
}

}  // namespace ostrel
