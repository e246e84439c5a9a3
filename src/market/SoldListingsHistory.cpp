/*
 * Converts the seller's sold listings to a JSON file and back. A save turns the listings into
 * plain records on the calling thread, then leaves encoding and writing to the shared queue; a
 * load does its reading, decoding, converting back and sorting there, and its awaiting caller gets
 * the finished list. Queued jobs carry their own path and data and never use the history object,
 * so that object may be gone before they run. Decoding is all or nothing, and the reader turns a
 * refusal into an empty list.
 */
#include "market/SoldListingsHistory.h"

#include <QFile>
#include <limits>
#include <nlohmann/json.hpp>

#include "market/MarketRules.h"
#include "market/MyListingsTexts.h"
#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"

namespace ostrel {

namespace {

using Json = nlohmann::json;

// One queue for every screen's history work: two screens shown one after the other still write
// in the order of their calls.
SerialQueue& historyQueue() {
  return SharedSerialQueues::named(QString(MyListingsKeys::soldHistoryQueue));
}

// The JSON parser stores non-negative integers as unsigned and negative ones as signed, so each
// form has its own check. With the qint32 bounds, 2147483648 arrives unsigned, exceeds 2147483647
// and gives nothing, while -5 takes the signed path. A number written as 3.0 is a float and is
// refused. `highest` must not be negative, because it is cast to unsigned for the comparison.
std::optional<qint64> integerIn(const Json& value, qint64 lowest, qint64 highest) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(highest)) return std::nullopt;
    return static_cast<qint64>(number);
  }
  const auto number = value.get<std::int64_t>();
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// The pointer leads into `object`, so it is valid only while the parsed document lives.
const Json* member(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// Accepts null so that a missing member and one of another type end the same way; an empty string
// still counts as text.
std::optional<QString> textIn(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return QString::fromStdString(value->get_ref<const std::string&>());
}

std::optional<LocalSoldListingRecord> recordOf(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  constexpr qint64 int32Low = std::numeric_limits<qint32>::min();
  constexpr qint64 int32High = std::numeric_limits<qint32>::max();
  constexpr qint64 int64Low = std::numeric_limits<qint64>::min();
  constexpr qint64 int64High = std::numeric_limits<qint64>::max();
  const auto listingID = textIn(member(object, "listingID"));
  const auto cardID = textIn(member(object, "cardID"));
  const auto status = textIn(member(object, "status"));
  const Json* price = member(object, "buyNowPrice");
  const Json* soldAt = member(object, "soldAt");
  const Json* createdAt = member(object, "createdAt");
  // Must come before the number checks, which dereference these three pointers.
  if (!listingID || !cardID || !status || !price || !soldAt || !createdAt) return std::nullopt;
  const auto priceValue = integerIn(*price, int32Low, int32High);
  const auto soldValue = integerIn(*soldAt, int64Low, int64High);
  const auto createdValue = integerIn(*createdAt, int64Low, int64High);
  if (!priceValue || !soldValue || !createdValue) return std::nullopt;
  // Narrowing the price loses nothing: it was checked against the qint32 range above.
  return LocalSoldListingRecord{*listingID, *cardID,    static_cast<qint32>(*priceValue),
                                *status,    *soldValue, *createdValue};
}

std::vector<market::MarketListing> readListings(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  // `readAll` returns what it got even when reading fails midway, so the error state is checked to
  // keep a partial file from being decoded.
  if (file.error() != QFileDevice::NoError) return {};
  std::vector<market::MarketListing> listings;
  for (const LocalSoldListingRecord& record :
       decodeSoldListingRecords(data).value_or(std::vector<LocalSoldListingRecord>{})) {
    listings.push_back(record.toMarketListing());
  }
  // The order in the file carries no meaning, since the list is sorted at each read.
  sortListingsNewestFirst(listings);
  return listings;
}

}  // namespace

LocalSoldListingRecord LocalSoldListingRecord::fromListing(const market::MarketListing& listing) {
  return {QString::fromStdString(listing.listing_id()),
          QString::fromStdString(listing.card_id()),
          listing.buy_now_price(),
          QString::fromStdString(listing.status()),
          listing.sold_at(),
          listing.created_at()};
}

market::MarketListing LocalSoldListingRecord::toMarketListing() const {
  market::MarketListing listing;
  listing.set_listing_id(listingID.toStdString());
  listing.set_card_id(cardID.toStdString());
  listing.set_buy_now_price(buyNowPrice);
  listing.set_status(status.toStdString());
  listing.set_sold_at(soldAt);
  listing.set_created_at(createdAt);
  return listing;
}

// The member names must match those in `recordOf` exactly: a name changed on one side only makes
// each saved non-empty list decode to nothing.
QByteArray encodeSoldListingRecords(const std::vector<LocalSoldListingRecord>& records) {
  Json array = Json::array();
  for (const LocalSoldListingRecord& record : records) {
    // The JSON library builds an object here, not an array, because each inner pair starts with a
    // string.
    array.push_back({{"listingID", record.listingID.toStdString()},
                     {"cardID", record.cardID.toStdString()},
                     {"buyNowPrice", record.buyNowPrice},
                     {"status", record.status.toStdString()},
                     {"soldAt", record.soldAt},
                     {"createdAt", record.createdAt}});
  }
  // Texts come from the server: one that is not UTF-8 is written with replacement characters.
  return QByteArray::fromStdString(array.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<std::vector<LocalSoldListingRecord>> decodeSoldListingRecords(QByteArrayView json) {
  // The last argument turns exceptions off: malformed or empty text gives a discarded value,
  // tested next.
  const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<LocalSoldListingRecord> records;
  records.reserve(document.size());
  for (const Json& object : document) {
    std::optional<LocalSoldListingRecord> record = recordOf(object);
    // One bad record refuses the whole document: of three records with the second lacking
    // "status", none is returned. An empty array is valid and gives an empty vector.
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

// The settings are borrowed, not owned, and must outlive this object.
SoldListingsHistory::SoldListingsHistory(Settings* settings)
    : settings_(settings ? settings : &Settings::standard()) {}

QString SoldListingsHistory::fileURL() const {
  return Paths::documentsDirectory() + QLatin1Char('/') +
         perUserFileName(MyListingsKeys::soldHistoryFilePrefix, SignedInAccount::name(*settings_),
                         MyListingsKeys::soldHistoryFileSuffix);
}

QCoro::Task<std::vector<market::MarketListing>> SoldListingsHistory::load() const {
  auto read = [path = fileURL()] { return readListings(path); };
  co_return co_await historyQueue().run(std::move(read));
}

// An empty list is written as an empty array; the file is deleted only by `remove`.
void SoldListingsHistory::save(const std::vector<market::MarketListing>& listings) const {
  std::vector<LocalSoldListingRecord> records;
  records.reserve(listings.size());
  for (const market::MarketListing& listing : listings) {
    records.push_back(LocalSoldListingRecord::fromListing(listing));
  }
  historyQueue().async([path = fileURL(), records = std::move(records)] {
    try {
      AtomicFile::write(path, encodeSoldListingRecords(records));
    } catch (const AppError&) {
      // Silent: the screen keeps its list in memory.
    }
  });
}

void SoldListingsHistory::remove() const {
  // Deleting goes through the queue as well: done at once, it could be undone by a save still
  // waiting there.
  historyQueue().async([path = fileURL()] { QFile::remove(path); });
}

void SoldListingsHistory::waitForQueuedWork() {
  // The empty job can run only after the jobs ahead of it, so its end means they are done.
  historyQueue().sync([] {});
}

QCoro::Task<void> SoldListingsHistory::queuedWorkFinished() {
  return historyQueue().queuedWorkFinished();
}

}  // namespace ostrel
