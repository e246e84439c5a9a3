#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "messages/game.pb.h"
#include "sbc/screens/SBCSquadBuilderViewModel.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class Clock;

// The detail screen of one SBC set: its hero (tag, counts, progress, banner, reward), the squads
// as tiles and the builder of the squad the player opened. A squad the builder completed counts
// as done at once (kept only while this model lives). It loads nothing; the presenter hands it
// a reloaded set through `setSet`. Expiry is read from the injected clock whenever the screen
// asks; nothing times it. Main thread only.
//
// Squads reach QML as {id, name, subtitle, completed, disabled, rewards, rewardChips (see
// SbcSquadRewardRow.h)}; rewards (the set's and
// each squad's) as {coins, xp, packs: [{packId, count}], players: [{cardId, count}]}.
class SBCSetDetailViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The SBC list makes the set detail's model")
  Q_PROPERTY(QString setId READ setId NOTIFY setChanged)
  Q_PROPERTY(QString name READ name NOTIFY setChanged)
  // The cleaned subtitle; "" hides the header's subtitle line.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY setChanged)
  // The cleaned subtitle, or the fixed text when it is empty.
  Q_PROPERTY(QString heroSubtitle READ heroSubtitle NOTIFY setChanged)
  Q_PROPERTY(QColor accent READ accent NOTIFY setChanged)
  Q_PROPERTY(QString tagText READ tagText NOTIFY setChanged)
  Q_PROPERTY(bool isSetComplete READ isSetComplete NOTIFY setChanged)
  Q_PROPERTY(bool isExpired READ isExpired NOTIFY setChanged)
  Q_PROPERTY(int completedCount READ completedCount NOTIFY setChanged)
  Q_PROPERTY(int squadTotal READ squadTotal NOTIFY setChanged)
  Q_PROPERTY(double progress READ progress NOTIFY setChanged)
  // "2 / 5", "2 of 5 squads complete" and "2/5".
  Q_PROPERTY(QString countText READ countText NOTIFY setChanged)
  Q_PROPERTY(QString progressText READ progressText NOTIFY setChanged)
  Q_PROPERTY(QString headingCountText READ headingCountText NOTIFY setChanged)
  Q_PROPERTY(QString bannerUrl READ bannerUrl NOTIFY setChanged)
  // "" when the set has no reward card.
  Q_PROPERTY(QString rewardCardId READ rewardCardIdText NOTIFY setChanged)
  Q_PROPERTY(QVariantMap setReward READ setRewardVariant NOTIFY setChanged)
  // The squads' tiles: the first 1,000 squads, updated in place by id.
  Q_PROPERTY(QAbstractItemModel* squadRowModel READ squadRowModel CONSTANT)
  Q_PROPERTY(QObject* builder READ builderObject NOTIFY builderChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    // What every builder this screen opens is given.
    SBCSquadBuilderViewModel::Environment builder;
    // Null: `Clock::shared()`.
    Clock* clock = nullptr;
  };

  struct Callbacks {
    std::function<void()> onDismiss;
    std::function<void()> onRefreshSets;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  SBCSetDetailViewModel(game::SbcSetDefinition set, Environment environment, Callbacks callbacks,
                        QObject* parent = nullptr);
  ~SBCSetDetailViewModel() override;

  const game::SbcSetDefinition& set() const { return set_; }
  // The presenter's reloaded copy of the same set; local completions stay.
  void setSet(game::SbcSetDefinition set);

  QString setId() const;
  QString name() const;
  QString subtitle() const;
  QString heroSubtitle() const;
  QColor accent() const;
  QString tagText() const;
  bool isSquadCompleted(const game::SbcSquadDefinition& squad) const;
  bool isSetComplete() const;
  bool isExpired() const;
  int completedCount() const;
  int squadTotal() const;
  double progress() const;
  QString countText() const;
  QString progressText() const;
  QString headingCountText() const;
  QString bannerUrl() const;
  std::optional<QString> rewardCardId() const;
  QVariantMap setRewardVariant() const;
  // At most `kShownListLimit` rows.
  QVariantList squadRows() const;
  KeyedListModel* squadRowModel() { return &squadRowModel_; }
  const QSet<QString>& locallyCompletedSquadIds() const { return locallyCompletedSquadIds_; }
  SBCSquadBuilderViewModel* builder() const { return builder_.get(); }
  static QVariantMap texts();

  Q_INVOKABLE void dismiss();
  // Opens the builder of an open squad of a set that has not expired; otherwise nothing.
  Q_INVOKABLE void openSquad(const QString& squadId);
  // The builder's cover ended, by its close button or any other way.
  Q_INVOKABLE void closeBuilder();

Q_SIGNALS:
  void setChanged();
  void builderChanged();

private:
  void squadCompleted(const QString& squadId);
  QObject* builderObject() const { return builder_.get(); }
  QString rewardCardIdText() const { return rewardCardId().value_or(QString()); }
  Clock& clock() const;

  game::SbcSetDefinition set_;
  Environment env_;
  Callbacks callbacks_;
  QSet<QString> locallyCompletedSquadIds_;
  std::unique_ptr<SBCSquadBuilderViewModel> builder_;
  KeyedListModel squadRowModel_{QStringLiteral("id")};
};

}  // namespace ostrel
