#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/GRPCLoginService.h"
#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"
#include "teams/OwnedCardRows.h"
#include "teams/TeamsServices.h"

namespace ostrel {

// The owned card picker of one squad slot: the owned cards that may go into it as rows, its
// search (debounced 0.18 s on the clock), position filter and rating sort, the server refresh
// with its write-back to the collection cache, and the small images of the rows on screen. It
// reports a choice through its callbacks and never closes itself.
//
// `visibleRows`: [{id, count, item (PlayerFaceItem map), imageData (bytes, undefined when
// none)}], at most 24.
class OwnedCardPickerViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The team builder makes the picker's model")

  Q_PROPERTY(QString slotPosition READ slotPosition CONSTANT)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  Q_PROPERTY(QString debouncedSearchText READ debouncedSearchText NOTIFY rowsChanged)
  Q_PROPERTY(QVariantList visibleRows READ visibleRowsVariant NOTIFY rowsChanged)
  Q_PROPERTY(int totalFilteredCount READ totalFilteredCount NOTIFY rowsChanged)
  Q_PROPERTY(QString countLabel READ countLabel NOTIFY rowsChanged)
  Q_PROPERTY(bool sortByRating READ sortByRating WRITE setSortByRating NOTIFY optionsChanged)
  Q_PROPERTY(bool positionFilterEnabled READ positionFilterEnabled WRITE setPositionFilterEnabled
                 NOTIFY optionsChanged)
  // The filter button's label: the slot position when on, "ALL" when off.
  Q_PROPERTY(QString positionFilterLabel READ positionFilterLabel NOTIFY optionsChanged)
  // The sort button's label: "Rating" or "Default".
  Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY optionsChanged)
  Q_PROPERTY(QString headerText READ headerText CONSTANT)
  // "review_placeholder_mode", live: the tiles draw placeholder art and the card's details.
  Q_PROPERTY(
      bool reviewPlaceholderMode READ reviewPlaceholderMode NOTIFY reviewPlaceholderModeChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Inputs {
    QString slotPosition;
    QSet<QString> excludedCardIds;
    PlayerLookup playerLookup;
    std::vector<CardCount> ownedCardsSnapshot;
    bool skipRemoteRefresh = false;
  };
  struct Callbacks {
    std::function<void(const QString& cardId)> onSelect;
    std::function<void()> onClear;
    std::function<void()> onClose;
  };

  static constexpr std::chrono::milliseconds kSearchDebounce{180};

  OwnedCardPickerViewModel(Inputs inputs, TeamsServices services, Callbacks callbacks,
                           QObject* parent = nullptr);
  ~OwnedCardPickerViewModel() override;

  QString slotPosition() const { return inputs_.slotPosition; }
  bool isLoading() const { return isLoading_; }
  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  QString debouncedSearchText() const { return debouncedSearchText_; }
  const std::vector<OwnedCardRow>& allRows() const { return allRows_; }
  const std::vector<OwnedCardRow>& visibleRows() const { return visibleRows_; }
  QVariantList visibleRowsVariant() const;
  int totalFilteredCount() const { return totalFilteredCount_; }
  QString countLabel() const;
  bool sortByRating() const { return sortByRating_; }
  void setSortByRating(bool sort);
  bool positionFilterEnabled() const { return positionFilterEnabled_; }
  void setPositionFilterEnabled(bool enabled);
  QString positionFilterLabel() const;
  QString sortLabel() const;
  QString headerText() const;
  bool reviewPlaceholderMode() const;
  static QVariantMap texts();
  const std::vector<CardCount>& ownedCards() const { return ownedCards_; }
  const QHash<QString, QByteArray>& cardImages() const { return cardImages_; }

  // The picker came on screen: the load and the first search run start.
  Q_INVOKABLE void appear();
  // The picker went away: the prefetch, search and load are cancelled.
  Q_INVOKABLE void disappear();
  // A tile tap.
  Q_INVOKABLE void select(const QString& cardId);
  // "Clear": `onClear`, then `onClose`.
  Q_INVOKABLE void clear();
  // "Cancel".
  Q_INVOKABLE void cancel();

  QCoro::Task<void> loadOwnedCards();

Q_SIGNALS:
  void loadingChanged();
  void searchTextChanged();
  void rowsChanged();
  void optionsChanged();
  void reviewPlaceholderModeChanged();

private:
  void applyOwnedCards(std::vector<CardCount> entries);
  void applyFilters();
  void startSearchDebounce();
  void startPrefetch();
  void setLoading(bool loading);
  Clock& clock() const;
  Settings& settings() const;

  Inputs inputs_;
  TeamsServices services_;
  Callbacks callbacks_;
  std::shared_ptr<bool> alive_;
  std::vector<CardCount> ownedCards_;
  QString searchText_;
  QString debouncedSearchText_;
  bool isLoading_ = true;
  QHash<QString, QByteArray> cardImages_;
  std::vector<OwnedCardRow> allRows_;
  std::vector<OwnedCardRow> visibleRows_;
  int totalFilteredCount_ = 0;
  bool sortByRating_ = true;
  bool positionFilterEnabled_ = true;
  QSet<QString> prefetchedImageIds_;
  CancellableTask loadTask_;
  CancellableTask searchTask_;
  CancellableTask prefetchTask_;
  bool hasAppeared_ = false;
};

}  // namespace ostrel
