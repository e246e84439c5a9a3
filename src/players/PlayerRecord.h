#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// One card of the full player list, as decoded from the player-list document. Texts are UTF-8.
// "No value" (an empty optional) is distinct from an empty text or zero.
struct PlayerRecord {
  std::string id;
  std::optional<std::string> color;
  std::optional<std::string> cardImage;
  std::optional<std::string> baseId;
  std::optional<std::int64_t> date;
  std::optional<std::string> name;
  std::optional<std::int64_t> rating;
  std::optional<std::string> position;
  std::optional<std::int64_t> pac;
  std::optional<std::int64_t> sho;
  std::optional<std::int64_t> pas;
  std::optional<std::int64_t> dri;
  std::optional<std::int64_t> def;
  std::optional<std::int64_t> phy;
  std::optional<std::int64_t> clubId;
  std::optional<std::int64_t> leagueId;
  std::optional<std::int64_t> nationId;
  std::optional<std::string> altPositions;
  std::optional<std::string> specialChem;
  std::optional<bool> isSbc;
  std::optional<bool> sbcOnly;

  bool operator==(const PlayerRecord&) const = default;
};

// An immutable list of records in document order. Copies share the records, so the list, the
// lookups built from it and the screens that hold it cost one copy of the catalogue.
class PlayerList {
public:
  PlayerList() = default;
  explicit PlayerList(std::vector<PlayerRecord> records)
      : records_(std::make_shared<const std::vector<PlayerRecord>>(std::move(records))) {}

  std::size_t size() const { return records_ ? records_->size() : 0; }
  bool empty() const { return size() == 0; }
  const PlayerRecord& operator[](std::size_t index) const { return (*records_)[index]; }

  using const_iterator = std::vector<PlayerRecord>::const_iterator;
  const_iterator begin() const { return records().begin(); }
  const_iterator end() const { return records().end(); }

  const std::vector<PlayerRecord>& records() const { return records_ ? *records_ : empty_(); }

  bool operator==(const PlayerList& other) const { return records() == other.records(); }

private:
  static const std::vector<PlayerRecord>& empty_() {
    static const std::vector<PlayerRecord> none;
    return none;
  }

  std::shared_ptr<const std::vector<PlayerRecord>> records_;
};

}  // namespace ostrel
