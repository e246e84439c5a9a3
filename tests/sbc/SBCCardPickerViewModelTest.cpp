/*
 * Takes the card picker from preparing its candidates to the rows, picks and search results it
 * presents. The fixture builds a model on a virtual clock and logs picks and closes in one list;
 * `prepare` starts the work and pumps events until the candidates are back, after which `shown`
 * gives the visible ids in order. Preparation thus needs real event processing, while the search
 * delay moves only when a test advances the clock.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <thread>

#include "platform/Clock.h"
#include "sbc/screens/SBCCardPickerViewModel.h"
#include "sbc/screens/SbcScreenTexts.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// Without an explicit base id, card "a" gets "a0", so two cards count as the same player only
// where a test says so.
PlayerRecord record(std::string id, std::string name, std::int64_t rating, std::string position,
                    std::optional<std::string> alt = std::nullopt, std::string base = {}) {
  PlayerRecord made;
  made.id = std::move(id);
  made.name = std::move(name);
  made.rating = rating;
  made.position = std::move(position);
  made.altPositions = std::move(alt);
  // `id` has been moved from by now, so the default is built from `made.id`.
  made.baseId = base.empty() ? made.id + "0" : base;
  return made;
}

PlayerLookup lookupOf(std::vector<PlayerRecord> records) {
  return buildPlayerLookup(PlayerList(std::move(records)));
}

QStringList ids(const std::vector<SBCPickerCandidate>& candidates) {
  QStringList out;
  for (const auto& candidate : candidates) out.append(candidate.id);
  return out;
}

class SBCCardPickerViewModelTest : public ::testing::Test {
protected:
  // Replaces the model held by the fixture, so a reference returned by an earlier call must not be
  // used afterwards.
  SBCCardPickerViewModel& make(SBCCardPickerViewModel::Inputs inputs) {
    SBCCardPickerViewModel::Callbacks callbacks;
    callbacks.onPick = [this](const QString& id) { picks_.append(id); };
    // Closing lands in the same list as the picks, so one comparison also checks the order of the
    // calls.
    callbacks.onClose = [this] { picks_.append("close"); };
    model_ =
        std::make_unique<SBCCardPickerViewModel>(std::move(inputs), std::move(callbacks), &clock_);
    return *model_;
  }

  // Lets the preparation hand its result back from the thread pool.
  void prepare() {
    model_->appear();
    for (int round = 0; round < 100000 && model_->isPreparingCandidates(); ++round) {
      QCoreApplication::processEvents();
      std::this_thread::yield();
    }
    // A fatal assertion ends only this helper; the test body that called it goes on.
    ASSERT_FALSE(model_->isPreparingCandidates());
  }

  QStringList shown() const { return ids(model_->visibleCandidates()); }

  // Declared before the model and so destroyed after it, because the model is given a pointer to
  // this clock.
  VirtualClock clock_;
  std::unique_ptr<SBCCardPickerViewModel> model_;
  QStringList picks_;
};

TEST_F(SBCCardPickerViewModelTest, OnlyCardsWithASpareCopyAreListed) {
  const PlayerLookup lookup = lookupOf(
      {record("a", "Ana", 80, "ST"), record("b", "Bo", 81, "ST"), record("c", "Cy", 82, "ST")});
  // With the flag false a card needs two copies, with true one is enough, and zero copies never
  // list it. So "b" appears only in the second call, ahead of "a" by 81 to 80, while "ghost",
  // having no rating, stays last.
  const OwnedCounts owned{{"a", 2}, {"b", 1}, {"c", 0}, {"ghost", 2147483647}};
  EXPECT_EQ(ids(refreshSbcPickerCandidates(prepareSbcPickerCandidates(owned, lookup, false), {}, {},
                                           RatingSortOrder::highest)),
            (QStringList{"a", "ghost"}));
  EXPECT_EQ(ids(refreshSbcPickerCandidates(prepareSbcPickerCandidates(owned, lookup, true), {}, {},
                                           RatingSortOrder::highest)),
            (QStringList{"b", "a", "ghost"}));

  // A card without a record is listed under its id with no rating; the subtitle reads "?". A
  // huge owned count reads shortened whole.
  SBCCardPickerViewModel& model = make({owned, lookup, false, {}, {}, std::nullopt});
  prepare();
  const QVariantMap ghost = model.visibleRows().last().toMap();
  EXPECT_EQ(ghost["name"], "ghost");
  EXPECT_EQ(ghost["subtitle"], "?");
  EXPECT_EQ(ghost["ownedText"], "Owned: 2.1B");
  EXPECT_EQ(model.visibleRows().first().toMap()["subtitle"], QString::fromUtf8("ST  •  80"));
}

TEST_F(SBCCardPickerViewModelTest, ThePositionFiltersAndTitlesThePicker) {
  const PlayerLookup lookup =
      lookupOf({record("lb", "Left", 70, "LB"), record("alt", "Alt", 71, "CB", " rb, lb |lwb"),
                record("st", "Nine", 72, "ST")});
  const OwnedCounts owned{{"lb", 2}, {"alt", 2}, {"st", 2}, {"ghost", 2}};
  struct Case {
    std::optional<QString> position;
    const char* title;
    QStringList shown;
  };
  // The wanted position is trimmed and upper-cased. It also matches alternative positions whatever
  // their case, spacing or separator, so "alt" (71) comes before "lb" (70). A blank position
  // filters nothing, like none at all. "ghost" has no position and drops out under a filter.
  const Case cases[] = {
      {QStringLiteral(" lb "), "Select LB", {"alt", "lb"}},
      {QStringLiteral("   "), "Select Cards", {"st", "alt", "lb", "ghost"}},
      {std::nullopt, "Select Cards", {"st", "alt", "lb", "ghost"}},
      {QStringLiteral("GK"), "Select GK", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    SBCCardPickerViewModel& model = make({owned, lookup, false, {}, {}, c.position});
    // The title depends on the inputs alone and is right before any candidate is ready.
    EXPECT_EQ(model.title(), c.title);
    prepare();
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(model.isEmpty(), c.shown.isEmpty());
  }
  EXPECT_EQ(model_->texts()["empty"], QString(SbcScreenText::pickerEmpty));
}

TEST_F(SBCCardPickerViewModelTest, CardsInUseShowUsedAndIgnorePicks) {
  // The base ids "7" and "id7" are spelled differently, yet both must lead to the key "base:7".
  const PlayerLookup lookup =
      lookupOf({record("a", "Ana", 80, "ST", {}, "7"),
                record("a2", "Ana Again", 85, "ST", {}, "id7"), record("b", "Bo", 70, "ST")});
  const OwnedCounts owned{{"a", 2}, {"a2", 2}, {"b", 2}};
  // Slot "a" stands elsewhere; "a2" is the same player (base id 7).
  SBCCardPickerViewModel& model =
      make({owned, lookup, false, {{"a", 1}}, {QStringLiteral("base:7")}, std::nullopt});
  prepare();
  QStringList badges;
  for (const QVariant& row : model.visibleRows()) badges.append(row.toMap()["badge"].toString());
  EXPECT_EQ(shown(), (QStringList{"a2", "a", "b"}));
  EXPECT_EQ(badges, (QStringList{"USED", "USED", "ADD"}));
  // Picking a used card or an id that is not listed calls nothing back, so only "b" and the close
  // are logged.
  model.pick("a");
  model.pick("a2");
  model.pick("unlisted");
  model.pick("b");
  model.close();
  EXPECT_EQ(picks_, (QStringList{"b", "close"}));
}

// Among the cards rated 80, "x1" leads with five copies. "amy" precedes "Bea" because case is
// ignored; plain byte order would put the capital first. The two cards named "Bea" are told apart
// by id.
TEST_F(SBCCardPickerViewModelTest, TheSortGoesByRatingThenCopiesThenNameThenId) {
  const PlayerLookup lookup =
      lookupOf({record("x1", "Zed", 80, "CM"), record("x2", "amy", 80, "CM"),
                record("x3", "Bea", 80, "CM"), record("x4", "Bea", 80, "CM"),
                record("x5", "Top", 90, "CM"), record("x6", "Low", 60, "CM")});
  const OwnedCounts owned{{"x1", 5}, {"x2", 2}, {"x3", 2}, {"x4", 2}, {"x5", 2}, {"x6", 2}};
  SBCCardPickerViewModel& model = make({owned, lookup, false, {}, {}, std::nullopt});
  prepare();
  EXPECT_EQ(shown(), (QStringList{"x5", "x1", "x2", "x3", "x4", "x6"}));
  // The spies are attached after the preparation, so they count only what the toggle emits.
  QSignalSpy sorted(&model, &SBCCardPickerViewModel::sortChanged);
  QSignalSpy visible(&model, &SBCCardPickerViewModel::visibleChanged);
  model.toggleSort();
  EXPECT_EQ(model.property("sortLabel").toString(), "Rating: Lowest");
  // Only the rating order turns round; cards of equal rating keep their order by copies, name and
  // id.
  EXPECT_EQ(shown(), (QStringList{"x6", "x1", "x2", "x3", "x4", "x5"}));
  EXPECT_EQ(sorted.count(), 1);
  EXPECT_EQ(visible.count(), 1);
}

TEST_F(SBCCardPickerViewModelTest, AtMostFiftyShow) {
  std::vector<PlayerRecord> records;
  OwnedCounts owned;
  for (int i = 0; i < 120; ++i) {
    const std::string id = std::to_string(1000 + i);
    // Ratings run from 50 to 89 and repeat over the 120 cards: i = 39, 79 and 119 all give 89, so
    // one of these three must come first.
    records.push_back(record(id, "Card " + id, 50 + i % 40, "CB"));
    owned[id] = 2;
  }
  SBCCardPickerViewModel& model =
      make({owned, lookupOf(records), false, {}, {}, QStringLiteral("CB")});
  prepare();
  EXPECT_EQ(model.visibleCandidates().size(), 50u);
  EXPECT_EQ(model.property("shownText").toString(), "50 shown");
  EXPECT_EQ(model.visibleCandidates().front().rating, 89);
}

TEST_F(SBCCardPickerViewModelTest, TheSearchFiltersOnly180MillisecondsAfterTypingStops) {
  const PlayerLookup lookup =
      lookupOf({record("id_123-45", "Zoë O'Neil", 80, "ST"), record("9912345", "Karl", 70, "ST"),
                record("777", "Lena", 75, "ST")});
  const OwnedCounts owned{{"id_123-45", 2}, {"9912345", 2}, {"777", 2}};
  SBCCardPickerViewModel& model = make({owned, lookup, false, {}, {}, std::nullopt});
  // Typed while preparing: still loading, then applied at once when the cards are ready.
  model.appear();
  model.setSearchText(QStringLiteral("ZOE o neil"));
  // Still true because the result comes back through the event loop, which has not run since
  // `appear`.
  EXPECT_TRUE(model.isPreparingCandidates());
  for (int round = 0; round < 100000 && model.isPreparingCandidates(); ++round) {
    QCoreApplication::processEvents();
    std::this_thread::yield();
  }
  // The clock has not moved, so this text was applied without the usual wait. Case, accents,
  // spaces and the apostrophe are dropped, which makes the typed text and the name "Zoë O'Neil"
  // equal.
  EXPECT_EQ(model.debouncedSearchText(), "zoeoneil");
  EXPECT_EQ(shown(), QStringList{"id_123-45"});

  struct Step {
    const char* typed;
    QStringList shown;
  };
  // "12345" finds "id_123-45" once its punctuation is gone, and "9912345" as a part of the id.
  // Full-width letters fold to plain ones. Text made only of spaces and dashes reduces to nothing
  // and lifts the filter.
  const Step steps[] = {
      {"12345", {"id_123-45", "9912345"}},
      {"ＬＥＮＡ", {"777"}},
      {"  --- ", {"id_123-45", "777", "9912345"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    // The list left by the previous step has to stand through 179 ms and change on the next one.
    const QStringList before = shown();
    model.setSearchText(QString::fromUtf8(step.typed));
    clock_.advance(179ms);
    EXPECT_EQ(shown(), before);
    clock_.advance(1ms);
    EXPECT_EQ(shown(), step.shown);
  }

  // Only the text standing 180 ms after the last keystroke counts.
  model.setSearchText(QStringLiteral("k"));
  clock_.advance(100ms);
  model.setSearchText(QStringLiteral("le"));
  clock_.advance(100ms);
  // At 200 ms the wait begun by "k" would be over, but "le" restarted it at 100 ms, so it ends at
  // 280 ms. Until then the empty text of the last step stays in force.
  EXPECT_EQ(model.debouncedSearchText(), "");
  clock_.advance(80ms);
  EXPECT_EQ(model.debouncedSearchText(), "le");
  EXPECT_EQ(shown(), QStringList{"777"});
}

// Destroys the model just after its preparation has started and a search text has been typed.
// Moving the clock well past 180 ms and pumping events gives late results the chance to arrive;
// the test passes by getting to its end.
TEST_F(SBCCardPickerViewModelTest, APickerThatGoesWhilePreparingLeavesNothingBehind) {
  OwnedCounts owned;
  for (int i = 0; i < 2000; ++i) owned[std::to_string(i)] = 2;
  make({owned, {}, false, {}, {}, std::nullopt}).appear();
  model_->setSearchText(QStringLiteral("1"));
  model_.reset();
  clock_.advance(1s);
  for (int round = 0; round < 1000; ++round) QCoreApplication::processEvents();
  SUCCEED();
}

}  // namespace
}  // namespace ostrel::testing
