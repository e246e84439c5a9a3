// The leaderboards' replies: the first byte picks the H2H, points or keepy-uppy reply, the rest
// is its wire encoding. Whatever a reply holds, every entry becomes one row with a rank of 1 or
// more, and the collection's percentage stays within 0.00% and 100.00%.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "h2h/LeaderboardRows.h"
#include "messages/GamesRecords.h"
#include "messages/RecordModel.h"

namespace {

using namespace ostrel;

// Parses one of three protobuf replies, chosen by the first byte modulo 3, copies its entries into
// a vector and gives them to the matching row builders. checkRows then holds each result against
// the number of entries. When mergeWireBytes returns true, the run ends before any row is built.
template <class Entry>
std::vector<Entry> entriesOf(const google::protobuf::RepeatedPtrField<Entry>& entries) {
  return std::vector<Entry>(entries.begin(), entries.end());
}

// The expected count comes from the reply, so a builder that drops, merges or adds a row aborts
// the run.
void checkRows(const std::vector<LeaderboardDisplayRow>& rows, std::size_t entries) {
  fuzz::require(rows.size() == entries);
  for (const LeaderboardDisplayRow& row : rows) {
    fuzz::require(row.rank >= 1);
    fuzz::require(!row.identifier().isEmpty());
    leaderboardErrorText(row.name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::viewOf(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      games::ListH2HLeaderboardResponse reply;
      if (mergeWireBytes(reply, bytes)) return 0;
      checkRows(h2hRows(entriesOf(reply.entries())),
                static_cast<std::size_t>(reply.entries_size()));
      // me is not part of entries, so checkRows does not cover it. Its row is built with 0 as the
      // first argument, and the rank must still be at least 1.
      if (reply.has_me()) fuzz::require(h2hDisplayRow(0, reply.me()).rank >= 1);
      break;
    }
    case 1: {
      games::GetLeaderboardResponse reply;
      if (mergeWireBytes(reply, bytes)) return 0;
      const std::vector<games::LeaderboardEntry> entries = entriesOf(reply.entries());
      checkRows(packRows(entries), entries.size());
      checkRows(tradingRows(entries), entries.size());
      const std::vector<LeaderboardDisplayRow> collection = collectionRows(entries);
      checkRows(collection, entries.size());
      for (const LeaderboardDisplayRow& row : collection) {
        // The sign must be confirmed before chopped(1) cuts the last character: 12.50% becomes
        // 12.5. A NaN would also stop the run, as it fails both comparisons.
        fuzz::require(row.score.endsWith(QLatin1Char('%')));
        const double percent = row.score.chopped(1).toDouble();
        fuzz::require(percent >= 0 && percent <= 100);
      }
      break;
    }
    default: {
      games::GetKeepyUppyLeaderboardResponse reply;
      if (mergeWireBytes(reply, bytes)) return 0;
      checkRows(keepyRows(entriesOf(reply.entries())),
                static_cast<std::size_t>(reply.entries_size()));
      break;
    }
  }
  return 0;
}
