#include "players/PlayersFullPayload.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/AppError.h"
#include "players/UnicodeText.h"

namespace ostrel {

namespace {

// Every JSON key of a record, in the order the fields and their fallbacks are read.
enum Key : std::uint8_t {
  kId,
  kColor,
  kCardImage,
  kCardImageSnake,
  kBaseId,
  kBaseIdSnake,
  kDate,
  kName,
  kRating,
  kPosition,
  kPac,
  kPacUpper,
  kSho,
  kShoUpper,
  kPas,
  kPasUpper,
  kDri,
  kDriUpper,
  kDef,
  kDefUpper,
  kPhy,
  kPhyUpper,
  kClubId,
  kClubIdSnake,
  kLeagueId,
  kLeagueIdSnake,
  kNationId,
  kNationIdSnake,
  kAltPositions,
  kAltPositionsSnake,
  kSpecialChem,
  kSpecialChemSnake,
  kIsSbc,
  kIsSbcSnake,
  kSbcOnly,
  kSbcOnlySnake,
  kKeyCount,
  kUnknownKey = kKeyCount,
};

Key keyOf(std::string_view name) {
  switch (name.size()) {
    case 2:
      if (name == "id") return kId;
      break;
    case 3:
      if (name == "pac") return kPac;
      if (name == "sho") return kSho;
      if (name == "pas") return kPas;
      if (name == "dri") return kDri;
      if (name == "def") return kDef;
      if (name == "phy") return kPhy;
      if (name == "PAC") return kPacUpper;
      if (name == "SHO") return kShoUpper;
      if (name == "PAS") return kPasUpper;
      if (name == "DRI") return kDriUpper;
      if (name == "DEF") return kDefUpper;
      if (name == "PHY") return kPhyUpper;
      break;
    case 4:
      if (name == "date") return kDate;
      if (name == "name") return kName;
      break;
    case 5:
      if (name == "color") return kColor;
      if (name == "isSbc") return kIsSbc;
      break;
    case 6:
      if (name == "rating") return kRating;
      if (name == "baseId") return kBaseId;
      if (name == "clubId") return kClubId;
      if (name == "is_sbc") return kIsSbcSnake;
      break;
    case 7:
      if (name == "base_id") return kBaseIdSnake;
      if (name == "club_id") return kClubIdSnake;
      if (name == "sbcOnly") return kSbcOnly;
      break;
    case 8:
      if (name == "position") return kPosition;
      if (name == "leagueId") return kLeagueId;
      if (name == "nationId") return kNationId;
      if (name == "sbc_only") return kSbcOnlySnake;
      break;
    case 9:
      if (name == "cardImage") return kCardImage;
      if (name == "league_id") return kLeagueIdSnake;
      if (name == "nation_id") return kNationIdSnake;
      break;
    case 10:
      if (name == "card_image") return kCardImageSnake;
      break;
    case 11:
      if (name == "specialChem") return kSpecialChem;
      break;
    case 12:
      if (name == "altPositions") return kAltPositions;
      if (name == "special_chem") return kSpecialChemSnake;
      break;
    case 13:
      if (name == "alt_positions") return kAltPositionsSnake;
      break;
    default:
      break;
  }
  return kUnknownKey;
}

namespace ondemand = simdjson::ondemand;
using simdjson::error_code;
using simdjson::SUCCESS;

// One JSON value as the field readers see it. Texts point into the parser's buffer and stay
// valid while the document is being decoded.
struct Scalar {
  enum class Kind : std::uint8_t { String, Integer, Boolean, Null, Other };
  Kind kind;
  bool boolean;
  std::int64_t integer;
  std::string_view text;
};

// The values of one record's known keys (the first occurrence of a key counts).
class RecordValues {
public:
  bool has(Key key) const { return present_ & (std::uint64_t{1} << key); }
  void set(Key key, const Scalar& value) {
    present_ |= std::uint64_t{1} << key;
    values_[key] = value;
  }
  const Scalar* get(Key key) const { return has(key) ? &values_[key] : nullptr; }

private:
  std::uint64_t present_ = 0;
  // Left uninitialised: only the slots marked present are read, and a record is decoded for
  // every card of the catalogue.
  std::array<Scalar, kKeyCount> values_;
};

std::optional<std::int64_t> parseIntegerText(std::string_view text) {
  text = unicode::trimWhitespaceAndNewlines(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Accumulate as a negative number, so that the smallest 64-bit value fits.
  std::int64_t value = 0;
  constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
  for (char c : text) {
    const int digit = c - '0';
    if (value < (minimum + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == minimum) return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<std::string> readText(const Scalar* value) {
  if (value == nullptr) return std::nullopt;
  switch (value->kind) {
    case Scalar::Kind::String:
      return std::string(value->text);
    case Scalar::Kind::Integer:
      return std::to_string(value->integer);
    default:
      return std::nullopt;
  }
}

std::optional<std::int64_t> readInteger(const Scalar* value) {
  if (value == nullptr) return std::nullopt;
  switch (value->kind) {
    case Scalar::Kind::Integer:
      return value->integer;
    case Scalar::Kind::String:
      return parseIntegerText(value->text);
    default:
      return std::nullopt;
  }
}

std::optional<bool> readFlag(const Scalar* value) {
  if (value == nullptr) return std::nullopt;
  switch (value->kind) {
    case Scalar::Kind::Boolean:
      return value->boolean;
    case Scalar::Kind::Integer:
      return value->integer != 0;
    case Scalar::Kind::String: {
      // The six words are ASCII, and no other character lower-cases to an ASCII letter of them,
      // so ASCII lower-casing decides as well as full Unicode lower-casing would.
      const std::string_view text = unicode::trimWhitespaceAndNewlines(value->text);
      if (text.size() > 5) return std::nullopt;
      std::array<char, 5> lower{};
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      }
      const std::string_view word(lower.data(), text.size());
      if (word == "true" || word == "yes" || word == "1") return true;
      if (word == "false" || word == "no" || word == "0") return false;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

template <typename Read>
auto readEither(const RecordValues& values, Key first, Key second, Read read) {
  auto value = read(values.get(first));
  if (!value) value = read(values.get(second));
  return value;
}

void fillRecord(const RecordValues& values, PlayerRecord& record) {
  record.id = readText(values.get(kId)).value_or(std::string());
  record.color = readText(values.get(kColor));
  record.cardImage = readEither(values, kCardImage, kCardImageSnake, readText);
  record.baseId = readEither(values, kBaseId, kBaseIdSnake, readText);
  record.date = readInteger(values.get(kDate));
  record.name = readText(values.get(kName));
  record.rating = readInteger(values.get(kRating));
  record.position = readText(values.get(kPosition));
  record.pac = readEither(values, kPac, kPacUpper, readInteger);
  record.sho = readEither(values, kSho, kShoUpper, readInteger);
  record.pas = readEither(values, kPas, kPasUpper, readInteger);
  record.dri = readEither(values, kDri, kDriUpper, readInteger);
  record.def = readEither(values, kDef, kDefUpper, readInteger);
  record.phy = readEither(values, kPhy, kPhyUpper, readInteger);
  record.clubId = readEither(values, kClubId, kClubIdSnake, readInteger);
  record.leagueId = readEither(values, kLeagueId, kLeagueIdSnake, readInteger);
  record.nationId = readEither(values, kNationId, kNationIdSnake, readInteger);
  record.altPositions = readEither(values, kAltPositions, kAltPositionsSnake, readText);
  record.specialChem = readEither(values, kSpecialChem, kSpecialChemSnake, readText);
  record.isSbc = readEither(values, kIsSbc, kIsSbcSnake, readFlag);
  record.sbcOnly = readEither(values, kSbcOnly, kSbcOnlySnake, readFlag);
}

#define OSTREL_TRY(expression)                      \
  do {                                              \
    if (error_code error_ = (expression); error_) { \
      return error_;                                \
    }                                               \
  } while (false)

// Walks the document once with simdjson's on-demand parser. Every value is visited (also those
// of unknown keys), so malformed JSON anywhere fails the document as a full parse would.
class Decoder {
public:
  // Reads a value for the field readers; containers are validated and read as "other".
  simdjson_inline error_code readScalar(ondemand::value value, Scalar& out) {
    ondemand::json_type type;
    OSTREL_TRY(value.type().get(type));
    switch (type) {
      case ondemand::json_type::string:
        out.kind = Scalar::Kind::String;
        return value.get_string().get(out.text);
      case ondemand::json_type::number:
        return readNumber(value, out);
      case ondemand::json_type::boolean:
        out.kind = Scalar::Kind::Boolean;
        return value.get_bool().get(out.boolean);
      case ondemand::json_type::null:
        out.kind = Scalar::Kind::Null;
        return readNull(value);
      default:
        out.kind = Scalar::Kind::Other;
        return validate(value);
    }
  }

  // Checks that a value is well-formed JSON, consuming it.
  error_code validate(ondemand::value value) {
    ondemand::json_type type;
    OSTREL_TRY(value.type().get(type));
    switch (type) {
      case ondemand::json_type::object: {
        ondemand::object object;
        OSTREL_TRY(value.get_object().get(object));
        for (auto field : object) {
          std::string_view key;
          OSTREL_TRY(field.unescaped_key().get(key));
          ondemand::value member;
          OSTREL_TRY(field.value().get(member));
          OSTREL_TRY(validate(member));
        }
        return SUCCESS;
      }
      case ondemand::json_type::array: {
        ondemand::array array;
        OSTREL_TRY(value.get_array().get(array));
        for (auto element : array) {
          ondemand::value item;
          OSTREL_TRY(element.get(item));
          OSTREL_TRY(validate(item));
        }
        return SUCCESS;
      }
      default: {
        Scalar ignored{};
        return readScalar(value, ignored);
      }
    }
  }

  error_code decodeRecord(ondemand::value value, std::vector<PlayerRecord>& records) {
    ondemand::json_type type;
    OSTREL_TRY(value.type().get(type));
    if (type != ondemand::json_type::object) {
      notAnObject_ = true;
      return simdjson::INCORRECT_TYPE;
    }
    ondemand::object object;
    OSTREL_TRY(value.get_object().get(object));
    RecordValues values;
    for (auto field : object) {
      std::string_view name;
      OSTREL_TRY(fieldName(field, name));
      ondemand::value member;
      OSTREL_TRY(field.value().get(member));
      const Key key = keyOf(name);
      if (key == kUnknownKey || values.has(key)) {
        OSTREL_TRY(validate(member));
        continue;
      }
      Scalar scalar{};
      OSTREL_TRY(readScalar(member, scalar));
      values.set(key, scalar);
    }
    fillRecord(values, records.emplace_back());
    return SUCCESS;
  }

  // `reserve`: count the elements first and make room for all of them.
  error_code decodeRecords(ondemand::array array, std::vector<PlayerRecord>& records,
                           bool reserve = true) {
    if (reserve) {
      std::size_t count = 0;
      OSTREL_TRY(array.count_elements().get(count));
      records.reserve(records.size() + count);
    }
    for (auto element : array) {
      ondemand::value value;
      OSTREL_TRY(element.get(value));
      OSTREL_TRY(decodeRecord(value, records));
    }
    return SUCCESS;
  }

  bool notAnObject() const { return notAnObject_; }

private:
  // The key as written when it holds no escape (the common case, read in place), else unescaped.
  static error_code fieldName(simdjson::simdjson_result<ondemand::field>& field,
                              std::string_view& name) {
    if (error_code error = field.error()) return error;
    ondemand::field* current = &field.value_unsafe();
    const char* raw = current->key().raw();
    std::size_t length = 0;
    while (raw[length] != '"' && raw[length] != '\\') ++length;
    if (raw[length] == '"') {
      name = std::string_view(raw, length);
      return SUCCESS;
    }
    return current->unescaped_key().get(name);
  }

  simdjson_inline error_code readNumber(ondemand::value value, Scalar& out) {
    // A failed integer read leaves the number in place for the second attempt.
    if (value.get_int64().get(out.integer) == SUCCESS) {
      out.kind = Scalar::Kind::Integer;
      return SUCCESS;
    }
    // Beyond the signed 64-bit range or with a fraction: a number, but not one the readers take.
    out.kind = Scalar::Kind::Other;
    double ignored = 0;
    return value.get_double().get(ignored);
  }

  error_code readNull(ondemand::value value) {
    bool isNull = false;
    OSTREL_TRY(value.is_null().get(isNull));
    return isNull ? SUCCESS : simdjson::N_ATOM_ERROR;
  }

  bool notAnObject_ = false;
};

#undef OSTREL_TRY

[[noreturn]] void fail(const QString& message) {
  throw AppError(kPlayerListErrorDomain, 1, message);
}

static_assert(kPlayerListReadPadding >= simdjson::SIMDJSON_PADDING);

PlayersFullPayload decodePadded(simdjson::padded_string_view padded);

[[noreturn]] void failJson(error_code error) {
  fail(QStringLiteral("The player list is not valid JSON: %1")
           .arg(QLatin1StringView(simdjson::error_message(error))));
}

// Decoding the records a batch at a time, so that the parser's buffers (about 5.7 bytes for
// every byte it parses) cover one batch instead of the whole document. A batch ends after a
// record's "}" that is followed by "," and "{", or by the array's "]"; such a cut can also fall
// inside a text or a nested array, but then that batch is not valid JSON on its own. A batch
// that parses starts and ends between two records, so every later cut is checked the same way.
// Whatever this path cannot settle (an unusual wrapper, a batch that fails, content around the
// array that is not right) is left to the whole-document decoder, which gives the same records
// and the same errors.
constexpr std::size_t kBatchBytes = 256 * 1024;

bool isJsonSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isJsonSpace(text[at])) ++at;
  return at;
}

// Past the end of the text that starts at `at` (its opening quote), or none.
std::optional<std::size_t> skipString(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::nullopt;
}

// Past the end of the value that starts at `at`, without checking it (the whole-document
// decoder checks the wrapper later), or none.
std::optional<std::size_t> skipValue(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  if (text[at] == '"') return skipString(text, at);
  if (text[at] != '{' && text[at] != '[') {
    while (at < text.size() && !isJsonSpace(text[at]) && text[at] != ',' && text[at] != '}' &&
           text[at] != ']') {
      ++at;
    }
    return at;
  }
  std::size_t depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const auto end = skipString(text, i);
      if (!end) return std::nullopt;
      i = *end - 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return std::nullopt;
}

// Where the records of the array start (just past its "["), the wrapper's members before
// "players" skipped; none for a wrapper this path does not take (escaped keys, "players" that
// is not an array, no "players").
std::optional<std::size_t> recordsStart(std::string_view text, bool& bare) {
  std::size_t at = skipSpace(text, 0);
  if (at >= text.size()) return std::nullopt;
  bare = text[at] == '[';
  if (bare) return at + 1;
  if (text[at] != '{') return std::nullopt;
  at = skipSpace(text, at + 1);
  while (at < text.size() && text[at] == '"') {
    const auto keyEnd = skipString(text, at);
    if (!keyEnd) return std::nullopt;
    const std::string_view key = text.substr(at + 1, *keyEnd - at - 2);
    if (key.find('\\') != std::string_view::npos) return std::nullopt;
    at = skipSpace(text, *keyEnd);
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    at = skipSpace(text, at + 1);
    if (key == "players") {
      if (at < text.size() && text[at] == '[') return at + 1;
      return std::nullopt;
    }
    const auto valueEnd = skipValue(text, at);
    if (!valueEnd) return std::nullopt;
    at = skipSpace(text, *valueEnd);
    if (at >= text.size() || text[at] != ',') return std::nullopt;
    at = skipSpace(text, at + 1);
  }
  return std::nullopt;
}

// The last cut in (from, to]: just past a "}" followed by "," and "{" or by "]".
std::optional<std::size_t> lastCut(std::string_view text, std::size_t from, std::size_t to) {
  for (std::size_t end = to; end > from; --end) {
    if (text[end - 1] != '}') continue;
    std::size_t next = skipSpace(text, end);
    if (next >= text.size()) continue;
    if (text[next] == ']') return end;
    if (text[next] != ',') continue;
    next = skipSpace(text, next + 1);
    if (next < text.size() && text[next] == '{') return end;
  }
  return std::nullopt;
}

std::size_t countOpenBraces(std::string_view text) {
  std::size_t count = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while ((at = static_cast<const char*>(std::memchr(at, '{', std::size_t(end - at))))) {
    ++count;
    ++at;
  }
  return count;
}

std::optional<PlayersFullPayload> decodeInBatches(std::string_view text) {
  bool bare = false;
  const std::optional<std::size_t> begin = recordsStart(text, bare);
  if (!begin) return std::nullopt;

  std::vector<PlayerRecord> records;
  ondemand::parser parser;
  std::vector<char> batch;
  Decoder decoder;
  std::size_t at = skipSpace(text, *begin);
  std::size_t batchBytes = kBatchBytes;
  bool reserved = false;
  while (at < text.size() && text[at] != ']') {
    const std::size_t to = std::min(text.size(), at + batchBytes);
    const std::optional<std::size_t> cut = lastCut(text, at, to);
    if (!cut) {
      if (to == text.size()) return std::nullopt;
      batchBytes *= 2;  // a record longer than a batch
      continue;
    }
    const std::string_view recordsText = text.substr(at, *cut - at);
    if (!reserved) {
      // Every record opens with "{", so the braces after the first record bound the count; the
      // bound is trusted up to twice the count the first batch suggests.
      reserved = true;
      const double perByte = double(countOpenBraces(recordsText)) / double(recordsText.size());
      const auto expected = std::size_t(perByte * double(text.size() - at)) + 1;
      records.reserve(std::min(countOpenBraces(text.substr(at)), 2 * expected));
    }
    batch.resize(recordsText.size() + 2 + simdjson::SIMDJSON_PADDING);
    batch[0] = '[';
    std::memcpy(batch.data() + 1, recordsText.data(), recordsText.size());
    batch[recordsText.size() + 1] = ']';
    ondemand::document root;
    ondemand::array array;
    if (parser.iterate(batch.data(), recordsText.size() + 2, batch.size()).get(root) ||
        root.get_array().get(array) || decoder.decodeRecords(array, records, false) ||
        root.current_location().error() != simdjson::OUT_OF_BOUNDS) {
      return std::nullopt;
    }
    at = skipSpace(text, *cut);
    if (at < text.size() && text[at] == ',') at = skipSpace(text, at + 1);
  }
  if (at >= text.size()) return std::nullopt;

  PlayersFullPayload payload;
  if (bare) {
    if (skipSpace(text, at + 1) != text.size()) return std::nullopt;
  } else {
    // The wrapper with an empty "players" array: its other members, read and checked as the
    // whole-document decoder reads them.
    std::string wrapper;
    wrapper.reserve(*begin + (text.size() - at));
    wrapper.append(text.substr(0, *begin)).append(text.substr(at));
    try {
      payload = decodePadded(simdjson::padded_string(wrapper));
    } catch (const AppError&) {
      return std::nullopt;
    }
  }
  payload.players = PlayerList(std::move(records));
  return payload;
}

}  // namespace

PlayersFullPayload decodePlayersFullPayload(QByteArrayView document) {
  const std::string_view text(document.data(), static_cast<std::size_t>(document.size()));
  if (std::optional<PlayersFullPayload> payload = decodeInBatches(text)) return std::move(*payload);
  // The parser reads a little past the end of its input; give it a padded copy.
  const simdjson::padded_string padded(document.data(), static_cast<std::size_t>(document.size()));
  return decodePadded(padded);
}

PlayersFullPayload decodePlayersFullPayload(const QByteArray& document) {
  if (document.capacity() - document.size() < kPlayerListReadPadding) {
    return decodePlayersFullPayload(QByteArrayView(document));
  }
  const std::string_view text(document.constData(), static_cast<std::size_t>(document.size()));
  if (std::optional<PlayersFullPayload> payload = decodeInBatches(text)) return std::move(*payload);
  return decodePadded(simdjson::padded_string_view(document.constData(),
                                                   static_cast<std::size_t>(document.size()),
                                                   static_cast<std::size_t>(document.capacity())));
}

void reservePlayerListPadding(QByteArray& document) {
  document.reserve(document.size() + kPlayerListReadPadding);
}

namespace {

PlayersFullPayload decodePadded(simdjson::padded_string_view padded) {
  ondemand::parser parser;
  ondemand::document root;
  if (error_code error = parser.iterate(padded).get(root)) failJson(error);
  ondemand::json_type type;
  if (error_code error = root.type().get(type)) failJson(error);

  Decoder decoder;
  std::vector<PlayerRecord> records;
  PlayersFullPayload payload;
  const auto checkRecords = [&decoder](error_code error) {
    if (decoder.notAnObject()) {
      fail(QStringLiteral("The player list holds an entry that is not an object."));
    }
    if (error) failJson(error);
  };

  if (type == ondemand::json_type::array) {
    ondemand::array array;
    if (error_code error = root.get_array().get(array)) failJson(error);
    checkRecords(decoder.decodeRecords(array, records));
  } else if (type == ondemand::json_type::object) {
    // The wrapper object. Anything wrong with it leaves only the bare-array form, which an
    // object is not, so every problem here ends the decoding.
    ondemand::object wrapper;
    if (error_code error = root.get_object().get(wrapper)) failJson(error);
    bool seenVersion = false;
    bool seenPlayers = false;
    bool playersNull = false;
    for (auto field : wrapper) {
      std::string_view name;
      ondemand::value value;
      if (error_code error = field.unescaped_key().get(name)) failJson(error);
      if (error_code error = field.value().get(value)) failJson(error);
      if (name == "config_version" && !seenVersion) {
        seenVersion = true;
        Scalar version{};
        if (error_code error = decoder.readScalar(value, version)) failJson(error);
        if (version.kind == Scalar::Kind::Integer) {
          payload.configVersion = version.integer;
        } else if (version.kind != Scalar::Kind::Null) {
          fail(QStringLiteral("The player list's config_version is not an integer."));
        }
      } else if (name == "players" && !seenPlayers) {
        seenPlayers = true;
        ondemand::json_type playersType;
        if (error_code error = value.type().get(playersType)) failJson(error);
        if (playersType == ondemand::json_type::null) {
          playersNull = true;
          Scalar ignored{};
          if (error_code error = decoder.readScalar(value, ignored)) failJson(error);
        } else if (playersType == ondemand::json_type::array) {
          ondemand::array array;
          if (error_code error = value.get_array().get(array)) failJson(error);
          checkRecords(decoder.decodeRecords(array, records));
        } else {
          fail(QStringLiteral("The player list's players are not an array."));
        }
      } else if (error_code error = decoder.validate(value)) {
        failJson(error);
      }
    }
    if (!seenPlayers || playersNull) fail(QStringLiteral("The player list object has no players."));
  } else {
    fail(QStringLiteral("The player list is neither an object nor an array."));
  }
  // Past the last value there is no location left; anything else is content after the end.
  if (root.current_location().error() != simdjson::OUT_OF_BOUNDS) {
    fail(QStringLiteral("The player list has content after its end."));
  }
  payload.players = PlayerList(std::move(records));
  return payload;
}

}  // namespace

}  // namespace ostrel
