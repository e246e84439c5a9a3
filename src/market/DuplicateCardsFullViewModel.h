#pragma once

#include <QtQml/qqmlregistration.h>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "market/MyListingsRules.h"
#include "ui/KeyedListModel.h"

namespace ostrel {

// A duplicate as the strip, the form and the picker draw it: {cardID, name, ratingLine, count,
// item, imageData}.
QVariantMap duplicateCandidateDisplay(const DuplicateCardCandidate& candidate,
                                      const QHash<QString, QByteArray>& imageData);

// The full duplicate picker: every duplicate of the seller's screen with a search, four sorts
// and pages of 60. It follows the screen's list and images (`setCards`, `setImageData`) and
// hands a chosen card back through `onSelect`; it never closes itself.
//
// `pageCards`: [{cardID, name, ratingLine, count, item, imageData}].
class DuplicateCardsFullViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The seller's screen makes the picker's model")

  Q_PROPERTY(QString countText READ countText NOTIFY cardsChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY pageChanged)
  Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)
  Q_PROPERTY(int sortMode READ sortModeIndex NOTIFY pageChanged)
  Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY pageChanged)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY pageChanged)
  Q_PROPERTY(QString summary READ summary NOTIFY pageChanged)
  Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY pageChanged)
  Q_PROPERTY(bool showsPaging READ showsPaging NOTIFY pageChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY pageChanged)
  Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY pageChanged)
  Q_PROPERTY(QVariantList pageCards READ pageCards NOTIFY pageChanged)
  // The same cards as one item per card id, updated in place: what the grid shows.
  Q_PROPERTY(QAbstractItemModel* cardRows READ cardRows CONSTANT)

public:
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void(const DuplicateCardCandidate&)> onSelect;
  };

  DuplicateCardsFullViewModel(std::vector<DuplicateCardCandidate> cards,
                              QHash<QString, QByteArray> imageData, Callbacks callbacks,
                              QObject* parent = nullptr);

  void setCards(std::vector<DuplicateCardCandidate> cards);
  void setImageData(QHash<QString, QByteArray> imageData);

  QString countText() const;
  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  static QStringList sortLabels();
  DupeSortMode sortMode() const { return sortMode_; }
  int sortModeIndex() const { return static_cast<int>(sortMode_); }
  int pageIndex() const { return pageIndex_; }
  bool isEmpty() const { return filtered_.empty(); }
  QString emptyText() const;
  QString summary() const { return page().summary; }
  QString pageLabel() const { return page().pageLabel; }
  bool showsPaging() const { return page().totalPages >= 2; }
  bool canGoBack() const { return page().clampedPage > 0; }
  bool canGoForward() const { return page().clampedPage < page().totalPages - 1; }
  QVariantList pageCards() const;
  KeyedListModel* cardRows() { return &cardRows_; }
  // The cards of the shown page, in order.
  std::vector<DuplicateCardCandidate> pageCandidates() const;
  DuplicatePage page() const;

  // The width of one tile in a grid `width` wide: 4 columns when `regular`, else 3.
  Q_INVOKABLE static double itemWidth(double width, bool regular);
  Q_INVOKABLE void selectSortMode(int mode);
  Q_INVOKABLE void previousPage();
  Q_INVOKABLE void nextPage();
  Q_INVOKABLE void select(const QString& cardID);
  Q_INVOKABLE void close();

Q_SIGNALS:
  void cardsChanged();
  void pageChanged();

private:
  KeyedListModel cardRows_{QStringLiteral("cardID")};
  void refilter();

  std::vector<DuplicateCardCandidate> cards_;
  QHash<QString, QByteArray> imageData_;
  Callbacks callbacks_;
  DuplicateSearchIndex index_;
  std::vector<int> filtered_;
  QString searchText_;
  DupeSortMode sortMode_ = DupeSortMode::ratingDesc;
  int pageIndex_ = 0;
};

}  // namespace ostrel
