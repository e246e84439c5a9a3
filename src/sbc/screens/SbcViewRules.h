#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace ostrel {

// The rules of the SBC reward views, pack tiles and builder labels, for QML. Rewards are the
// maps of `sbcRewardsVariant`. Stateless; main thread.
class SbcViewRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  explicit SbcViewRules(QObject* parent = nullptr);

  // The fixed texts of these views.
  static QVariantMap texts();

  // {packs: [{name, imageURL, countText, accessibilityLabel}], coinsText, coinsLabel, xpText,
  // playerText, playerLabel}; absent parts are "".
  Q_INVOKABLE QVariantMap rewardStack(const QVariant& rewards, bool compact) const;
  // [{kind, symbol, tint, text, packImageURL, packName}]
  Q_INVOKABLE QVariantList rewardBadges(const QVariant& rewards) const;
  // [{symbol, tint, number}]
  Q_INVOKABLE QVariantList rewardSummary(const QVariant& rewards) const;
  // {id, name, imageURL}
  Q_INVOKABLE QVariantMap packInfo(const QString& packId) const;
  Q_INVOKABLE QString cleanSubtitle(const QString& subtitle) const;
  // {allMet, countText}
  Q_INVOKABLE QVariantMap conditionsLabel(int completed, int total) const;
  Q_INVOKABLE double slantCut(double width, double height, double slant) const;
};

}  // namespace ostrel
