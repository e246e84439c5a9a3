#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QVariant>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "market/MarketSaleToastRules.h"
#include "platform/CancellableTask.h"
#include "players/PlayerLookup.h"

namespace ostrel {

class Clock;
class MarketGRPCService;
struct MyListings;

// The sale toasts of the signed-in seller: while started, one SubscribeMyListings stream (again
// at once after a clean end, after 2, 4, 8, then 16 s after failures); the first message after a
// start is the baseline of known sales, and every later message with new sales becomes one
// payload in a queue of at most 20, shown one at a time for 3.5 s, then 0.25 s leaving. Each
// start is a generation of its own: messages and timers of an earlier one change nothing. The
// root view starts it when the signed-in app becomes active and stops it otherwise. Main thread.
//
// `currentToast` reaches QML as {id, title, totalNetText, items: [{listingID, playerName,
// netText, taxText}]}, or undefined.
class MarketSaleToastCenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The app makes the one sale toast centre")

  Q_PROPERTY(QVariant currentToast READ currentToastVariant NOTIFY currentToastChanged)
  Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)

public:
  struct Environment {
    MarketGRPCService* market = nullptr;  // null: the shared client
    Clock* clock = nullptr;               // null: the shared clock
    // The player lookup held now; empty: the player database's.
    std::function<QCoro::Task<PlayerLookup>()> cachedPlayerLookup;
    // A new payload id; empty: a random UUID.
    std::function<QString()> makeId;
  };

  explicit MarketSaleToastCenter(Environment environment, QObject* parent = nullptr);
  // The app's one centre over the shared clients, made on first use and kept.
  static MarketSaleToastCenter& shared();
  ~MarketSaleToastCenter() override;

  static constexpr std::chrono::milliseconds kShownFor{3500};
  static constexpr std::chrono::milliseconds kLeavingFor{250};

  void start();
  void stop();

  bool isRunning() const { return streamTask_.has_value(); }
  const std::optional<MarketSaleToastPayload>& currentToast() const { return currentToast_; }
  bool isVisible() const { return isVisible_; }
  const std::deque<MarketSaleToastPayload>& queue() const { return queue_; }
  const std::unordered_set<std::string>& knownSoldListingIDs() const { return known_; }
  bool hasSeededSnapshot() const { return hasSeededSnapshot_; }
  QVariant currentToastVariant() const;

  // One message's history list, as the stream hands it over.
  void handleHistorySnapshot(const std::vector<market::MarketListing>& history);

Q_SIGNALS:
  void currentToastChanged();
  // Sales of the signed-in player that no toast has told yet: the coins changed on the server.
  void newSales();
  void isVisibleChanged();

private:
  using Lifetime = std::shared_ptr<bool>;
  void resetState();
  void loadPlayerLookupIfNeeded();
  QCoro::Task<void> runStream(std::stop_token stop, std::uint64_t generation);
  // One subscription; throws when it fails.
  QCoro::Task<void> subscribeOnce(std::stop_token stop, std::uint64_t generation);
  void enqueueToast(std::vector<market::MarketListing> newSales);
  void showNextIfNeeded();
  QCoro::Task<void> runDisplay(std::stop_token stop, std::uint64_t display);
  void setCurrentToast(std::optional<MarketSaleToastPayload> toast);
  void setVisible(bool visible);
  MarketGRPCService& market() const;

  Environment env_;
  Lifetime alive_ = std::make_shared<bool>(true);
  std::optional<MarketSaleToastPayload> currentToast_;
  bool isVisible_ = false;
  std::deque<MarketSaleToastPayload> queue_;
  bool hasSeededSnapshot_ = false;
  std::unordered_set<std::string> known_;
  PlayerLookup playerLookup_;
  bool isLookupLoading_ = false;
  std::uint64_t generation_ = 0;  // one per start and stop
  std::uint64_t display_ = 0;     // one per payload shown
  std::optional<CancellableTask> streamTask_;
  std::optional<CancellableTask> hideTask_;
};

}  // namespace ostrel
