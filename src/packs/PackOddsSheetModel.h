#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "packs/PackCatalogue.h"

namespace ostrel {

class Clock;

// What the odds sheet of one pack shows, derived from its catalogue record: the title and stat
// chips, the expiry chip, the odds section (collection colours, else rarity, else the notice that
// the pack publishes none) with its chances, and the filter groups. Rows are lists of maps
// {name, percent, fraction (the probability clamped to 0...1), color}, keyed by position.
// Everything is recomputed when `pack` is set; the expiry is read from the clock then. Main
// thread.
class PackOddsSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // A PackDefinition in a QVariant; anything else shows an empty pack.
  // The fixed texts: title, cards, price, rarity, chances, noOdds, filters, noFilters.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
  Q_PROPERTY(QVariant pack READ packVariant WRITE setPackVariant NOTIFY packChanged)
  Q_PROPERTY(QString title READ title NOTIFY packChanged)
  Q_PROPERTY(bool showsCards READ showsCards NOTIFY packChanged)
  Q_PROPERTY(QString cardsText READ cardsText NOTIFY packChanged)
  Q_PROPERTY(QString priceText READ priceText NOTIFY packChanged)
  // "" when there is no expiry chip.
  Q_PROPERTY(QString expiryText READ expiryText NOTIFY packChanged)
  Q_PROPERTY(bool publishesOdds READ publishesOdds NOTIFY packChanged)
  Q_PROPERTY(QString oddsTitle READ oddsTitle NOTIFY packChanged)
  Q_PROPERTY(QVariantList oddsRows READ oddsRows NOTIFY packChanged)
  Q_PROPERTY(bool showsChances READ showsChances NOTIFY packChanged)
  Q_PROPERTY(QString chancesNote READ chancesNote NOTIFY packChanged)
  Q_PROPERTY(QVariantList chanceRows READ chanceRows NOTIFY packChanged)
  Q_PROPERTY(bool showsFilters READ showsFilters NOTIFY packChanged)
  // One map {label ("" for a single group), chips (list of texts)} per filter group.
  Q_PROPERTY(QVariantList filterGroups READ filterGroups NOTIFY packChanged)

public:
  explicit PackOddsSheetModel(QObject* parent = nullptr);

  // Null: the shared clock.
  void setClock(Clock* clock) { clock_ = clock; }

  void setPack(const PackDefinition& pack);
  QVariant packVariant() const { return QVariant::fromValue(pack_); }
  void setPackVariant(const QVariant& value);

  static QVariantMap texts();
  QString title() const { return title_; }
  bool showsCards() const { return pack_.count.has_value(); }
  QString cardsText() const;
  QString priceText() const;
  QString expiryText() const { return expiryText_.value_or(QString()); }
  bool publishesOdds() const { return !oddsRows_.isEmpty(); }
  QString oddsTitle() const { return oddsTitle_; }
  QVariantList oddsRows() const { return oddsRows_; }
  bool showsChances() const { return !chanceRows_.isEmpty(); }
  QString chancesNote() const;
  QVariantList chanceRows() const { return chanceRows_; }
  bool showsFilters() const { return pack_.filters.has_value(); }
  QVariantList filterGroups() const { return filterGroups_; }

Q_SIGNALS:
  void packChanged();

private:
  void rebuild();

  Clock* clock_ = nullptr;
  PackDefinition pack_;
  QString title_;
  std::optional<QString> expiryText_;
  QString oddsTitle_;
  QVariantList oddsRows_;
  QVariantList chanceRows_;
  QVariantList filterGroups_;
};

}  // namespace ostrel
