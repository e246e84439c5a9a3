/*
 * Loads the owned cards from the best source at hand, turns them into rows, and filters, sorts and
 * caps those for display. Card data flows from loadOwnedCards through applyOwnedCards to
 * applyFilters, which is also where option changes and the debounced search arrive. When the
 * visible ids change, applyFilters starts a prefetch that adds images one by one. The coroutines
 * can outlive the object, so they hold a shared life flag and check it after an await before
 * touching members again.
 */
#include "teams/OwnedCardPickerViewModel.h"

#include "cards/CardsKeys.h"
#include "cards/PlayerFaceCardModel.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "players/AccountScope.h"
#include "players/TextHelpers.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

OwnedCardPickerViewModel::OwnedCardPickerViewModel(Inputs inputs, TeamsServices services,
                                                   Callbacks callbacks, QObject* parent)
    : QObject(parent),
      inputs_(std::move(inputs)),
      services_(std::move(services)),
      callbacks_(std::move(callbacks)),
      alive_(std::make_shared<bool>(true)) {
  // Settings may be written on another thread: the context object queues the signal here.
  connect(&settings(), &Settings::valueChanged, this, [this](const QString& key) {
    if (key == kReviewPlaceholderModeKey) Q_EMIT reviewPlaceholderModeChanged();
  });
}

// Suspended coroutines hold their own reference to the flag, so it outlives this object. They read
// false when they resume and leave without using a member.
OwnedCardPickerViewModel::~OwnedCardPickerViewModel() {
  *alive_ = false;
}

void OwnedCardPickerViewModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  Q_EMIT searchTextChanged();
  // Before the picker appears the text is only stored; appear starts the first search run itself.
  if (hasAppeared_) startSearchDebounce();
}

QVariantList OwnedCardPickerViewModel::visibleRowsVariant() const {
  QVariantList rows;
  for (const OwnedCardRow& row : visibleRows_) {
    QVariantMap map{{QStringLiteral("id"), row.id},
                    {QStringLiteral("count"), QVariant::fromValue<qint64>(row.count)},
                    {QStringLiteral("item"), playerFaceItemToVariant(row.item)}};
    const auto image = cardImages_.constFind(row.id);
    if (image != cardImages_.constEnd()) map.insert(QStringLiteral("imageData"), image.value());
    rows.append(map);
  }
  return rows;
}

QString OwnedCardPickerViewModel::countLabel() const {
  // Passes the capped and the full number: with 60 matches and 24 tiles, it gets 24 and 60.
  return ownedCardCountLabel(static_cast<int>(visibleRows_.size()), totalFilteredCount_);
}

void OwnedCardPickerViewModel::setSortByRating(bool sort) {
  if (sort == sortByRating_) return;
  sortByRating_ = sort;
  Q_EMIT optionsChanged();
  // Options apply at once, without the debounce that typing goes through.
  applyFilters();
}

void OwnedCardPickerViewModel::setPositionFilterEnabled(bool enabled) {
  if (enabled == positionFilterEnabled_) return;
  positionFilterEnabled_ = enabled;
  Q_EMIT optionsChanged();
  applyFilters();
}

QString OwnedCardPickerViewModel::positionFilterLabel() const {
  return positionFilterEnabled_ ? inputs_.slotPosition : QString(TeamsKeys::allPositions);
}

QString OwnedCardPickerViewModel::sortLabel() const {
  return QString(sortByRating_ ? TeamsKeys::sortRating : TeamsKeys::sortDefault);
}

QString OwnedCardPickerViewModel::headerText() const {
  return TeamsKeys::selectingFor + inputs_.slotPosition;
}

QVariantMap OwnedCardPickerViewModel::texts() {
  using namespace TeamsKeys;
  return {{QStringLiteral("title"), QString(pickerTitle)},
          {QStringLiteral("searchPrompt"), QString(searchPrompt)},
          {QStringLiteral("loading"), QString(loadingCards)},
          {QStringLiteral("cancel"), QString(cancelAction)},
          {QStringLiteral("clear"), QString(clearAction)}};
}

void OwnedCardPickerViewModel::appear() {
  // The load runs once per object; a further call does nothing, even after disappear.
  if (hasAppeared_) return;
  hasAppeared_ = true;
  loadTask_ = CancellableTask([this](std::stop_token) -> TaskBody { co_await loadOwnedCards(); });
  startSearchDebounce();
}

void OwnedCardPickerViewModel::disappear() {
  loadTask_.cancel();
  searchTask_.cancel();
  prefetchTask_.cancel();
}

void OwnedCardPickerViewModel::select(const QString& cardId) {
  if (callbacks_.onSelect) callbacks_.onSelect(cardId);
}

void OwnedCardPickerViewModel::clear() {
  // Copied first because onClear may lead to this picker's destruction, after which callbacks_
  // could not be read.
  const std::function<void()> onClose = callbacks_.onClose;
  if (callbacks_.onClear) callbacks_.onClear();
  if (onClose) onClose();
}

void OwnedCardPickerViewModel::cancel() {
  if (callbacks_.onClose) callbacks_.onClose();
}

// Tries the snapshot, then the collection cache, then the server, and the file of owned ids only
// when all of these gave nothing. A source that throws counts as having no answer, so no error
// leaves here.
QCoro::Task<void> OwnedCardPickerViewModel::loadOwnedCards() {
  // Copies for use across the awaits: the members may be gone by the time one of them resumes.
  const std::shared_ptr<bool> life = alive_;
  const TeamsServices services = services_;
  // The collection cache is the account's: only its own reply may replace it.
  const AccountScope account(settings());
  std::vector<CardCount> local = inputs_.ownedCardsSnapshot;
  if (local.empty() && services.collectionOwnedCards) {
    try {
      std::vector<CardCount> cached = co_await services.collectionOwnedCards();
      local = std::move(cached);
    } catch (...) {
    }
    if (!*life) co_return;
  }
  const bool hadLocal = !local.empty();
  // Local cards show at once and end the loading state while the server is still being asked.
  // skipRemoteRefresh counts only here, so with no local cards the server is asked anyway.
  if (hadLocal) {
    applyOwnedCards(local);
    setLoading(false);
    if (inputs_.skipRemoteRefresh) co_return;
  }

  // The optional separates no reply from an empty one. An empty reply replaces the rows and ends
  // the load; no reply leads on to the fallbacks.
  std::optional<std::vector<CardCount>> server;
  try {
    if (services.getOwnedCards) {
      std::vector<CardCount> reply = co_await services.getOwnedCards();
      server = std::move(reply);
    }
  } catch (...) {
  }
  if (!*life) co_return;
  if (server) {
    applyOwnedCards(*server);
    setLoading(false);
    // The collection screens see what the server said, and only that.
    if (services.replaceOwnedCards && account.isCurrent()) {
      // Copied because the picker may go away during the write-back. Nothing after that await uses
      // a member, so no life check follows it.
      const PlayerLookup lookup = inputs_.playerLookup;
      try {
        co_await services.replaceOwnedCards(*server, lookup);
      } catch (...) {
      }
    }
    co_return;
  }
  // The server gave nothing, so the local rows already on screen stay.
  if (hadLocal) co_return;
  QSet<QString> ids;
  try {
    if (services.loadOwnedCardIdsFile) {
      QSet<QString> read = co_await services.loadOwnedCardIdsFile();
      ids = std::move(read);
    }
  } catch (...) {
  }
  if (!*life) co_return;
  // If the file fails too, ids is empty: the picker shows no rows but still stops loading.
  applyOwnedCards(ownedIdsAsEntries(ids));
  setLoading(false);
}

void OwnedCardPickerViewModel::applyOwnedCards(std::vector<CardCount> entries) {
  // The rows are built before entries is moved from on the next line; swapped, they would come out
  // empty.
  allRows_ = makeOwnedCardRows(entries, inputs_.excludedCardIds, inputs_.playerLookup);
  ownedCards_ = std::move(entries);
  // Takes the text as typed so far, so new cards are not first filtered by an older search.
  debouncedSearchText_ = foldSearchKey(searchText_);
  applyFilters();
}

void OwnedCardPickerViewModel::applyFilters() {
  std::vector<OwnedCardRow> filtered = filterOwnedCardRows(
      allRows_,
      {inputs_.slotPosition, positionFilterEnabled_, debouncedSearchText_, sortByRating_});
  // Counted before the cut, so the label can tell how many cards match beyond those shown.
  totalFilteredCount_ = static_cast<int>(filtered.size());
  // 24 rows pass untouched, while 25 or more are cut to the maximum.
  if (filtered.size() >= 25) filtered.resize(kMaxVisibleOwnedCards);
  // Compares ids in order, and must run before visibleRows_ is overwritten. If only a count
  // changed, the rows are announced but a running prefetch goes on undisturbed.
  const bool idsChanged = [&] {
    if (filtered.size() != visibleRows_.size()) return true;
    for (std::size_t index = 0; index < filtered.size(); ++index)
      if (filtered[index].id != visibleRows_[index].id) return true;
    return false;
  }();
  visibleRows_ = std::move(filtered);
  Q_EMIT rowsChanged();
  if (idsChanged) startPrefetch();
}

void OwnedCardPickerViewModel::startSearchDebounce() {
  const std::shared_ptr<bool> life = alive_;
  // Fetched now because services_ may be gone when the task resumes.
  Clock* clockUsed = &clock();
  searchTask_ = CancellableTask([this, life, clockUsed](std::stop_token stop) -> TaskBody {
    co_await clockUsed->sleep(kSearchDebounce, stop);
    if (stop.stop_requested() || !*life) co_return;
    // Reads the text as it is after the wait, not as it was when the wait began.
    debouncedSearchText_ = foldSearchKey(searchText_);
    applyFilters();
  });
}

void OwnedCardPickerViewModel::startPrefetch() {
  prefetchTask_.cancel();
  if (!hasAppeared_) return;
  const std::shared_ptr<bool> life = alive_;
  QStringList ids;
  // The task walks its own list of ids, since visibleRows_ may be replaced during an await.
  for (const OwnedCardRow& row : visibleRows_) ids.append(row.id);
  prefetchTask_ = CancellableTask([this, life, ids](std::stop_token stop) -> TaskBody {
    const TeamsServices services = services_;
    for (const QString& id : ids) {
      if (stop.stop_requested() || !*life) co_return;
      if (cardImages_.contains(id) || prefetchedImageIds_.contains(id)) continue;
      std::optional<QByteArray> data;
      // The image cache comes first, and the loader is asked only when that has nothing or fails.
      if (services.cachedImage) {
        try {
          std::optional<QByteArray> cached =
              co_await services.cachedImage(TeamsKeys::smallCardImagePrefix + id);
          data = std::move(cached);
        } catch (...) {
        }
        if (!*life) co_return;
      }
      if (!data && services.loadSmallCardImage) {
        try {
          QByteArray loaded = co_await services.loadSmallCardImage(id);
          data = std::move(loaded);
        } catch (...) {
        }
        if (!*life) co_return;
      }
      // An id without an image is not recorded, so a later prefetch tries it again.
      if (!data) continue;
      // Stored before the signal, because the rows read cardImages_ when they are rebuilt. An
      // image that arrives after a cancel is still kept; the loop then ends at the next id.
      cardImages_.insert(id, *data);
      prefetchedImageIds_.insert(id);
      Q_EMIT rowsChanged();
    }
  });
}

void OwnedCardPickerViewModel::setLoading(bool loading) {
  // isLoading_ starts as true, so the first call with false is the one that signals.
  if (loading == isLoading_) return;
  isLoading_ = loading;
  Q_EMIT loadingChanged();
}

Clock& OwnedCardPickerViewModel::clock() const {
  return services_.clock ? *services_.clock : Clock::shared();
}

Settings& OwnedCardPickerViewModel::settings() const {
  return services_.settings ? *services_.settings : Settings::standard();
}

bool OwnedCardPickerViewModel::reviewPlaceholderMode() const {
  // Read from the settings on every call, with a missing value counting as off.
  return settings().boolValue(kReviewPlaceholderModeKey).value_or(false);
}

}  // namespace ostrel
