#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/PlayerLookup.h"
#include "sbc/rules/BuildWithTimeLimit.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/rules/SbcEvaluation.h"
#include "sbc/screens/SBCCardPickerViewModel.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

class Clock;
class GRPCLoginService;
class OnceOnlyRequests;
class PlayerDatabase;
class ReviewPlaceholderAssets;
class Settings;
struct CardCount;

enum class SBCToastStyle { info, success, error };

// The builder screen of one SBC squad: the owned cards and the player lookup, the squad's draft
// (kept per user in the settings), the slots with their chemistry, the requirement rows, the
// card picker's candidates, the automatic build, the submission and one toast at a time on the
// injected clock. Made by the set detail screen for one squad. Main thread only; a flow still
// running when the screen goes ends without touching it. The back button also leaves while a
// submission runs: the submission runs on to its end in the app's once-only requests and applies
// its answer (draft, reward history, completion) without the screen; a builder of that squad
// opened meanwhile waits for it. A submission without an answer reads the sets again and
// counts the squad done when the server does.
//
// Slots reach QML as {index, cardId, position, x, y, chemistry, filled, item (the card's face
// item, or null)}, requirement rows as {title, detail, passes} and chips as {title, value, icon,
// accent}.
class SBCSquadBuilderViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The set detail screen makes the builder's model")
  Q_PROPERTY(QString squadName READ squadName CONSTANT)
  Q_PROPERTY(QString setName READ setName CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  // The squad's rewards for the header's summary (the maps of `sbcRewardsVariant`).
  Q_PROPERTY(QVariantMap rewards READ rewards CONSTANT)
  Q_PROPERTY(int slotCount READ slotCount CONSTANT)
  Q_PROPERTY(QStringList selectedCardIds READ selectedCardIds NOTIFY selectionChanged)
  Q_PROPERTY(bool usesPitchLayout READ usesPitchLayout NOTIFY selectionChanged)
  Q_PROPERTY(QVariantList slots READ slotRows NOTIFY selectionChanged)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY selectionChanged)
  // The requirement rows as the sheet draws them: the first 1,000, updated in place by position.
  Q_PROPERTY(QAbstractItemModel* requirementRowModel READ requirementRowModel CONSTANT)
  Q_PROPERTY(int requirementCount READ requirementCount NOTIFY selectionChanged)
  Q_PROPERTY(int passingCount READ passingCount NOTIFY selectionChanged)
  Q_PROPERTY(int filledCount READ filledCount NOTIFY selectionChanged)
  Q_PROPERTY(bool allRequirementsMet READ allRequirementsMet NOTIFY selectionChanged)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY loadingChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY loadingChanged)
  Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY busyChanged)
  Q_PROPERTY(bool isAutoBuilding READ isAutoBuilding NOTIFY busyChanged)
  Q_PROPERTY(bool canAutoBuild READ canAutoBuild NOTIFY busyChanged)
  Q_PROPERTY(bool canReset READ canReset NOTIFY canSubmitChanged)
  Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY toastChanged)
  Q_PROPERTY(bool showsToast READ showsToast NOTIFY toastChanged)
  // "info", "success" or "error".
  Q_PROPERTY(QString toastStyle READ toastStyleName NOTIFY toastChanged)
  // -1 while the picker is closed.
  Q_PROPERTY(int pickingSlotIndex READ pickingSlotIndexValue NOTIFY pickerChanged)
  // The open picker's model, or null.
  Q_PROPERTY(QObject* pickerViewModel READ pickerObject NOTIFY pickerChanged)
  Q_PROPERTY(bool showRequirementsSheet READ showRequirementsSheet WRITE setShowRequirementsSheet
                 NOTIFY requirementsSheetChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  using OwnedCardsFetch = std::function<QCoro::Task<std::vector<CardCount>>()>;
  using LookupLoad = std::function<QCoro::Task<PlayerLookup>()>;
  using SquadSubmission = std::function<QCoro::Task<game::ApplySbcSquadResponse>(
      QString setId, QString squadId, QStringList cardIds)>;

  // Null pointers and empty functions take the shared instances and the game client's calls.
  struct Environment {
    GRPCLoginService* gameClient = nullptr;
    PlayerDatabase* players = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    const ReviewPlaceholderAssets* referenceNames = nullptr;
    OwnedCardsFetch getOwnedCards;
    LookupLoad loadPlayerLookup;
    // When loading the players fails; empty: the player database's cached lookup.
    LookupLoad cachedPlayerLookup;
    SquadSubmission applySbcSquad;
    SBCAutoBuilder::AutoBuilderFunction autoBuilder;
    // The cards won in SBCs (pack cards first); empty: the shared SBC reward history.
    std::function<void(QStringList)> recordRewardCards;
    // Null: `OnceOnlyRequests::shared()`, where submissions run.
    OnceOnlyRequests* onceOnly = nullptr;
  };

  struct Callbacks {
    std::function<void()> onClose;
    // Also after a submission without an answer that the server reads as done.
    std::function<void()> onCompletion;
    // A submission got no answer and the server does not read the squad as done: what it may
    // have changed (coins, club, sets) is read again.
    std::function<void()> onNoAnswer;
    // Closes the screen after a successful submission.
    std::function<void()> dismiss;
  };

  static constexpr std::chrono::milliseconds kDismissDelay{800};

  SBCSquadBuilderViewModel(game::SbcSetDefinition set, game::SbcSquadDefinition squad,
                           Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~SBCSquadBuilderViewModel() override;

  QString squadName() const;
  QString setName() const;
  QColor accent() const;
  QVariantMap rewards() const;
  const SbcConstraints& constraints() const { return constraints_; }
  std::int64_t effectiveSquadSize() const { return constraints_.effectiveSquadSize(); }
  int slotCount() const { return constraints_.slotCount(); }
  QString draftKey() const;

  const QStringList& selectedCardIds() const { return selectedCardIds_; }
  const OwnedCounts& ownedCounts() const { return ownedCounts_; }
  const PlayerLookup& lookup() const { return playerLookup_; }
  bool usesPitchLayout() const;
  std::vector<int> chemistryBySlot() const;
  int filledCount() const;
  std::int64_t squadRating() const;
  std::vector<SBCConstraintStatus> requirementStatuses() const;
  int passingCount() const;
  bool allRequirementsMet() const;
  bool canSubmit() const;
  bool canAutoBuild() const;
  bool canReset() const;
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool hasError() const { return errorMessage_.has_value(); }
  bool isSubmitting() const { return isSubmitting_; }
  bool isAutoBuilding() const { return isAutoBuilding_; }
  const std::optional<QString>& toastMessage() const { return toastMessage_; }
  bool showsToast() const { return toastMessage_.has_value(); }
  SBCToastStyle toastStyle() const { return toastStyle_; }
  QString toastStyleName() const;
  std::optional<int> pickingSlotIndex() const { return pickingSlotIndex_; }
  bool showRequirementsSheet() const { return showRequirementsSheet_; }
  void setShowRequirementsSheet(bool show);

  QVariantList slotRows() const;
  QVariantList chips() const;
  // At most `kShownListLimit` rows, each with its position as "row".
  QVariantList requirementRows() const;
  KeyedListModel* requirementRowModel() { return &requirementRowModel_; }
  int requirementCount() const { return static_cast<int>(requirementStatuses().size()); }
  SBCCardPickerViewModel* picker() const { return picker_.get(); }
  static QVariantMap texts();

  // The earliest slot keeps a card; later copies of a card id or of a player are emptied.
  QStringList normalizedSelection(const QStringList& ids) const;
  QMap<QString, int> reservedCounts(int slot) const;
  QSet<QString> reservedPlayerKeys(int slot) const;
  std::optional<QString> preferredPosition(int slot) const;
  bool isDuplicatePick(const QString& cardId, int slot) const;

  // The pitch's slot and card sizes (SbcPitchLayout.h) for QML.
  Q_INVOKABLE static QSizeF pitchSlotSize(double pitchWidth, bool tablet, bool regularWidth);
  Q_INVOKABLE static QSizeF pitchCardSize(QSizeF slot);

  // The screen appeared: the draft once, then the club's load the first time.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void close();
  Q_INVOKABLE void tapSlot(int index);
  Q_INVOKABLE void closePicker();
  // The picker's choice for the open slot.
  Q_INVOKABLE void pick(const QString& cardId);
  Q_INVOKABLE void applyPick(const QString& cardId, int slot);
  Q_INVOKABLE void resetDraft();
  Q_INVOKABLE void startAutoBuild();
  Q_INVOKABLE void submitSquad();

  void restoreDraftIfNeeded();
  void showToast(const QString& message, SBCToastStyle style);
  void applyAutoBuildResult(const SBCAutoBuilder::AutoBuildResult& result);
  QCoro::Task<void> loadClub();

Q_SIGNALS:
  void selectionChanged();
  void loadingChanged();
  void busyChanged();
  void canSubmitChanged();
  void toastChanged();
  void pickerChanged();
  void requirementsSheetChanged();

private:
  QCoro::Task<std::vector<CardCount>> fetchOwnedCards();
  QCoro::Task<PlayerLookup> fetchPlayerLookup();
  QCoro::Task<PlayerLookup> fetchCachedPlayerLookup();
  TaskBody runAutoBuild(SBCAutoBuilder::AutoBuildInputs inputs, std::stop_token stop);
  struct Submission;
  static QCoro::Task<void> runSubmission(std::shared_ptr<const Submission> submission,
                                         QPointer<SBCSquadBuilderViewModel> screen);
  QString submissionId() const;
  OnceOnlyRequests& onceOnly() const;
  void waitForSubmissionElsewhere();
  void submissionEnded(const QString& account, const QString& kind, const QString& id);
  QCoro::Task<void> settleAfterSubmissionElsewhere();
  void finishAsCompleted(const QString& message);
  TaskBody hideToastLater(std::uint64_t sequence, std::chrono::milliseconds after,
                          std::stop_token stop);
  TaskBody dismissLater(std::stop_token stop);
  void setSelection(QStringList ids);
  void setSubmitting(bool submitting);
  void setAutoBuilding(bool building);
  void setPickingSlot(std::optional<int> slot);
  const PlayerRecord* recordFor(const QString& cardId) const;
  std::vector<const PlayerRecord*> selectedRecords() const;
  std::vector<std::optional<std::string>> slotPositions() const;
  SbcReferenceNames referenceNames() const;
  Settings& settings() const;
  Clock& clock() const;
  std::optional<QString> username() const;
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  QString toastMessageText() const { return toastMessage_.value_or(QString()); }
  int pickingSlotIndexValue() const { return pickingSlotIndex_.value_or(-1); }
  QObject* pickerObject() const { return picker_.get(); }

  game::SbcSetDefinition set_;
  game::SbcSquadDefinition squad_;
  Environment env_;
  Callbacks callbacks_;
  SbcConstraints constraints_;

  QStringList selectedCardIds_;
  OwnedCounts ownedCounts_;
  PlayerLookup playerLookup_;
  bool isLoading_ = true;
  bool loadStarted_ = false;
  std::optional<QString> errorMessage_;
  std::optional<int> pickingSlotIndex_;
  std::unique_ptr<SBCCardPickerViewModel> picker_;
  KeyedListModel requirementRowModel_{QStringLiteral("row")};
  bool isSubmitting_ = false;
  bool isAutoBuilding_ = false;
  // The server holds the squad as done: nothing is submitted again.
  bool squadDone_ = false;
  // A submission of this squad sent by another presentation is in flight.
  bool waitsForSubmissionElsewhere_ = false;
  std::optional<QString> toastMessage_;
  SBCToastStyle toastStyle_ = SBCToastStyle::info;
  std::uint64_t toastSequence_ = 0;
  bool didRestoreDraft_ = false;
  bool showRequirementsSheet_ = false;
  ScreenLife life_;  // last: it ends first
};

}  // namespace ostrel
