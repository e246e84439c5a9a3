#pragma once

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "messages/market.pb.h"

namespace ostrel {

class Settings;

// One sold listing as the history file keeps it.
struct LocalSoldListingRecord {
  QString listingID;
  QString cardID;
  qint32 buyNowPrice = 0;
  QString status;
  qint64 soldAt = 0;
  qint64 createdAt = 0;

  bool operator==(const LocalSoldListingRecord&) const = default;

  static LocalSoldListingRecord fromListing(const market::MarketListing& listing);
  // Every field the record does not keep is empty or zero.
  market::MarketListing toMarketListing() const;
};

// The file: a compact JSON array of {"listingID", "cardID", "buyNowPrice", "status", "soldAt",
// "createdAt"} objects. Decoding accepts the members in any order and ignores others; a missing
// member, one of another type or a number outside its field's range gives nothing.
QByteArray encodeSoldListingRecords(const std::vector<LocalSoldListingRecord>& records);
std::optional<std::vector<LocalSoldListingRecord>> decodeSoldListingRecords(QByteArrayView json);

// The seller's sold listings kept across launches, in Documents/"sold_listings_history_" + the
// per-user part of "current_username" + ".json". The file is named when a call is made, so work
// queued for one user never lands in another user's file.
//
// Reads, saves and deletes of every instance run in call order on one serial queue, so the list
// saved or deleted last is what the file holds, and a read sees every save queued before it. A
// missing, truncated, corrupt or foreign file reads as empty; failed writes and deletes are
// silent. Call from the main thread.
class SoldListingsHistory {
public:
  // `settings`: none is the app's.
  explicit SoldListingsHistory(Settings* settings = nullptr);

  QString fileURL() const;

  // The stored listings, newest first (`sortListingsNewestFirst`).
  QCoro::Task<std::vector<market::MarketListing>> load() const;
  void save(const std::vector<market::MarketListing>& listings) const;
  void remove() const;

  // Blocks until everything queued so far has run; for tests.
  static void waitForQueuedWork();
  // Completes once everything queued before has run (the app's exit waits for it).
  static QCoro::Task<void> queuedWorkFinished();

private:
  Settings* settings_;
};

}  // namespace ostrel
