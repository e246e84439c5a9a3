#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"
#include "sbc/screens/SBCSetDetailViewModel.h"
#include "sbc/screens/SbcSetRules.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class Clock;
class GRPCLoginService;

// The SBC list: the server's sets in four segments, shown from the cache at once where it can,
// and the set detail screen of the set the player tapped. The main menu makes one per
// presentation. Main thread only.
//
// Loads may overlap; each writes its outcome when it ends, except that a load started before the
// last one that was applied writes nothing, so an older list never brings back a squad that a
// newer one shows as done.
//
// The shown sets reach QML as {id, name, subtitle, tileSubtitle, accent, completedCount, total,
// complete, expired, progress, setReward, featuredCardId, bannerUrl, packs: [{packId, count,
// countText, name, imageURL}], packTotal, packTotalText, oddsSummary (on the Packs segment, else
// "")}; rewards as the maps of `sbcRewardsVariant`.
class SBCsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the SBC list's model")
  // The shown sets as the list draws them: the first 1,000, updated in place by id.
  Q_PROPERTY(QAbstractItemModel* setRowModel READ setRowModel CONSTANT)
  Q_PROPERTY(int setCount READ setCount NOTIFY shownSetsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  // A pull-to-refresh load is running.
  Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshingChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
  Q_PROPERTY(QString segment READ segmentRawValue WRITE setSegmentRawValue NOTIFY segmentChanged)
  Q_PROPERTY(QStringList segments READ segmentRawValues CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY segmentChanged)
  Q_PROPERTY(bool isPacksSegment READ isPacksSegment NOTIFY segmentChanged)
  // The backdrop's accent: the open set's, else cyan.
  Q_PROPERTY(QColor backdropAccent READ backdropAccent NOTIFY setDetailViewModelChanged)
  Q_PROPERTY(
      QObject* setDetailViewModel READ setDetailViewModelObject NOTIFY setDetailViewModelChanged)
  // 1 on a tablet, 0 on a phone, -1 when the device does not say (the window's width decides).
  Q_PROPERTY(int padIdiom READ padIdiom CONSTANT)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  using SetsFetch = std::function<QCoro::Task<std::vector<game::SbcSetDefinition>>(bool force)>;
  using CachedSetsFetch =
      std::function<QCoro::Task<std::optional<std::vector<game::SbcSetDefinition>>>()>;

  // Null pointers and empty functions take the shared instances and the game client's calls.
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    SetsFetch getSbcSets;
    // The SBC sets cache's copy of any age.
    CachedSetsFetch cachedSetsIgnoringAge;
    Clock* clock = nullptr;
    DeviceClass device;
    // What every set detail screen this list opens is given.
    SBCSetDetailViewModel::Environment detail;
  };

  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onCollectionNeedsRefresh;
    std::function<void()> onStatsNeedsRefresh;
  };

  SBCsViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~SBCsViewModel() override;

  const std::vector<game::SbcSetDefinition>& sets() const { return sets_; }
  bool isLoading() const { return isLoading_; }
  bool isRefreshing() const { return pullsInFlight_ > 0; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  SBCSegment segment() const { return segment_; }
  void setSegment(SBCSegment segment);
  SBCSetDetailViewModel* setDetailViewModel() const { return setDetailViewModel_.get(); }

  // At most `kShownListLimit` rows.
  QVariantList shownSets() const;
  KeyedListModel* setRowModel() { return &setRowModel_; }
  int setCount() const { return static_cast<int>(sets_.size()); }
  QString segmentRawValue() const { return sbcSegmentRawValue(segment_); }
  void setSegmentRawValue(const QString& rawValue);
  static QStringList segmentRawValues();
  QString emptyText() const { return sbcSegmentEmptyText(segment_); }
  bool isPacksSegment() const { return segment_ == SBCSegment::packs; }
  QColor backdropAccent() const;
  int padIdiom() const;
  static QVariantMap texts();

  // The first show: loads from the server.
  Q_INVOKABLE void appear();
  // The refresh button.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void pullToRefresh();
  Q_INVOKABLE void close();
  Q_INVOKABLE void selectSet(const QString& setId);
  // The detail cover ended, by its back button or any other way.
  Q_INVOKABLE void closeSet();

  QCoro::Task<void> loadSets(bool forceRefresh);

Q_SIGNALS:
  void shownSetsChanged();
  void loadingChanged();
  void refreshingChanged();
  void errorMessageChanged();
  void segmentChanged();
  void setDetailViewModelChanged();

private:
  bool hasError() const { return errorMessage_.has_value(); }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  QObject* setDetailViewModelObject() const { return setDetailViewModel_.get(); }
  void applySets(std::vector<game::SbcSetDefinition> sets);
  void finishLoading();
  void setErrorMessage(std::optional<QString> message);
  void spawnLoad(bool forceRefresh);
  Clock& clock() const;

  Environment env_;
  Callbacks callbacks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<game::SbcSetDefinition> sets_;
  KeyedListModel setRowModel_{QStringLiteral("id")};
  bool isLoading_ = true;
  bool appeared_ = false;
  int pullsInFlight_ = 0;
  std::optional<QString> errorMessage_;
  SBCSegment segment_ = SBCSegment::active;
  std::uint64_t loadsStarted_ = 0;
  std::uint64_t lastAppliedLoad_ = 0;
  std::unique_ptr<SBCSetDetailViewModel> setDetailViewModel_;
  std::list<CancellableTask> tasks_;
};

}  // namespace ostrel
