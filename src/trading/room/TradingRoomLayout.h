#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <vector>

#include "trading/room/TradingRoomRules.h"

namespace ostrel {

class Settings;

// One slot of an offer column's section: an offered entry, an empty place or the add control.
struct TradeOfferSlot {
  enum class Type { Entry, Empty, AddCard, AddPack };
  Type type = Type::Empty;
  TradeOfferEntry entry;  // for Entry
  bool operator==(const TradeOfferSlot&) const = default;
};

// The slots of the section of `kind`: every entry of that kind in offer order (the section grows
// past three so that every entry can be seen and removed), then empty places up to three; when
// editable the first empty place is the add control.
std::vector<TradeOfferSlot> tradeOfferSlots(const std::vector<TradeOfferEntry>& entries,
                                            TradeOfferEntry::Kind kind, bool isEditable);

// The count badge of an entry tile ("x3"), or "" when none shows: counts below 1 never show;
// the phone column shows it only for packs of two or more.
QString tradeOfferCountBadge(const TradeOfferEntry& entry, bool phoneColumn);

// Whether the badge chip shows: the emoji is not blank.
bool tradeOfferShowsBadge(const QString& badgeEmoji);

// The regular-width scaffold for the size it is offered.
struct TradeRoomRegularLayout {
  bool isWide = false;  // W >= 650: columns beside the rail
  double spacing = 14;
  double railWidth = 74;
  double columnWidth = 0;  // wide arrangement only
  QPointF youAnchor;
  QPointF partnerAnchor;
};
TradeRoomRegularLayout tradeRoomRegularLayout(double width, double height);

// The phone split's five stored settings, each already read as its default when absent,
// unreadable, not finite or out of any sensible range.
struct TradeRoomPhoneLayoutValues {
  double pad = 8;
  double spacing = 8;
  double railW = 52;
  double ratio = 0.5;
  double topPad = 10;
  bool operator==(const TradeRoomPhoneLayoutValues&) const = default;
};
TradeRoomPhoneLayoutValues tradeRoomPhoneLayoutValues(const Settings& settings);
// Each field: the default when not finite or out of range.
TradeRoomPhoneLayoutValues sanitizedPhoneLayoutValues(const TradeRoomPhoneLayoutValues& values);

// The phone split's geometry for width W and the leading and trailing safe-area insets.
struct TradeRoomPhoneGeometry {
  double columnSpace = 0;  // S
  double ratio = 0.5;      // r in use
  double left = 0;         // own column width
  double right = 0;        // partner column width
  QPointF youAnchor;
  QPointF partnerAnchor;
};
TradeRoomPhoneGeometry tradeRoomPhoneGeometry(double width, double leadingInset,
                                              double trailingInset,
                                              const TradeRoomPhoneLayoutValues& values);

// The coin popout's bounds: offers stay within 0 ... max(available, 0), as whole coins
// (truncated toward zero; not-a-number reads 0).
qint64 coinOfferCeiling(qint64 available);
qint64 clampedCoinOffer(double offer, qint64 available);
// A quick chip's offer: the whole part of `offer` plus `add`, saturating at the ceiling.
qint64 coinOfferAfterAdding(double offer, qint64 add, qint64 available);

// Whether this process is a phone app running on a Mac (never on this platform).
bool runsAsPhoneAppOnMac();

// Where the trade room's layout settings are read from; unset, the app's standard settings.
void setTradeRoomLayoutSettingsStore(Settings* settings);

// The trade room's layout rules, for QML.
class TradeRoomLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  // `entries`: the model's entry maps {kind: "card"|"pack", id, count, ...}; unreadable ones are
  // skipped. [{type: "entry"|"empty"|"addCard"|"addPack", entry: the entry's map with "key"
  // (its identity) added, key}]
  Q_INVOKABLE static QVariantList slots(const QVariantList& entries, const QString& kind,
                                        bool isEditable);
  Q_INVOKABLE static QString countBadge(const QVariantMap& entry, bool phoneColumn);
  Q_INVOKABLE static bool showsBadge(const QString& badgeEmoji);
  // {isWide, spacing, railWidth, columnWidth, youAnchor, partnerAnchor}
  Q_INVOKABLE static QVariantMap regularLayout(double width, double height);
  // {columnSpace, ratio, left, right, youAnchor, partnerAnchor}
  Q_INVOKABLE static QVariantMap phoneGeometry(double width, double leadingInset,
                                               double trailingInset, double pad, double spacing,
                                               double railW, double ratio, double topPad);
  Q_INVOKABLE static double coinCeiling(double available);
  Q_INVOKABLE static double clampedOffer(double offer, double available);
  Q_INVOKABLE static double offerAfterAdding(double offer, double add, double available);
  Q_INVOKABLE static QString formatCoins(double coins);
  Q_INVOKABLE static bool isPhoneAppOnMac();
  // The screen's fixed texts by name ("back", "confirmDialogTitle", ...).
  Q_INVOKABLE static QVariantMap texts();
};

// The phone split's stored settings as QML reads them; follows changes of the five keys.
class TradeRoomPhoneLayoutSettings : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double pad READ pad NOTIFY changed)
  Q_PROPERTY(double spacing READ spacing NOTIFY changed)
  Q_PROPERTY(double railW READ railW NOTIFY changed)
  Q_PROPERTY(double ratio READ ratio NOTIFY changed)
  Q_PROPERTY(double topPad READ topPad NOTIFY changed)

public:
  explicit TradeRoomPhoneLayoutSettings(QObject* parent = nullptr);

  double pad() const { return values_.pad; }
  double spacing() const { return values_.spacing; }
  double railW() const { return values_.railW; }
  double ratio() const { return values_.ratio; }
  double topPad() const { return values_.topPad; }

Q_SIGNALS:
  void changed();

private:
  void reload();

  QPointer<Settings> settings_;
  TradeRoomPhoneLayoutValues values_;
};

}  // namespace ostrel
