#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "net/GRPCLoginService.h"
#include "platform/CancellableTask.h"
#include "platform/DeviceModel.h"
#include "players/PlayerLookup.h"
#include "teams/MyTeam.h"
#include "teams/OwnedCardPickerViewModel.h"
#include "teams/TeamsServices.h"

namespace ostrel {

class MyTeamStore;

// The team builder: a working copy of one squad, written to the store after every edit, its
// figures and pills, the load of the lookup, owned cards and cached faces, and the ownership
// check (the newest check started is the one that writes its answer). It does not observe the
// store: edits made elsewhere while it is open are not shown.
//
// `slots` rows, in slot order: {id, position, cardId (undefined when empty), filled, item
// (PlayerFaceItem map, undefined when not filled), imageData (bytes, undefined when none)}.
// `pitch`: {width, height, slotWidth, slotHeight, compact, cornerRadius, slots: [{id, x, y}]}
// (centres in pitch points) for the area given with `setPitchArea`.
class MyTeamBuilderViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The team list makes the builder's model")

  Q_PROPERTY(QString teamId READ teamId CONSTANT)
  Q_PROPERTY(QString name READ name NOTIFY teamChanged)
  Q_PROPERTY(QString formation READ formation NOTIFY teamChanged)
  Q_PROPERTY(QVariantList slots READ slotRows NOTIFY slotsChanged)
  Q_PROPERTY(int filledSlotCount READ filledSlotCount NOTIFY teamChanged)
  Q_PROPERTY(bool isPad READ isPad CONSTANT)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(bool ownershipValid READ ownershipValid NOTIFY ownershipChanged)
  Q_PROPERTY(bool validatingOwnership READ validatingOwnership NOTIFY ownershipChanged)
  Q_PROPERTY(QString ownershipStatusText READ ownershipStatusText NOTIFY ownershipChanged)

  // The pills: value, detail, icon and accent ("green", "orange", "yellow", "white").
  Q_PROPERTY(QString squadValueText READ squadValueText NOTIFY teamChanged)
  Q_PROPERTY(QString squadIcon READ squadIcon NOTIFY ownershipChanged)
  Q_PROPERTY(QString squadAccent READ squadAccent NOTIFY ownershipChanged)
  Q_PROPERTY(int averageRating READ averageRating NOTIFY figuresChanged)
  Q_PROPERTY(int stars READ stars NOTIFY figuresChanged)
  Q_PROPERTY(QString starsText READ starsText NOTIFY figuresChanged)
  Q_PROPERTY(QString ratingAccent READ ratingAccent NOTIFY figuresChanged)
  Q_PROPERTY(int chemistry READ chemistry NOTIFY figuresChanged)
  Q_PROPERTY(QString chemistryValueText READ chemistryValueText NOTIFY figuresChanged)
  Q_PROPERTY(QString chemistrySummary READ chemistrySummary NOTIFY figuresChanged)
  Q_PROPERTY(QString chemistryAccent READ chemistryAccent NOTIFY figuresChanged)

  // The check button: "spinner", "checkmark.circle.fill" or "shield.lefthalf.filled".
  Q_PROPERTY(QString checkButtonText READ checkButtonText NOTIFY ownershipChanged)
  Q_PROPERTY(QString checkButtonIcon READ checkButtonIcon NOTIFY ownershipChanged)
  Q_PROPERTY(bool checkButtonEnabled READ checkButtonEnabled NOTIFY ownershipChanged)
  // The header's shield: "checkmark.shield.fill" or "exclamationmark.shield.fill".
  Q_PROPERTY(QString shieldIcon READ shieldIcon NOTIFY ownershipChanged)

  Q_PROPERTY(bool showFormationPicker READ showFormationPicker WRITE setShowFormationPicker NOTIFY
                 dialogsChanged)
  Q_PROPERTY(
      bool showTeamActions READ showTeamActions WRITE setShowTeamActions NOTIFY dialogsChanged)
  Q_PROPERTY(bool showClearSquadConfirm READ showClearSquadConfirm WRITE setShowClearSquadConfirm
                 NOTIFY dialogsChanged)
  Q_PROPERTY(bool showDeleteTeamConfirm READ showDeleteTeamConfirm WRITE setShowDeleteTeamConfirm
                 NOTIFY dialogsChanged)
  Q_PROPERTY(QStringList formationNames READ formationNames CONSTANT)
  // The slot whose card is being chosen (undefined when none) and the picker open for it.
  Q_PROPERTY(QVariant selectedSlotIndex READ selectedSlotIndexVariant NOTIFY pickerChanged)
  Q_PROPERTY(OwnedCardPickerViewModel* picker READ picker NOTIFY pickerChanged)
  Q_PROPERTY(QVariantMap pitch READ pitch NOTIFY pitchChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    MyTeamStore* store = nullptr;  // none: the shared store
    TeamsServices services;
    DeviceClass device;
  };
  struct Callbacks {
    std::function<void()> onClose;
  };

  static constexpr std::chrono::milliseconds kOwnershipDebounce{250};
  // The pills' accents: rating 85+ yellow, 75+ green, else white; chemistry 25+ green, 15+
  // yellow, else orange.
  static QString ratingAccentFor(int averageRating);
  static QString chemistryAccentFor(int chemistry);

  MyTeamBuilderViewModel(MyTeam team, Environment environment, Callbacks callbacks,
                         QObject* parent = nullptr);
  ~MyTeamBuilderViewModel() override;

  const MyTeam& team() const { return team_; }
  QString teamId() const;
  QString name() const { return team_.name; }
  QString formation() const { return team_.formation; }
  QVariantList slotRows() const;
  int filledSlotCount() const { return team_.filledSlotCount(); }
  bool isPad() const;
  bool isLoading() const { return isLoading_; }
  bool ownershipValid() const { return ownershipValid_; }
  bool validatingOwnership() const { return validatingOwnership_; }
  QString ownershipStatusText() const;
  QString squadValueText() const;
  QString squadIcon() const;
  QString squadAccent() const;
  int averageRating() const;
  int stars() const;
  QString starsText() const;
  QString ratingAccent() const;
  int chemistry() const;
  QString chemistryValueText() const;
  QString chemistrySummary() const;
  QString chemistryAccent() const;
  QString checkButtonText() const;
  QString checkButtonIcon() const;
  bool checkButtonEnabled() const { return !isLoading_ && !validatingOwnership_; }
  QString shieldIcon() const;
  bool showFormationPicker() const { return showFormationPicker_; }
  void setShowFormationPicker(bool shown);
  bool showTeamActions() const { return showTeamActions_; }
  void setShowTeamActions(bool shown);
  bool showClearSquadConfirm() const { return showClearSquadConfirm_; }
  void setShowClearSquadConfirm(bool shown);
  bool showDeleteTeamConfirm() const { return showDeleteTeamConfirm_; }
  void setShowDeleteTeamConfirm(bool shown);
  static QStringList formationNames();
  const std::optional<std::int64_t>& selectedSlotIndex() const { return selectedSlotIndex_; }
  QVariant selectedSlotIndexVariant() const;
  OwnedCardPickerViewModel* picker() const { return picker_; }
  QVariantMap pitch() const;
  static QVariantMap texts();
  const PlayerLookup& playerLookup() const { return playerLookup_; }
  const QHash<QString, QByteArray>& cardImages() const { return cardImages_; }
  const std::vector<CardCount>& ownedCardSnapshot() const { return ownedCardSnapshot_; }

  // The screen came on screen: the load starts (once per showing).
  Q_INVOKABLE void appear();
  // The screen went away: the load and the scheduled check are cancelled.
  Q_INVOKABLE void disappear();
  // The back button.
  Q_INVOKABLE void close();
  // The size of the pitch area, for `pitch`.
  Q_INVOKABLE void setPitchArea(double width, double height);
  // A slot tap: the picker opens for the slot of that id (nothing when no slot has it).
  Q_INVOKABLE void selectSlot(qint64 slotId);
  // The picker's close.
  Q_INVOKABLE void closePicker();
  // Edits; a slot id that no slot has changes nothing.
  Q_INVOKABLE void assignCard(const QString& cardId, qint64 slotId);
  Q_INVOKABLE void clearSlot(qint64 slotId);
  Q_INVOKABLE void clearSquad();
  Q_INVOKABLE void deleteTeam();
  Q_INVOKABLE void selectFormation(const QString& name);
  // The shield, the "Squad" pill and the check button.
  Q_INVOKABLE void startOwnershipValidation();
  // After each slot edit: one check 250 ms after the last call.
  void scheduleOwnershipValidation();
  void cancelOwnershipValidation();

  QCoro::Task<void> loadBuilderData();
  QCoro::Task<void> validateOwnership();

Q_SIGNALS:
  void teamChanged();
  void slotsChanged();
  void figuresChanged();
  void loadingChanged();
  void ownershipChanged();
  void dialogsChanged();
  void pickerChanged();
  void pitchChanged();

private:
  void store();
  void teamEdited();
  void setLoading(bool loading);
  Clock& clock() const;

  MyTeam team_;
  Environment env_;
  Callbacks callbacks_;
  MyTeamStore* store_;
  std::shared_ptr<bool> alive_;
  PlayerLookup playerLookup_;
  QHash<QString, QByteArray> cardImages_;
  std::vector<CardCount> ownedCardSnapshot_;
  std::optional<std::int64_t> selectedSlotIndex_;
  QPointer<OwnedCardPickerViewModel> picker_;
  bool isLoading_ = true;
  bool ownershipValid_ = true;
  bool validatingOwnership_ = false;
  std::uint64_t checkGeneration_ = 0;
  bool showFormationPicker_ = false;
  bool showTeamActions_ = false;
  bool showClearSquadConfirm_ = false;
  bool showDeleteTeamConfirm_ = false;
  double pitchWidth_ = 0;
  double pitchHeight_ = 0;
  CancellableTask loadTask_;
  CancellableTask ownershipValidationTask_;
  std::list<CancellableTask> tasks_;  // checks started at once
  bool hasLoadStarted_ = false;
};

}  // namespace ostrel
