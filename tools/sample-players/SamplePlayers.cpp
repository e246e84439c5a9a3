/*
 * Builds a JSON list of made-up players as one string, mixing ordinary records with ones whose
 * keys or value types are deliberately irregular. For each index, makeSamplePlayersDocument draws
 * a Card from the shared Random, may override its colour, picks a Form and lets writeCard append
 * the record through an ObjectWriter. Card holds the plain values and Form decides only how they
 * are spelled, so the two can change separately. All randomness comes from the one generator, so
 * adding, removing or moving a draw changes the records that follow.
 */
#include "SamplePlayers.h"

#include <array>
#include <string_view>
#include <vector>

namespace ostrel::sample {

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // The state moves only by this constant step, and the mixing below works on a copy. Unsigned
    // overflow wraps by definition, so the sum needs no guard.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Both ends are included: between(55, 97) takes a remainder of 43 and adds 55. `high` must not
  // be below `low`, because high = low - 1 would make the divisor zero.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[next() % N];
  }
  // Remainders 0 to 99 are compared with the percentage, so 0 is never true and 100 is always
  // true. One draw is used whatever the result.
  bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

private:
  std::uint64_t state_;
};

// With 24 first names and 10 by 10 surname parts there are 2400 possible names, so large documents
// repeat some; only the card number tells records apart.
constexpr std::array<std::string_view, 24> kFirstNames = {
    "Alex",  "Bruno", "Caio",  "Dario", "Emil",  "Felix",  "Goran",  "Hugo",
    "Ivo",   "Jonas", "Kaito", "Luca",  "Mateo", "Nils",   "Oskar",  "Pavel",
    "Quinn", "Rafa",  "Sami",  "Tomás", "Ugo",   "Viktor", "Jörgen", "Zé"};
constexpr std::array<std::string_view, 10> kSurnameStarts = {"Vel", "Mar", "Ost", "Bran", "Kol",
                                                             "Sav", "Tor", "Lun", "Dra",  "Fen"};
constexpr std::array<std::string_view, 10> kSurnameEnds = {"lani", "ovic", "rell",  "dez", "berg",
                                                           "sson", "ari",  "quist", "ño",  "mont"};
constexpr std::array<std::string_view, 15> kPositions = {
    "GK", "RB", "CB", "LB", "RWB", "LWB", "CDM", "CM", "CAM", "RM", "LM", "RW", "LW", "CF", "ST"};
// One entry may name several positions, joined by commas inside a single string rather than as a
// JSON array.
constexpr std::array<std::string_view, 6> kAltPositions = {"CF,LW",  "CM,CDM",    "RW",
                                                           "LB,LWB", "CAM,CF,ST", "CB"};
constexpr std::array<std::string_view, 4> kSpecialChem = {"club:243", "league:13|nation:14",
                                                          "nation:27", "club:1|league:13"};
// The same truth value in different letter cases, as a digit and with stray blanks, tabs or line
// ends, used by the FlagsAsWords form.
constexpr std::array<std::string_view, 6> kTrueWords = {" Yes ", "TRUE", "1",
                                                        "yes",   "True", "\ttrue\n"};
constexpr std::array<std::string_view, 6> kFalseWords = {"no", "FALSE", "0", " No", "false", "0 "};

// The order matters: the first 40 records take these entries by index. Besides regular keys the
// list holds padded, misspelled and title-case spellings, and ends with an empty one. Cards keep
// views into these strings, so the vector must stay unchanged while the program runs.
const std::vector<std::string> kColors = {"gold",
                                          "rare_gold",
                                          "silver",
                                          "rare_silver",
                                          "bronze",
                                          "rare_bronze",
                                          "toty",
                                          "toty_icon",
                                          "toty_hero",
                                          "icon",
                                          "hero",
                                          "totw_gold",
                                          "totw",
                                          "team_of_the_week",
                                          "icon_swaps",
                                          "squad_foundations",
                                          "future_stars",
                                          "future_stars_icon",
                                          "knockout_royalty_icon",
                                          "knockout_royalty_hero",
                                          "timewarp_icon",
                                          "fut_birthday_hero",
                                          "winter_wildcard",
                                          "flashback",
                                          "ucl",
                                          "uwcl_hero",
                                          " Icons ",
                                          "sliver",
                                          "Rare Gold",
                                          "Winter Wildcard",
                                          "platinum",
                                          "chrome",
                                          "emerald",
                                          "showdown",
                                          "obsidian",
                                          "joga",
                                          "ice",
                                          "white",
                                          "legendary",
                                          ""};

// Ordinary cards are far more common than special ones.
std::string_view pickColor(Random& random) {
  // The six ordinary colours are also part of kColors, so their real share is 60% plus 40% * 6/40,
  // or 66%. Either path uses exactly two draws.
  if (random.chance(60)) {
    static constexpr std::array<std::string_view, 6> common = {
        "gold", "rare_gold", "silver", "rare_silver", "bronze", "rare_bronze"};
    return random.pick(common);
  }
  return kColors[random.next() % kColors.size()];
}

// Adds the surrounding quotes and escapes just the four characters this file's texts can need.
// Bytes of accented letters pass through unchanged; a text with other control characters would
// need more cases here to stay valid JSON.
void appendEscaped(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
}

// Writes one object's members, separating them with commas.
class ObjectWriter {
public:
  // The braces follow the writer's lifetime: the constructor opens the object and the destructor
  // closes it. Nothing else may be appended to `out` after the members until the writer has gone
  // out of scope.
  explicit ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
  ~ObjectWriter() { out_.push_back('}'); }

  void text(std::string_view key, std::string_view value) {
    // The parameter hides the method of the same name, hence `this->`.
    this->key(key);
    appendEscaped(out_, value);
  }
  void number(std::string_view key, std::int64_t value) {
    this->key(key);
    out_.append(std::to_string(value));
  }
  // The value goes in without quotes or escaping, so the caller must pass a finished JSON token
  // such as null, true or 1305.5.
  void raw(std::string_view key, std::string_view json) {
    this->key(key);
    out_.append(json);
  }
  void flag(std::string_view key, bool value) { raw(key, value ? "true" : "false"); }

private:
  void key(std::string_view key) {
    if (!first_) out_.push_back(',');
    first_ = false;
    appendEscaped(out_, key);
    out_.push_back(':');
  }

  std::string& out_;
  bool first_ = true;
};

// The ways a record can be spelled. Canonical must stay first, with value 0, because the document
// builder casts the numbers from 1 upwards to reach the variants.
enum class Form {
  Canonical,
  SnakeCase,
  UpperCaseStats,
  NumbersAsText,
  TextsAsNumbers,
  FlagsAsNumbers,
  FlagsAsWords,
  IdPrefixes,
  LongNumericId,
  FewFields,
  UnusableFirstKey,
  NullValues,
};
// Must equal the number of enumerators after Canonical. Too small a value would leave the last
// forms unused, and too large a one would cast to values that have no enumerator.
constexpr int kVariantFormCount = 11;

// The string_view members point into the constant tables above, which outlive every card; only the
// name is composed and therefore owned.
struct Card {
  std::int64_t number;
  std::string name;
  std::string_view color;
  std::string_view position;
  std::int64_t rating;
  std::int64_t date;
  std::array<std::int64_t, 6> stats;
  std::int64_t clubId, leagueId, nationId;
  std::string_view altPositions;  // empty: none
  std::string_view specialChem;   // empty: none
  bool isSbc, sbcOnly;
};

Card makeCard(Random& random, std::size_t index) {
  Card card;
  // Each index owns a block of seven numbers, so numbers are unique and ascending: index 0 gives
  // 20000000 to 20000006 and index 1 starts at 20000007.
  card.number = 20000000 + static_cast<std::int64_t>(index) * 7 + random.between(0, 6);
  card.name = std::string(random.pick(kFirstNames)) + " " +
              std::string(random.pick(kSurnameStarts)) + std::string(random.pick(kSurnameEnds));
  card.color = pickColor(random);
  card.position = random.pick(kPositions);
  card.rating = random.between(55, 97);
  card.date = 1700000000 + random.between(0, 30000000);
  for (auto& stat : card.stats) stat = random.between(30, 99);
  card.leagueId = random.between(1, 60);
  // The club number contains its league, so a club never appears in two leagues: league 13 has
  // clubs 1301 to 1320.
  card.clubId = card.leagueId * 100 + random.between(1, 20);
  card.nationId = random.between(1, 200);
  // The table is drawn from only when the chance succeeds, so the number of draws differs from
  // card to card.
  card.altPositions = random.chance(40) ? random.pick(kAltPositions) : std::string_view();
  card.specialChem = random.chance(10) ? random.pick(kSpecialChem) : std::string_view();
  card.isSbc = random.chance(5);
  // sbcOnly implies isSbc. The second chance is drawn only for SBC cards, giving about 2% of all
  // cards.
  card.sbcOnly = card.isSbc && random.chance(40);
  return card;
}

constexpr std::array<std::string_view, 6> kStatKeys = {"pac", "sho", "pas", "dri", "def", "phy"};
constexpr std::array<std::string_view, 6> kUpperStatKeys = {"PAC", "SHO", "PAS",
                                                            "DRI", "DEF", "PHY"};

void writeCard(std::string& out, const Card& card, Form form, Random& random) {
  ObjectWriter object(out);
  const std::string digits = std::to_string(card.number);
  const std::string image = "p" + digits;
  // The remainder drops leading zeros, so card 20000007 has the base id "7".
  const std::string base = std::to_string(card.number % 1000000);
  const bool snake = form == Form::SnakeCase;

  switch (form) {
    case Form::TextsAsNumbers:
      object.number("id", card.number);
      break;
    case Form::IdPrefixes:
      object.text("id", "id" + digits);
      break;
    case Form::LongNumericId:
      // Card 20000007 becomes "920000007045", twelve digits and too large for a 32-bit integer.
      object.text("id", "9" + digits + "045");
      break;
    default:
      object.text("id", digits);
  }
  object.text("color", card.color);
  if (form == Form::IdPrefixes) {
    object.text("cardImage", "id" + image);
  } else if (form != Form::FewFields) {
    object.text(snake ? "card_image" : "cardImage", image);
  }
  if (form == Form::TextsAsNumbers) {
    object.number("baseId", card.number % 1000000);
  } else if (form == Form::NullValues) {
    object.raw("baseId", "null");
  } else if (form != Form::FewFields) {
    object.text(snake ? "base_id" : "baseId", base);
  }
  if (form == Form::NumbersAsText) {
    object.text("date", std::to_string(card.date));
  } else if (form == Form::NullValues) {
    object.raw("date", "null");
  } else if (form != Form::FewFields) {
    object.number("date", card.date);
  }
  object.text("name", card.name);
  if (form == Form::NumbersAsText) {
    // The blank and the line end become part of the text: a rating of 80 is written as " 80\n",
    // with the line end escaped.
    object.text("rating", " " + std::to_string(card.rating) + "\n");
  } else {
    object.number("rating", card.rating);
  }
  object.text("position", card.position);
  // FewFields leaves out the stats and the club, league and nation ids along with the fields
  // skipped above. It keeps id, colour, name, rating and position, plus any alternative positions
  // or special chemistry the card has.
  if (form != Form::FewFields) {
    for (std::size_t i = 0; i < kStatKeys.size(); ++i) {
      if (form == Form::UpperCaseStats) {
        object.number(kUpperStatKeys[i], card.stats[i]);
      } else if (form == Form::NumbersAsText) {
        object.text(kStatKeys[i], "+" + std::to_string(card.stats[i]));
      } else if (form == Form::UnusableFirstKey) {
        // The first spelling carries a text that is no number, and the real value follows under
        // the upper-case key. The club id below works the same way, with 1305.5 under clubId
        // before 1305 under club_id.
        object.text(kStatKeys[i], "fast");
        object.number(kUpperStatKeys[i], card.stats[i]);
      } else {
        object.number(kStatKeys[i], card.stats[i]);
      }
    }
    if (form == Form::UnusableFirstKey) {
      object.raw("clubId", std::to_string(card.clubId) + ".5");
      object.number("club_id", card.clubId);
    } else if (form == Form::NumbersAsText) {
      object.text("clubId", std::to_string(card.clubId));
    } else {
      object.number(snake ? "club_id" : "clubId", card.clubId);
    }
    object.number(snake ? "league_id" : "leagueId", card.leagueId);
    object.number(snake ? "nation_id" : "nationId", card.nationId);
  }
  if (form == Form::NullValues) {
    object.raw("altPositions", "null");
  } else if (!card.altPositions.empty() || snake) {
    // The snake_case form writes this key even for a card without alternatives, using "CM", so
    // that the spelling is sure to appear. special_chem below gets a stand-by value for the same
    // reason.
    object.text(snake ? "alt_positions" : "altPositions",
                card.altPositions.empty() ? "CM" : card.altPositions);
  }
  if (!card.specialChem.empty() || snake) {
    object.text(snake ? "special_chem" : "specialChem",
                card.specialChem.empty() ? "club:243" : card.specialChem);
  }
  switch (form) {
    case Form::FlagsAsNumbers:
      // True is written as 2, not 1, so this record also covers a nonzero number other than one.
      object.number("isSbc", card.isSbc ? 2 : 0);
      object.number("sbcOnly", card.sbcOnly ? 1 : 0);
      break;
    case Form::FlagsAsWords:
      // The only draws made while writing. They come from the shared generator, so a record in
      // this form also shifts the values of the cards after it.
      object.text("isSbc", card.isSbc ? random.pick(kTrueWords) : random.pick(kFalseWords));
      object.text("sbc_only", card.sbcOnly ? random.pick(kTrueWords) : random.pick(kFalseWords));
      break;
    case Form::FewFields:
      break;
    default:
      object.flag(snake ? "is_sbc" : "isSbc", card.isSbc);
      object.flag(snake ? "sbc_only" : "sbcOnly", card.sbcOnly);
  }
}

}  // namespace

const std::vector<std::string>& sampleColorKeys() {
  return kColors;
}

std::string makeSamplePlayersDocument(const SamplePlayersOptions& options) {
  Random random(options.seed);
  std::string out;
  // About 360 bytes a record is an estimate that avoids repeated growth; a longer document still
  // fits, as the string grows when needed.
  out.reserve(options.count * 360 + 64);
  if (options.configVersion) {
    out.append("{\"config_version\":").append(std::to_string(*options.configVersion));
    out.append(",\"players\":");
  }
  out.push_back('[');
  for (std::size_t i = 0; i < options.count; ++i) {
    if (i > 0) out.push_back(',');
    // The card is drawn in full, colour included, before the first 40 have their colour replaced,
    // so the override does not disturb the sequence of draws.
    Card card = makeCard(random, i);
    // Every colour key appears early, so that small documents hold them all.
    if (i < kColors.size()) card.color = kColors[i];
    Form form = Form::Canonical;
    // Indexes 9, 19, 29 and so on take the variants in turn: 9 gives 1 (SnakeCase), 109 gives 11
    // (NullValues) and 119 starts again at 1. All variants have therefore appeared after 110
    // records.
    if (i % 10 == 9) form = static_cast<Form>(1 + (i / 10) % kVariantFormCount);
    writeCard(out, card, form, random);
  }
  out.push_back(']');
  if (options.configVersion) out.push_back('}');
  return out;
}

}  // namespace ostrel::sample
