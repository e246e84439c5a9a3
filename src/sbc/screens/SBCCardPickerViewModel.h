#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"
#include "sbc/rules/SBCAutoBuilder.h"

namespace ostrel {

class Clock;

enum class RatingSortOrder { highest, lowest };

// One card the picker can list, made once per picker; the search keys are folded here so that a
// refresh only filters, sorts and cuts.
struct SBCPickerCandidate {
  QString id;  // as keyed in the owned counts
  QString name;
  std::int64_t count = 0;
  std::int64_t rating = 0;
  QString position;  // upper-cased
  QString altPositions;
  QString duplicateKey;
  QString nameSearchKey;
  QString idSearchKey;
  // `cardPositionSet` of the position and the alternatives, made once.
  QStringList positionSet;
};

// The cards with a copy to spare (two or more copies, one when the last copy may go), each with
// its record's name, rating and positions; a card without a record is listed under its id.
std::vector<SBCPickerCandidate> prepareSbcPickerCandidates(const OwnedCounts& ownedCounts,
                                                           const PlayerLookup& lookup,
                                                           bool allowConsumeLastCopy);

// The cards of `preferredPosition` (none or blank: every card) whose name or id key holds
// `searchKey`, by rating in `order`, then more copies, then name, then id; at most 50.
std::vector<SBCPickerCandidate> refreshSbcPickerCandidates(
    const std::vector<SBCPickerCandidate>& candidates,
    const std::optional<QString>& preferredPosition, const QString& searchKey,
    RatingSortOrder order);

// The picker's sheet over the builder: the owned cards with a spare copy for one slot, filtered to
// the slot's position and the typed search (180 ms after typing stops, on the injected clock),
// sorted by rating, each marked free ("ADD") or already in the squad ("USED"). The candidates are
// prepared once, off the GUI thread. It decides nothing about the squad: a pick and "Done" go to
// its callbacks. Main thread only.
//
// Rows reach QML as {id, name, count, subtitle, ownedText, pickable, badge}.
class SBCCardPickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The squad builder makes the picker's model")
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  Q_PROPERTY(QString debouncedSearchText READ debouncedSearchText NOTIFY visibleChanged)
  Q_PROPERTY(bool isPreparingCandidates READ isPreparingCandidates NOTIFY preparingChanged)
  Q_PROPERTY(QVariantList visibleCandidates READ visibleRows NOTIFY visibleChanged)
  Q_PROPERTY(QString shownText READ shownText NOTIFY visibleChanged)
  Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY visibleChanged)
  Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  static constexpr std::chrono::milliseconds kSearchDebounce{180};
  static constexpr std::size_t kMaxVisible = 50;

  struct Inputs {
    OwnedCounts ownedCounts;
    PlayerLookup playerLookup;
    bool allowConsumeLastCopy = false;
    // Card id to the number of the squad's other slots holding it.
    QMap<QString, int> reservedCounts;
    QSet<QString> reservedPlayerKeys;
    std::optional<QString> preferredPosition;
  };

  struct Callbacks {
    std::function<void(QString)> onPick;
    std::function<void()> onClose;
  };

  // Null: `Clock::shared()`.
  SBCCardPickerViewModel(Inputs inputs, Callbacks callbacks, Clock* clock = nullptr,
                         QObject* parent = nullptr);
  ~SBCCardPickerViewModel() override;

  QString title() const;
  const QString& searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  const QString& debouncedSearchText() const { return debouncedSearchText_; }
  bool isPreparingCandidates() const { return isPreparingCandidates_; }
  RatingSortOrder ratingSortOrder() const { return ratingSortOrder_; }
  const std::vector<SBCPickerCandidate>& candidates() const { return candidates_; }
  const std::vector<SBCPickerCandidate>& visibleCandidates() const { return visible_; }
  bool isPickable(const SBCPickerCandidate& candidate) const;
  QVariantList visibleRows() const;
  QString shownText() const;
  bool isEmpty() const { return visible_.empty(); }
  QString sortLabel() const;
  static QVariantMap texts();
  // 5 in a regular-width window, else 3.
  Q_INVOKABLE static int columnCount(bool regularWidth) { return regularWidth ? 5 : 3; }

  // The picker was shown: the candidates once, and the first debounce.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void toggleSort();
  // Only a listed, pickable card reaches `onPick`.
  Q_INVOKABLE void pick(const QString& cardId);
  Q_INVOKABLE void close();

  QCoro::Task<void> prepareCandidates();

Q_SIGNALS:
  void searchTextChanged();
  void visibleChanged();
  void preparingChanged();
  void sortChanged();

private:
  void applyPreparedCandidates(std::vector<SBCPickerCandidate> prepared);
  void refreshVisibleCandidates();
  void startSearchDebounce();
  Clock& clock() const;

  Inputs inputs_;
  Callbacks callbacks_;
  Clock* clock_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QString searchText_;
  QString debouncedSearchText_;
  RatingSortOrder ratingSortOrder_ = RatingSortOrder::highest;
  std::vector<SBCPickerCandidate> candidates_;
  std::vector<SBCPickerCandidate> visible_;
  bool isPreparingCandidates_ = true;
  bool appeared_ = false;
  CancellableTask prepareTask_;
  CancellableTask searchTask_;
};

}  // namespace ostrel
