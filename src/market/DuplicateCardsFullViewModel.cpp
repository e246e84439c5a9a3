/*
 * Runs a card picker with search, sorting and pages. New cards, search text or sort mode go
 * through `refilter`, which stores the positions of the matching cards in `filtered_` and emits
 * pageChanged; paging and new images emit that signal directly. The model listens to its own
 * signal and rebuilds `cardRows_`, so the grid follows the same event as the properties.
 */
#include "market/DuplicateCardsFullViewModel.h"

#include <algorithm>

#include "cards/PlayerFaceCardModel.h"
#include "market/MyListingsTexts.h"

namespace ostrel {

QVariantMap duplicateCandidateDisplay(const DuplicateCardCandidate& candidate,
                                      const QHash<QString, QByteArray>& imageData) {
  QVariantMap map{{QStringLiteral("cardID"), candidate.cardID},
                  {QStringLiteral("name"), candidate.displayName()},
                  {QStringLiteral("ratingLine"), duplicateRatingLine(candidate)},
                  {QStringLiteral("count"), candidate.count}};
  // The `item` and `imageData` keys are present even without a value; they then hold an invalid
  // QVariant.
  map.insert(QStringLiteral("item"),
             candidate.item ? QVariant(playerFaceItemToVariant(*candidate.item)) : QVariant());
  const auto image = imageData.find(candidate.cardID);
  map.insert(QStringLiteral("imageData"), image == imageData.end() ? QVariant() : *image);
  return map;
}

DuplicateCardsFullViewModel::DuplicateCardsFullViewModel(std::vector<DuplicateCardCandidate> cards,
                                                         QHash<QString, QByteArray> imageData,
                                                         Callbacks callbacks, QObject* parent)
    : QObject(parent), imageData_(std::move(imageData)), callbacks_(std::move(callbacks)) {
  // A new method that alters what the page shows only has to emit pageChanged for the grid's rows
  // to follow.
  connect(this, &DuplicateCardsFullViewModel::pageChanged, this,
          [this] { cardRows_.setRows(pageCards()); });
  setCards(std::move(cards));
  cardRows_.setRows(pageCards());
}

// `filtered_` holds positions in `cards_`, so it must be rebuilt as soon as the list is replaced:
// an old position could lie past the end of a shorter list. `pageIndex_` is kept, so a refresh
// does not send the user back to the first page.
void DuplicateCardsFullViewModel::setCards(std::vector<DuplicateCardCandidate> cards) {
  cards_ = std::move(cards);
  index_ = DuplicateSearchIndex(cards_);
  refilter();
  Q_EMIT cardsChanged();
}

void DuplicateCardsFullViewModel::setImageData(QHash<QString, QByteArray> imageData) {
  imageData_ = std::move(imageData);
  Q_EMIT pageChanged();
}

// Counts the whole list, so a search does not change it.
QString DuplicateCardsFullViewModel::countText() const {
  return QString::number(cards_.size()) + QStringLiteral(" cards");
}

// Setting the same text again returns early and so keeps the current page.
void DuplicateCardsFullViewModel::setSearchText(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  pageIndex_ = 0;
  refilter();
}

QStringList DuplicateCardsFullViewModel::sortLabels() {
  QStringList labels;
  for (const DupeSortMode mode : kDupeSortModes) labels.append(dupeSortModeLabel(mode));
  return labels;
}

QString DuplicateCardsFullViewModel::emptyText() const {
  return searchText_.isEmpty() ? QString(MyListingsTexts::noDuplicateCards)
                               : QString(MyListingsTexts::noCardsMatch);
}

DuplicatePage DuplicateCardsFullViewModel::page() const {
  return duplicatePage(static_cast<int>(filtered_.size()), pageIndex_);
}

std::vector<DuplicateCardCandidate> DuplicateCardsFullViewModel::pageCandidates() const {
  const DuplicatePage shown = page();
  std::vector<DuplicateCardCandidate> cards;
  // `end` is exclusive: start 60 and end 75 give the 15 positions 60 to 74.
  for (int i = shown.start; i < shown.end; ++i) cards.push_back(cards_[filtered_[i]]);
  return cards;
}

QVariantList DuplicateCardsFullViewModel::pageCards() const {
  QVariantList rows;
  for (const DuplicateCardCandidate& card : pageCandidates()) {
    rows.append(duplicateCandidateDisplay(card, imageData_));
  }
  return rows;
}

// Takes off 32 once and 10 for each gap between columns: width 390 with 3 columns gives (358 - 20)
// / 3, about 112.67. A width too small for the gaps gives 0, not a negative size.
double DuplicateCardsFullViewModel::itemWidth(double width, bool regular) {
  const int columns = regular ? 4 : 3;
  return std::max(0.0, (std::max(width - 32.0, 0.0) - 10.0 * (columns - 1)) / columns);
}

// `mode` is a position in the order of `sortLabels`; one out of range is ignored.
void DuplicateCardsFullViewModel::selectSortMode(int mode) {
  if (mode < 0 || mode >= static_cast<int>(std::size(kDupeSortModes))) return;
  sortMode_ = kDupeSortModes[mode];
  pageIndex_ = 0;
  refilter();
}

// Steps from the clamped page, because `pageIndex_` may still name a page that a shortened list no
// longer has.
void DuplicateCardsFullViewModel::previousPage() {
  pageIndex_ = std::max(page().clampedPage - 1, 0);
  Q_EMIT pageChanged();
}

void DuplicateCardsFullViewModel::nextPage() {
  const DuplicatePage shown = page();
  pageIndex_ = std::min(shown.clampedPage + 1, shown.totalPages - 1);
  Q_EMIT pageChanged();
}

// Searches all cards, not just the shown page. An unknown id does nothing.
void DuplicateCardsFullViewModel::select(const QString& cardID) {
  const auto found = std::find_if(cards_.begin(), cards_.end(),
                                  [&](const auto& card) { return card.cardID == cardID; });
  if (found == cards_.end() || !callbacks_.onSelect) return;
  // The callback may release this model.
  const DuplicateCardCandidate chosen = *found;
  // The function is copied too, since releasing the model would destroy the stored one while it
  // runs.
  const auto onSelect = callbacks_.onSelect;
  onSelect(chosen);
}

void DuplicateCardsFullViewModel::close() {
  if (const auto onClose = callbacks_.onClose) onClose();
}

void DuplicateCardsFullViewModel::refilter() {
  filtered_ = index_.filtered(cards_, searchText_, sortMode_);
  Q_EMIT pageChanged();
}

}  // namespace ostrel
