#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace ostrel {

// The hub's coin chip text: "1.5k", "10k", "2.5m"; below 1,000 the grouped decimal number.
QString tradingFormattedCoins(qint64 coins);

// The number a count badge shows: the count up to 99; 0 (no badge) for counts below 1.
int tradingBadgeCount(qint64 count);

// The hub's layout for a content size and top safe-area inset: wide from 700 points.
struct TradingHubLayout {
  bool isWide = false;
  double horizontalPadding = 14;
  double contentWidth = 0;
  double heroHeight = 0;
  double topPadding = 10;
  double spacing = 14;
};
TradingHubLayout tradingHubLayout(double width, double height, double topInset);

// The three slots of the wishlist preview (an empty id is an empty slot) and the "+n" overflow.
struct TradingWishlistPreview {
  QStringList slotIds;  // always three
  int overflow = 0;     // 0: no badge
};
TradingWishlistPreview tradingWishlistPreview(const QStringList& cardIds);

// The status panel's text: the trimmed message, or "Add message" (dimmed) when blank.
QString tradingStatusPreviewText(const QString& message);
bool tradingStatusPreviewIsPlaceholder(const QString& message);

// Whether the hero's badge shows the stored text (not blank) rather than the flag symbol.
bool tradingHeroShowsBadgeText(const QString& badgeEmoji);

// Back-off waits of the hub's loops, for the failure count `n` (1 and up).
std::chrono::seconds inviteCountOfflineDelay(int n);
std::chrono::seconds inviteCountErrorDelay(int n);
std::chrono::seconds randomTradeOfflineDelay(int n);

// Whether a failure's text means the trading session is missing or no longer valid.
bool isTradingSessionFailure(const QString& text);

// The hub components' rules, for QML.
class TradingHubFormat : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;
  Q_INVOKABLE static QString formattedCoins(double coins);
  Q_INVOKABLE static int badgeCount(double count);
  Q_INVOKABLE static QVariantMap layout(double width, double height, double topInset);
  // {slotIds: [three texts, "" for empty], overflow: n}
  Q_INVOKABLE static QVariantMap wishlistPreview(const QStringList& cardIds);
  Q_INVOKABLE static QString statusPreviewText(const QString& message);
  Q_INVOKABLE static bool statusPreviewIsPlaceholder(const QString& message);
  Q_INVOKABLE static QString heroName(const QString& displayName);
  Q_INVOKABLE static bool heroShowsBadgeText(const QString& badgeEmoji);
};

}  // namespace ostrel
