#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "cards/PlayerFaceItem.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class CardImageLoader;
class LatestCardsCache;
class PlayerDatabase;
struct LatestCardSnapshot;

// One entry of the latest-cards grid. `id` is the card key of the selection (with "sbc_" in
// front for an SBC reward card); `imageKey` names the face it shares with every entry of the
// same card.
struct LatestCardItem {
  enum class CardSource { Latest, Sbc };

  QString id;
  QString imageKey;
  QString cardId;
  QString displayName;
  QString color;
  std::int64_t date = 0;
  PlayerFaceItem item;
  CardSource source = CardSource::Latest;

  static LatestCardItem initFromSnapshot(const LatestCardSnapshot& snapshot, CardSource source);
  // The face names to try: card image, base id, id; trimmed, without blanks and repeats.
  QStringList faceNameCandidates() const;
};

// The "Latest Cards" screen: the cached selection at once, then the selection of a freshly
// fetched player list in its place, with the faces loading into the tiles one by one. A failed
// fetch is shown only when there was nothing cached. Every appearance loads again; a load
// started later wins over one still running. Main thread only.
class LatestCardsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The menu makes the latest cards screen's model")
  Q_PROPERTY(QVariantList cards READ cardsVariant NOTIFY cardsChanged)
  Q_PROPERTY(QVariantMap imageData READ imageDataVariant NOTIFY imageDataChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    LatestCardsCache* cache = nullptr;
    PlayerDatabase* players = nullptr;
    CardImageLoader* images = nullptr;
  };

  LatestCardsViewModel(Environment environment, std::function<void()> onClose,
                       QObject* parent = nullptr);
  ~LatestCardsViewModel() override;

  const std::vector<LatestCardItem>& cards() const { return cards_; }
  const QHash<QString, QByteArray>& imageData() const { return imageData_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  bool hasError() const { return errorMessage_.has_value(); }

  // The screen appeared: loads the cache, then the server's list.
  Q_INVOKABLE void appear();
  // The back button.
  Q_INVOKABLE void close();
  // Four columns in a regular-width window, three otherwise.
  Q_INVOKABLE static int gridColumns(bool regularWidth) { return regularWidth ? 4 : 3; }

  QCoro::Task<void> load();

Q_SIGNALS:
  void cardsChanged();
  void imageDataChanged();
  void stateChanged();

private:
  QCoro::Task<std::vector<LatestCardItem>> readCachedItems();
  QCoro::Task<std::vector<LatestCardItem>> fetchFreshItems();
  void applyCachedItems(std::vector<LatestCardItem> cached);
  void showLoadError(bool hadCachedItems, const QString& message);
  void setCards(std::vector<LatestCardItem> cards);
  void loadImages(const std::vector<LatestCardItem>& items);
  QCoro::Task<void> loadImage(LatestCardItem item);

  QVariantList cardsVariant() const;
  QVariantMap imageDataVariant() const;
  QString errorMessageText() const { return errorMessage_.value_or(QString()); }
  QVariantMap texts() const;

  Environment env_;
  std::function<void()> onClose_;
  std::vector<LatestCardItem> cards_;
  QHash<QString, QByteArray> imageData_;
  QSet<QString> imagesInFlight_;  // a card in the cached and the fresh list loads once
  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  std::uint64_t loadGeneration_ = 0;
  std::list<CancellableTask> tasks_;
};

}  // namespace ostrel
