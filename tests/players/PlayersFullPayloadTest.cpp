/*
 * Feeds JSON text to the player list decoder and compares the records and version it returns, or
 * the fact that it fails. Tests of whole documents mostly go through a helper that turns the
 * decoder's error into an empty result. Tests of single values wrap one object into a document and
 * take its only record. The tables fix how forgiving each kind of value is, which of two key
 * spellings wins, and that large documents give the same result as small ones.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "SamplePlayers.h"
#include "platform/AppError.h"
#include "players/PlayersFullPayload.h"

namespace ostrel {
namespace {

// Gives no value when the decoder throws an AppError, and checks on the way that the error belongs
// to the player list domain. Exceptions of other types are not caught and fail the test.
std::optional<PlayersFullPayload> tryDecode(const std::string& json) {
  try {
    return decodePlayersFullPayload(QByteArray(json.data(), static_cast<qsizetype>(json.size())));
  } catch (const AppError& error) {
    EXPECT_EQ(error.domain(), kPlayerListErrorDomain);
    return std::nullopt;
  }
}

// The one record of {"players":[<object>]}.
PlayerRecord decodeOne(const std::string& object) {
  const auto payload = tryDecode("{\"players\":[" + object + "]}");
  // GoogleTest's ASSERT macros need a function that returns void, so the failure is recorded by
  // hand and a blank record returned. The caller's own comparison then still runs.
  if (!payload || payload->players.size() != 1) {
    ADD_FAILURE() << "did not decode to one record: " << object;
    return {};
  }
  return payload->players[0];
}

// All other fields stay unset, so comparing with this record also shows a field that was filled by
// mistake.
PlayerRecord withId(std::string id) {
  PlayerRecord record;
  record.id = std::move(id);
  return record;
}

TEST(DecodePlayersFullPayload, AcceptsTheWrapperOrABareArray) {
  struct Case {
    std::string json;
    std::optional<std::size_t> count;  // none: the document fails
    std::optional<std::int64_t> version = std::nullopt;
  };
  // A null version counts as none, but one of a wrong type fails the document. 9223372036854775808
  // is one more than a signed 64-bit integer can hold. A second "config_version" is passed over
  // even though "x" would be an error by itself. Broken JSON fails the document also when it sits
  // under a key that the decoder has no use for, as with "tru" and "nul".
  const Case cases[] = {
      {R"({"config_version":7,"players":[]})", 0, 7},
      {R"({"players":[{"id":1234}]})", 1},
      {R"([{"id":"abc"}])", 1},
      {R"([])", 0},
      {R"({"config_version":null,"players":[{"id":"a"},{"id":"b"}]})", 2},
      {R"({"players":[{"id":"a"}],"config_version":3})", 1, 3},
      {R"({"config_version":-2,"players":[]})", 0, -2},
      {R"({"players":[{"id":"a","extra":[1,{"b":null},"c"]}],"other":{"x":[true]}})", 1},
      {" \n[{\"id\":\"a\"}]\t ", 1},
      // The wrapper's two keys are read once each, first occurrence.
      {R"({"config_version":1,"config_version":"x","players":[]})", 0, 1},
      // Failures: no usable players array, a version that is not an integer, entries that are
      // not objects, and bytes that are not JSON.
      {R"({"config_version":7})", std::nullopt},
      {R"({"config_version":7,"players":null})", std::nullopt},
      {R"({"players":{}})", std::nullopt},
      {R"({"players":"[]"})", std::nullopt},
      {R"({"config_version":"7","players":[]})", std::nullopt},
      {R"({"config_version":7.5,"players":[]})", std::nullopt},
      {R"({"config_version":true,"players":[]})", std::nullopt},
      {R"({"config_version":9223372036854775808,"players":[]})", std::nullopt},
      {R"({"players":[{"id":"a"},5]})", std::nullopt},
      {R"([{"id":"a"},null])", std::nullopt},
      {R"([[]])", std::nullopt},
      {R"({})", std::nullopt},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {"5", std::nullopt},
      {"\"players\"", std::nullopt},
      {"null", std::nullopt},
      {R"({"players":[{"id":"a"}]} trailing)", std::nullopt},
      {R"([{"id":"a"}]])", std::nullopt},
      {R"({"players":[{"id":"a"})", std::nullopt},
      {R"({"players":[{"id":"a",}]})", std::nullopt},
      {R"({"players":[],"extra":{"deep":[1,2,{"x":tru}]}})", std::nullopt},
      {R"({"players":[{"id":"a","unknown":nul}]})", std::nullopt},
      {"[{\"id\":\"\xC3\x28\"}]", std::nullopt},  // not UTF-8
  };
  for (const Case& c : cases) {
    const auto payload = tryDecode(c.json);
    // Stops the test at the first document whose success or failure is not as expected; the lines
    // after the next one can then rely on a payload.
    ASSERT_EQ(payload.has_value(), c.count.has_value()) << c.json;
    if (!payload) continue;
    EXPECT_EQ(payload->players.size(), *c.count) << c.json;
    EXPECT_EQ(payload->configVersion, c.version) << c.json;
  }
}

TEST(DecodePlayersFullPayload, ANumericIdBecomesTextAndEverythingElseStaysEmpty) {
  EXPECT_EQ(decodeOne(R"({"id":1234})"), withId("1234"));
  // An object without any known key is still a record, with an empty id, and not an error.
  EXPECT_EQ(decodeOne(R"({})"), withId(""));
}

TEST(DecodePlayersFullPayload, ReadsEveryFieldOfACanonicalRecord) {
  // The six values from pac to phy all differ and the two flags are opposites, so a pair of them
  // read into each other's place would break the comparison.
  PlayerRecord expected = withId("20000002");
  expected.color = "gold";
  expected.cardImage = "p20000002";
  expected.baseId = "2";
  expected.date = 1715507976;
  expected.name = "Luca Velmont";
  expected.rating = 61;
  expected.position = "GK";
  expected.pac = 90;
  expected.sho = 87;
  expected.pas = 60;
  expected.dri = 44;
  expected.def = 92;
  expected.phy = 96;
  expected.clubId = 6016;
  expected.leagueId = 60;
  expected.nationId = 42;
  expected.altPositions = "CF,LW";
  expected.specialChem = "club:243";
  expected.isSbc = false;
  expected.sbcOnly = true;
  EXPECT_EQ(decodeOne(R"({"id":"20000002","color":"gold","cardImage":"p20000002","baseId":"2",
      "date":1715507976,"name":"Luca Velmont","rating":61,"position":"GK","pac":90,"sho":87,
      "pas":60,"dri":44,"def":92,"phy":96,"clubId":6016,"leagueId":60,"nationId":42,
      "altPositions":"CF,LW","specialChem":"club:243","isSbc":false,"sbcOnly":true})"),
            expected);
}

TEST(DecodePlayersFullPayload, ForgivingReadersOfOneRecord) {
  // "  91\n" is trimmed and read as 91, "88" is found under the second spelling PAC, "yEs" is true
  // in any letter case and 0 is false. The clubId 12.5 is not an integer, so club_id supplies 44.
  PlayerRecord expected = withId("");
  expected.rating = 91;
  expected.pac = 88;
  expected.isSbc = true;
  expected.sbcOnly = false;
  expected.clubId = 44;
  EXPECT_EQ(decodeOne(R"({"rating":"  91\n","PAC":"88","is_sbc":"yEs","sbcOnly":0,
      "clubId":12.5,"club_id":44})"),
            expected);
}

TEST(DecodePlayersFullPayload, TextReader) {
  struct Case {
    std::string json;  // the value of "name"
    std::optional<std::string> expected;
  };
  // Text is kept as it is, with its outer spaces. A number becomes text if it is an integer within
  // the signed 64-bit range; 85.0 and 1e2 are whole in value but not written as integers, so they
  // yield nothing. The same goes for flags, null, objects and arrays, none of which fails the
  // document.
  const Case cases[] = {
      {R"(" Alex River ")", " Alex River "},
      {R"("")", ""},
      {R"("a\"b\\\u00e9\n")", "a\"b\\\xC3\xA9\n"},
      {"5", "5"},
      {"-17", "-17"},
      {"0", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", std::nullopt},
      {"123456789012345678901234567890", std::nullopt},
      {"12.5", std::nullopt},
      {"85.0", std::nullopt},
      {"1e2", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"{}", std::nullopt},
      {R"(["a"])", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeOne("{\"name\":" + c.json + "}").name, c.expected) << c.json;
  }
  // The id takes the empty text when its value yields nothing; a flag is not turned into text.
  EXPECT_EQ(decodeOne(R"({"id":true})").id, "");
  EXPECT_EQ(decodeOne(R"({"id":null})").id, "");
  // Another text field turns a number into text in the same way as the name does.
  EXPECT_EQ(decodeOne(R"({"color":5})").color, "5");
}

TEST(DecodePlayersFullPayload, IntegerReader) {
  struct Case {
    std::string json;  // the value of "rating"
    std::optional<std::int64_t> expected;
  };
  const auto max = std::numeric_limits<std::int64_t>::max();
  const auto min = std::numeric_limits<std::int64_t>::min();
  // A number in text may have white space around it and one sign, and the rest must be decimal
  // digits: "007" gives 7, while "7.0", "0x10" and "12a" give nothing. Values out of range yield
  // nothing instead of being clamped. The no-break space case is split into two literals because
  // "\xA0" followed directly by "42" would be read as one longer hex escape.
  const Case cases[] = {
      {"87", 87},
      {"-3", -3},
      {"9223372036854775807", max},
      {"-9223372036854775808", min},
      {"9223372036854775808", std::nullopt},
      {"85.0", std::nullopt},
      {"1e2", std::nullopt},
      {"12.5", std::nullopt},
      {R"("  +7")", 7},
      {R"("\t-12\r\n")", -12},
      {R"("007")", 7},
      {"\"\xC2\xA0"
       "42\xE2\x80\x83\"",
       42},  // no-break space and em space around
      {R"("9223372036854775807")", max},
      {R"("-9223372036854775808")", min},
      {R"("9223372036854775808")", std::nullopt},
      {R"("-9223372036854775809")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("   ")", std::nullopt},
      {R"("+")", std::nullopt},
      {R"("-")", std::nullopt},
      {R"("+-5")", std::nullopt},
      {R"("7.0")", std::nullopt},
      {R"("1 2")", std::nullopt},
      {R"("0x10")", std::nullopt},
      {R"("12a")", std::nullopt},
      {"\"\xD9\xA4\xD9\xA2\"", std::nullopt},  // Arabic-Indic digits are not decimal digits here
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeOne("{\"rating\":" + c.json + "}").rating, c.expected) << c.json;
  }
}

TEST(DecodePlayersFullPayload, FlagReader) {
  struct Case {
    std::string json;  // the value of "isSbc"
    std::optional<bool> expected;
  };
  // Numbers and text follow different rules. Any integer other than 0 is true, so 2 and -1 count,
  // but as text only the listed words and "1" or "0" are known, so "2" gives nothing. Text is
  // trimmed and its letter case ignored, as " Yes " shows.
  const Case cases[] = {
      {"true", true},
      {"false", false},
      {"1", true},
      {"2", true},
      {"-1", true},
      {"0", false},
      {R"("true")", true},
      {R"(" Yes ")", true},
      {R"("YES")", true},
      {R"("1")", true},
      {R"("\ntrue\t")", true},
      {R"("False")", false},
      {R"("no")", false},
      {R"("0")", false},
      {R"("maybe")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("y")", std::nullopt},
      {R"("2")", std::nullopt},
      {R"("true!")", std::nullopt},
      {"1.5", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"null", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeOne("{\"isSbc\":" + c.json + "}").isSbc, c.expected) << c.json;
  }
}

TEST(DecodePlayersFullPayload, EverySecondKeyIsReadOnlyWhenTheFirstYieldsNothing) {
  using Field = std::function<std::optional<std::string>(const PlayerRecord&)>;
  // This helper and the two after it turn a pointer to a member into a function that reads the
  // field as text, so that one table can hold text, number and flag fields together.
  const auto text = [](auto member) -> Field {
    return [member](const PlayerRecord& r) { return r.*member; };
  };
  const auto number = [](auto member) -> Field {
    return [member](const PlayerRecord& r) -> std::optional<std::string> {
      // An unset field stays without a value, so it cannot pass for a zero.
      if (!(r.*member)) return std::nullopt;
      return std::to_string(*(r.*member));
    };
  };
  const auto flag = [](auto member) -> Field {
    return [member](const PlayerRecord& r) -> std::optional<std::string> {
      // Tests whether the flag is set at all; its value is looked at on the next line. A flag that
      // is false must come out as "0" and not as absent.
      if (!(r.*member)) return std::nullopt;
      return *(r.*member) ? "1" : "0";
    };
  };
  struct Case {
    std::string first;
    std::string second;
    Field field;
    std::string firstValue, secondValue;  // JSON values
    std::string firstRead, secondRead;    // what the field reads for each
  };
  // The values for the two spellings differ in each row, so the result shows which key was read.
  // For the flags the second value is false, which checks that false from the second key counts as
  // a real value.
  const Case cases[] = {
      {"cardImage", "card_image", text(&PlayerRecord::cardImage), R"("a")", R"("b")", "a", "b"},
      {"baseId", "base_id", text(&PlayerRecord::baseId), R"("a")", R"("b")", "a", "b"},
      {"pac", "PAC", number(&PlayerRecord::pac), "90", "80", "90", "80"},
      {"sho", "SHO", number(&PlayerRecord::sho), "90", "80", "90", "80"},
      {"pas", "PAS", number(&PlayerRecord::pas), "90", "80", "90", "80"},
      {"dri", "DRI", number(&PlayerRecord::dri), "90", "80", "90", "80"},
      {"def", "DEF", number(&PlayerRecord::def), "90", "80", "90", "80"},
      {"phy", "PHY", number(&PlayerRecord::phy), "90", "80", "90", "80"},
      {"clubId", "club_id", number(&PlayerRecord::clubId), "1", "2", "1", "2"},
      {"leagueId", "league_id", number(&PlayerRecord::leagueId), "1", "2", "1", "2"},
      {"nationId", "nation_id", number(&PlayerRecord::nationId), "1", "2", "1", "2"},
      {"altPositions", "alt_positions", text(&PlayerRecord::altPositions), R"("CF")", R"("ST")",
       "CF", "ST"},
      {"specialChem", "special_chem", text(&PlayerRecord::specialChem), R"("x")", R"("y")", "x",
       "y"},
      {"isSbc", "is_sbc", flag(&PlayerRecord::isSbc), "true", "false", "1", "0"},
      {"sbcOnly", "sbc_only", flag(&PlayerRecord::sbcOnly), "true", "false", "1", "0"},
  };
  for (const Case& c : cases) {
    // The value is inserted as raw JSON, so text values bring their own quotes, while "{}" and
    // "null" go in as they are.
    const auto key = [](const std::string& name, const std::string& value) {
      return "\"" + name + "\":" + value;
    };
    SCOPED_TRACE(c.first + " / " + c.second);
    EXPECT_EQ(c.field(decodeOne("{" + key(c.first, c.firstValue) + "}")), c.firstRead);
    EXPECT_EQ(c.field(decodeOne("{" + key(c.second, c.secondValue) + "}")), c.secondRead);
    // Both present: the first wins, in either document order.
    EXPECT_EQ(c.field(decodeOne("{" + key(c.first, c.firstValue) + "," +
                                key(c.second, c.secondValue) + "}")),
              c.firstRead);
    EXPECT_EQ(c.field(decodeOne("{" + key(c.second, c.secondValue) + "," +
                                key(c.first, c.firstValue) + "}")),
              c.firstRead);
    // A first key that is present but unusable falls through to the second.
    EXPECT_EQ(
        c.field(decodeOne("{" + key(c.first, "{}") + "," + key(c.second, c.secondValue) + "}")),
        c.secondRead);
    EXPECT_EQ(
        c.field(decodeOne("{" + key(c.first, "null") + "," + key(c.second, c.secondValue) + "}")),
        c.secondRead);
  }
  // Text that is no number counts as unusable too: "fast" gives way to 80 from the second key.
  EXPECT_EQ(decodeOne(R"({"pac":"fast","PAC":80})").pac, 80);
}

TEST(DecodePlayersFullPayload, KeysMatchExactly) {
  // Other letter cases, separators and names are ignored.
  EXPECT_EQ(decodeOne(R"({"ID":"x","Color":"gold","Pac":9,"clubid":3,"CLUB_ID":4,
      "card-image":"c","isSBC":true,"Rating":7,"is_Sbc":true,"baseID":"b"})"),
            withId(""));
  // The first occurrence of a key counts; an escaped key name is the same key.
  EXPECT_EQ(decodeOne(R"({"id":"first","id":"second"})").id, "first");
  EXPECT_EQ(decodeOne(R"({"\u0069d":"escaped"})").id, "escaped");
}

// The decoder does not merge records with equal ids; code that needs one record per id has to
// choose for itself, and can rely on the document's order for that.
TEST(DecodePlayersFullPayload, KeepsDuplicatesInDocumentOrder) {
  const auto payload = tryDecode(R"([{"id":"7","name":"a"},{"id":"7","name":"b"}])");
  ASSERT_TRUE(payload);
  ASSERT_EQ(payload->players.size(), 2u);
  EXPECT_EQ(payload->players[0].name, "a");
  EXPECT_EQ(payload->players[1].name, "b");
}

TEST(DecodePlayersFullPayload, DecodesTheSampleListWithoutCopyingPaddedInput) {
  const std::string text = sample::makeSamplePlayersDocument({.count = 200, .configVersion = 4});
  QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  // Comes after the bytes are filled in, because the room is reserved behind the content that the
  // array holds at this point.
  reservePlayerListPadding(bytes);
  const PlayersFullPayload padded = decodePlayersFullPayload(bytes);
  // Decodes the same bytes again, this time through a view. Both ways must give equal lists, which
  // would also fail if the first pass had changed the bytes.
  const PlayersFullPayload copied = decodePlayersFullPayload(QByteArrayView(bytes));
  EXPECT_EQ(padded.configVersion, 4);
  ASSERT_EQ(padded.players.size(), 200u);
  EXPECT_EQ(padded.players, copied.players);
  // Every record of the sample has an id and a rating, whatever form they take; the sample
  // holds every colour key, SBC cards, alternative positions and special chemistry.
  std::set<std::string> colors;
  // Each of these turns true as soon as one record in the list has the feature; not all records
  // need it.
  bool sbc = false, sbcOnly = false, altPositions = false, specialChem = false;
  for (const PlayerRecord& record : padded.players) {
    EXPECT_TRUE(record.rating.has_value()) << record.id;
    EXPECT_FALSE(record.id.empty());
    if (record.color) colors.insert(*record.color);
    sbc |= record.isSbc.value_or(false);
    sbcOnly |= record.sbcOnly.value_or(false);
    altPositions |= record.altPositions.has_value();
    specialChem |= record.specialChem.has_value();
  }
  const auto& sampleColors = sample::sampleColorKeys();
  // Comparing the sets catches a colour that never occurs in the sample as well as one that is not
  // among the known keys.
  EXPECT_EQ(colors, std::set<std::string>(sampleColors.begin(), sampleColors.end()));
  EXPECT_TRUE(sbc && sbcOnly && altPositions && specialChem);
}

// Documents of several hundred kilobytes, decoded a part at a time: the parts must add up to
// what one pass over the whole document reads, also where a part's end could be mistaken.
TEST(DecodePlayersFullPayload, LargeDocumentsDecodeAsOneWhole) {
  constexpr int kRecords = 12000;  // about 0.8 MB
  // The records of a list, `name(i)` giving each one's name as JSON text, joined by `comma`.
  auto records = [](const std::function<std::string(int)>& name, const std::string& comma = ",") {
    // Record i gets id i and rating i % 100, so the last one has id 11999 and rating 99. A record
    // that is lost, repeated or moved where two parts meet would then show up as a wrong id at its
    // place.
    std::string list;
    for (int i = 0; i < kRecords; ++i) {
      if (i > 0) list += comma;
      list += R"({"id":")" + std::to_string(i) + R"(","name":)" + name(i) + R"(,"rating":)" +
              std::to_string(i % 100) + "}";
    }
    return list;
  };
  auto plain = [](int i) { return "\"Player " + std::to_string(i) + "\""; };
  // Shared by most cases, which differ in what they put around, between or after these records.
  const std::string bulk = records(plain);
  struct Case {
    const char* what;
    std::string json;
    std::optional<std::size_t> count;  // none: the document fails
    std::optional<std::int64_t> version = std::nullopt;
    std::function<std::string(int)> name = nullptr;  // every record's expected name, unquoted
  };
  // Once its escapes are resolved, this name reads a},{"id":1},{"b" }] and so contains what looks
  // like the end of a record, further records and the end of the array. A search for a place to
  // split must not stop inside it.
  const std::string tricky = R"("a},{\"id\":1},{\"b\" }]")";
  // The failing cases put the fault after thousands of good records, and the whole document must
  // still fail instead of returning those already read. The version is accepted after the players
  // as well as before them, and a second players array is passed over. In the long record case,
  // record 6000 has a name of 600000 characters.
  const Case cases[] = {
      {"a wrapper, version after the players",
       R"({"players":[)" + bulk + R"(],"config_version":5})", kRecords, 5,
       [](int i) { return "Player " + std::to_string(i); }},
      {"a bare array", "[" + bulk + "]", kRecords},
      {"names that look like record ends", "[" + records([&](int) { return tricky; }) + "]",
       kRecords, std::nullopt, [](int) { return std::string(R"(a},{"id":1},{"b" }])"); }},
      {"space around the commas", "[\n" + records(plain, " ,\n  ") + "\n]", kRecords},
      {"nested objects in unknown keys", "[" + records([](int i) {
                                           return "\"n\",\"extra\":[{\"a\":" + std::to_string(i) +
                                                  "},{}]";
                                         }) + "]",
       kRecords},
      {"a record longer than a part", "[" + records([](int i) {
                                        return i == kRecords / 2
                                                   ? "\"" + std::string(600000, 'x') + "\""
                                                   : "\"n\"";
                                      }) + "]",
       kRecords},
      {"an escaped wrapper key", R"({"pl\u0061yers":[)" + bulk + "]}", kRecords},
      {"a second players array", R"({"players":[)" + bulk + R"(],"players":[{"id":"x"}]})",
       kRecords},
      {"an entry that is no object, far in", "[" + bulk + ",5," + bulk + "]", std::nullopt},
      {"broken JSON in the last part", "[" + bulk + R"(,{"id":tru}])", std::nullopt},
      {"content after the array", "[" + bulk + "] x", std::nullopt},
      {"a bad version after the players", R"({"players":[)" + bulk + R"(],"config_version":"7"})",
       std::nullopt},
      {"no end", "[" + bulk, std::nullopt},
      {"a trailing comma", "[" + bulk + ",]", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto payload = tryDecode(c.json);
    ASSERT_EQ(payload.has_value(), c.count.has_value());
    if (!payload) continue;
    // Has to hold before the loop, which walks over the decoded records and compares each with its
    // own position.
    ASSERT_EQ(payload->players.size(), *c.count);
    EXPECT_EQ(payload->configVersion, c.version);
    for (std::size_t i = 0; i < payload->players.size(); ++i) {
      const PlayerRecord& record = payload->players[i];
      ASSERT_EQ(record.id, std::to_string(i));
      ASSERT_EQ(record.rating, std::int64_t(i % 100));
      // Names are compared only in the cases that give a function for them; the other cases check
      // id, rating and count.
      if (c.name) {
        ASSERT_EQ(record.name, c.name(int(i)));
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
