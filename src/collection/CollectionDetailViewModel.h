#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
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

#include "collection/CollectionOwnedCards.h"
#include "collection/CollectionPaging.h"
#include "platform/CancellableTask.h"
#include "platform/ScreenLife.h"
#include "players/PlayerLookup.h"

namespace ostrel {

class Settings;
struct CardCount;

// The group a detail screen shows, as the groups grid picked it.
struct CollectionDetailGroup {
  QString name;
  std::int64_t owned = 0;
  std::int64_t total = 0;
};

// The detail screen of one collection group: every card of the group from the player list with
// the owned counts (the server's, else the collection cards cache's), paged 50 at a time, and
// the faces already in the image cache. Made by the collection screen for one presentation.
// Main thread.
//
// The newest load wins: a load that finishes after a later one started writes nothing. An image
// pass merges what it found into the list on screen by card id, so a pass never writes back an
// older list over a newer one.
//
// Cards reach QML as maps {id, count, owned, item (PlayerFaceItem map or null), imageData}.
class CollectionDetailViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The collection screen makes the detail screen's model")

  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString collectedText READ collectedText NOTIFY cardsChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  // "loading", "error", "cards" or "empty", in that order of precedence.
  Q_PROPERTY(QString contentState READ contentState NOTIFY stateChanged)
  Q_PROPERTY(int cardCount READ cardCount NOTIFY cardsChanged)
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageChanged)
  Q_PROPERTY(QVariantList pageCards READ pageCardsVariant NOTIFY pageChanged)
  Q_PROPERTY(QString rangeText READ rangeText NOTIFY pageChanged)
  Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
  Q_PROPERTY(bool hasPreviousPage READ hasPreviousPage NOTIFY pageChanged)
  Q_PROPERTY(bool hasNextPage READ hasNextPage NOTIFY pageChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    // The player list's lookup; throws when the list cannot be loaded.
    std::function<QCoro::Task<PlayerLookup>()> loadPlayerLookup;
    // The collection cards cache's entries of one group, and their replacement.
    std::function<QCoro::Task<std::vector<CardCount>>(QString)> cachedGroupCards;
    std::function<QCoro::Task<void>(QString, std::vector<CardCount>)> storeGroupCards;
    // `GetCollectionCards` with the group's name as its colour.
    std::function<QCoro::Task<std::vector<CardCount>>(QString)> getCollectionCards;
    // The prefetcher's record of the server's card ids (not awaited by the load).
    std::function<QCoro::Task<void>(QStringList)> recordImageIds;
    // The image cache's entries of face keys.
    std::function<QCoro::Task<QHash<QString, QByteArray>>(QStringList)> cachedImages;
    // The group's faces after each image pass (group name, card key -> bytes).
    std::function<void(QString, QHash<QString, QByteArray>)> storeGroupImages;
    Settings* settings = nullptr;
  };

  static constexpr int kCardsPerPage = 50;
  static constexpr int kImagePassLimit = 300;

  CollectionDetailViewModel(CollectionDetailGroup group, Environment environment,
                            std::function<void()> onClose, QObject* parent = nullptr);
  ~CollectionDetailViewModel() override;

  const CollectionDetailGroup& group() const { return group_; }
  const std::vector<CollectionOwnedCard>& cards() const { return cards_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  bool hasError() const { return errorMessage_.has_value(); }
  QString contentState() const;
  QString title() const;
  QString collectedText() const;
  int cardCount() const { return static_cast<int>(cards_.size()); }
  int pageIndex() const { return pageIndex_; }
  CollectionPage page() const;
  std::vector<CollectionOwnedCard> pageCards() const;
  QString rangeText() const { return page().rangeText; }
  QString pageText() const { return page().pageText; }
  bool hasPreviousPage() const { return page().hasPrevious; }
  bool hasNextPage() const { return page().hasNext; }

  // The screen came on screen: a load (every appearance).
  Q_INVOKABLE void appear();
  Q_INVOKABLE void goToPreviousPage();
  Q_INVOKABLE void goToNextPage();
  // The back button.
  Q_INVOKABLE void close();

  // The steps, as the operations above run them.
  QCoro::Task<void> load();
  QCoro::Task<void> loadCachedFaceImages();
  // Completes when every task started so far has ended (tests).
  QCoro::Task<void> waitForTasks();

Q_SIGNALS:
  void cardsChanged();
  void stateChanged();
  void pageChanged();

private:
  void setPageIndex(int index);
  void setCards(std::vector<CollectionOwnedCard> cards);
  QVariantList pageCardsVariant() const;
  QVariantMap texts() const;
  bool reviewPlaceholderMode() const;

  const CollectionDetailGroup group_;
  Environment env_;
  std::function<void()> onClose_;
  std::vector<CollectionOwnedCard> cards_;
  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  int pageIndex_ = 0;
  std::uint64_t loads_ = 0;
  ScreenLife life_;  // last: its tasks end before the rest goes
};

// The card as QML reads it.
QVariantMap collectionOwnedCardVariant(const CollectionOwnedCard& card);

}  // namespace ostrel
