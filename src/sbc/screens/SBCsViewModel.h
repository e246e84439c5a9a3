#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "platform/CancellableTask.h"
#include "sbc/screens/SBCSquadBuilderViewModel.h"

namespace ostrel {

// The SBC list with its set detail: the server's sets, the squads of the selected set (done when
// the server says so or when this screen saw it completed) and the builder of the opened squad.
// The main menu makes one per presentation. Main thread only.
//
// Sets reach QML as {id, name, subtitle, accent, squadCount, completedCount}; the selected set
// as {id, name, subtitle, accent, squads: [{id, name, completed, rewardText}]}.
class SBCsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the SBC list's model")
  Q_PROPERTY(QVariantList sets READ setsVariant NOTIFY setsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY loadingChanged)
  Q_PROPERTY(QVariant selectedSet READ selectedSetVariant NOTIFY selectedSetChanged)
  Q_PROPERTY(QObject* builder READ builderObject NOTIFY builderChanged)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

public:
  using SetsFetch = std::function<QCoro::Task<std::vector<game::SbcSetDefinition>>(bool force)>;

  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    // Empty: the game client's `getSbcSets`.
    SetsFetch getSbcSets;
    // What every builder this screen opens is given.
    SBCSquadBuilderViewModel::Environment builder;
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
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  SBCSquadBuilderViewModel* builder() const { return builder_.get(); }
  bool isSquadCompleted(const game::SbcSquadDefinition& squad) const;

  QVariantList setsVariant() const;
  QVariant selectedSetVariant() const;
  static QString emptyText();

  Q_INVOKABLE void appear();
  Q_INVOKABLE void close();
  Q_INVOKABLE void selectSet(const QString& setId);
  Q_INVOKABLE void closeSet();
  Q_INVOKABLE void openSquad(const QString& squadId);
  Q_INVOKABLE void closeBuilder();

  QCoro::Task<void> loadSets(bool forceRefresh);

Q_SIGNALS:
  void setsChanged();
  void loadingChanged();
  void selectedSetChanged();
  void builderChanged();

private:
  const game::SbcSetDefinition* findSet(const QString& setId) const;
  void squadCompleted(const QString& squadId);
  QObject* builderObject() const { return builder_.get(); }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  template <typename Body>
  void spawn(Body body);

  Environment env_;
  Callbacks callbacks_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<game::SbcSetDefinition> sets_;
  bool isLoading_ = false;
  bool loaded_ = false;
  std::uint64_t loadGeneration_ = 0;
  std::optional<QString> errorMessage_;
  std::optional<QString> selectedSetId_;
  QSet<QString> locallyCompletedSquadIds_;
  std::unique_ptr<SBCSquadBuilderViewModel> builder_;
  std::list<CancellableTask> tasks_;
};

}  // namespace ostrel
