/*
 * Checks the badge picker and the message editor of the trading profile, together with the text
 * rules they share. Both models read and write through a binding onto StoredText, so a test sets
 * the stored value first, acts on the model and then looks at the stored value and at the
 * callbacks. The badge picker writes each choice at once and closes. The editor cleans the text on
 * every change but hands it over for saving only on Done.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>
#include <vector>

#include "trading/common/ReactionLines.h"
#include "trading/profile/TradingBadgePickerViewModel.h"
#include "trading/profile/TradingMessageEditorViewModel.h"
#include "trading/profile/TradingProfileEditors.h"

namespace ostrel {
namespace {

const QString kRemoved = QStringLiteral("Message removed. Profanity is not allowed in trading.");
// One visible flag made of two code points, which take four units in a QString. It shows whether a
// limit counts characters or units.
const QString kFlagGB = QStringLiteral("\U0001F1EC\U0001F1E7");

// A stored value behind a binding, as the hub's setting is.
struct StoredText {
  QString value;
  // The binding holds a pointer to this object, so the object must stay where it is and outlive
  // every model that was given the binding.
  TextBinding binding() {
    return {[this] { return value; }, [this](QString text) { value = std::move(text); }};
  }
};

// Pins the size and the ends of the list, since other tests pick flags by their index. Each entry
// must count as one character so that it fits the badge limit.
TEST(TradingBadgeFlagsTest, TheGridHoldsThirtyFiveSingleCharacterFlagsInOrder) {
  const QStringList& flags = commonBadgeFlags();
  ASSERT_EQ(flags.size(), 35);
  for (const QString& flag : flags) EXPECT_EQ(characterCount(flag), 1) << flag.toStdString();
  EXPECT_EQ(flags[0], QStringLiteral("\U0001F3F4"));
  // Four code points joined into one visible flag, the hardest entry for the character count
  // above.
  EXPECT_EQ(flags[2], QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308"));
  EXPECT_EQ(flags[3], kFlagGB);
  EXPECT_EQ(flags[34], QStringLiteral("\U0001F1F3\U0001F1FF"));  // NZ
}

TEST(TradingBadgeFlagsTest, ACustomBadgeIsTheTrimmedTextCutToFourCharacters) {
  struct Case {
    QString typed;
    QString badge;
  };
  // The limit counts visible characters: five flags are cut to four whole ones, although those
  // four take 16 units. Text of white space alone gives an empty badge.
  const Case cases[] = {
      {"  " + kFlagGB + " ", kFlagGB},
      {"ABCDEFG", "ABCD"},
      {kFlagGB.repeated(5), kFlagGB.repeated(4)},
      {" \n ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(customBadgeFromText(c.typed), c.badge) << c.typed.toStdString();
}

class TradingBadgePickerTest : public ::testing::Test {
protected:
  // Every picker shares stored_ and the counter of the fixture, so the dismissals of a test add
  // up.
  std::unique_ptr<TradingBadgePickerViewModel> makePicker() {
    return std::make_unique<TradingBadgePickerViewModel>(stored_.binding(),
                                                         [this] { ++dismissed_; });
  }
  StoredText stored_;
  int dismissed_ = 0;
};

TEST_F(TradingBadgePickerTest, WithoutABadgeItReadsNoneAndCannotClear) {
  auto picker = makePicker();
  picker->appear();
  EXPECT_EQ(picker->property("currentBadgeText").toString(), "None");
  EXPECT_FALSE(picker->property("canClearBadge").toBool());
  EXPECT_FALSE(picker->property("canSaveCustomBadge").toBool());
}

// Runs through a picked flag, a refused blank text, a saved custom text and a clear. The stored
// value changes with each accepted choice, without a separate save.
TEST_F(TradingBadgePickerTest, OpeningFillsTheCustomFieldAndEachChoiceWritesAtOnceAndCloses) {
  stored_.value = kFlagGB;
  auto picker = makePicker();
  picker->appear();
  EXPECT_EQ(picker->custom(), kFlagGB);
  QSignalSpy badge(picker.get(), &TradingBadgePickerViewModel::badgeEmojiChanged);

  picker->pickFlag(commonBadgeFlags()[5]);
  EXPECT_EQ(stored_.value, commonBadgeFlags()[5]);
  EXPECT_EQ(dismissed_, 1);

  picker->setProperty("custom", "  ");
  EXPECT_FALSE(picker->property("canSaveCustomBadge").toBool());
  // saveCustomBadge() is called although the property says it cannot save, so the refusal has to
  // come from the method itself and not just from a disabled button.
  picker->saveCustomBadge();
  EXPECT_EQ(dismissed_, 1) << "a blank custom badge keeps the sheet open";
  picker->setProperty("custom", " ABCDEFG ");
  picker->saveCustomBadge();
  EXPECT_EQ(stored_.value, "ABCD");
  EXPECT_EQ(dismissed_, 2);

  picker->clearBadge();
  EXPECT_EQ(stored_.value, "");
  EXPECT_EQ(picker->property("currentBadgeText").toString(), "None");
  // The flag, the custom badge and the clear make three changes, and the blank save adds none.
  EXPECT_EQ(badge.count(), 3);
  picker->close();
  // The flag, the custom badge, the clear and this close each dismissed the sheet once.
  EXPECT_EQ(dismissed_, 4);
  EXPECT_EQ(stored_.value, "") << "Close changes nothing";
}

class TradingMessageEditorTest : public ::testing::Test {
protected:
  // The limit of 40 characters is set here, and the cases and counter texts below depend on it.
  std::unique_ptr<TradingMessageEditorViewModel> makeEditor() {
    TradingMessageEditorViewModel::Callbacks callbacks;
    callbacks.onSave = [this](QString text) { saved_.push_back(text); };
    callbacks.onBlocked = [this](QString text) { blocked_.push_back(text); };
    callbacks.onDismiss = [this] { ++dismissed_; };
    return std::make_unique<TradingMessageEditorViewModel>(stored_.binding(), std::move(callbacks),
                                                           40);
  }
  StoredText stored_;
  std::vector<QString> saved_;
  std::vector<QString> blocked_;
  int dismissed_ = 0;
};

// Cleaning while the user types must not trim: without the trailing space of "Looking for " the
// next word could never be started. A dropped reaction line takes its line break along, so "Hello"
// ends without an empty line. The prefix must be in lower case, and a negative number such as -5
// is accepted.
TEST_F(TradingMessageEditorTest, LiveCleaningKeepsOuterWhiteSpaceDropsReactionLinesAndCuts) {
  struct Case {
    const char* what;
    QString typed;
    QString kept;
  };
  const Case cases[] = {
      {"a space before the next word", "Looking for ", "Looking for "},
      {"two words", "Looking for icons", "Looking for icons"},
      {"a leading space", " hi", " hi"},
      {"a reaction line", "Hello\n:emoji:1700000000000:\U0001F44D", "Hello"},
      {"a reaction line in the middle", "a\n:emoji:-5: x \nb", "a\nb"},
      {"not a reaction line", "a\n:EMOJI:1:x", "a\n:EMOJI:1:x"},
      {"50 characters", QString(50, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
      {"40 flags", kFlagGB.repeated(40), kFlagGB.repeated(40)},
      {"41 flags", kFlagGB.repeated(41), kFlagGB.repeated(40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stored value is emptied and a new editor is made for each case, so every case starts
    // from an empty message and expects exactly one signal.
    stored_.value.clear();
    auto editor = makeEditor();
    QSignalSpy changed(editor.get(), &TradingMessageEditorViewModel::messageChanged);
    editor->setProperty("message", c.typed);
    EXPECT_EQ(stored_.value, c.kept);
    EXPECT_EQ(editor->property("message").toString(), c.kept);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(blocked_.empty());
  }
}

// The stored text is 40 characters before and after, so by value nothing changes. The signal must
// come all the same, because the text field still shows the 41st character until it is told to
// read the message again.
TEST_F(TradingMessageEditorTest, ACutTextStillTellsTheEditorToShowTheKeptText) {
  stored_.value = QString(40, QLatin1Char('x'));
  auto editor = makeEditor();
  QSignalSpy changed(editor.get(), &TradingMessageEditorViewModel::messageChanged);
  editor->edit(QString(41, QLatin1Char('x')));
  EXPECT_EQ(stored_.value, QString(40, QLatin1Char('x')));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(editor->property("counterText").toString(), "40/40");
}

// The stored text has 45 letters, more than the live limit of 40, and Done keeps all of them. It
// removes only the reaction line and the white space around the text.
TEST_F(TradingMessageEditorTest, DoneTrimsAndHandsOverTheCleanedTextWithoutCutting) {
  stored_.value = "  " + QString(45, QLatin1Char('y')) + " \n:emoji:3:\U0001F525";
  auto editor = makeEditor();
  const QString opened = stored_.value;
  EXPECT_EQ(editor->message(), opened) << "nothing is cleaned on opening";
  editor->save();
  ASSERT_EQ(saved_.size(), 1u);
  EXPECT_EQ(saved_[0], QString(45, QLatin1Char('y')));
  EXPECT_EQ(stored_.value, saved_[0]);
  EXPECT_EQ(dismissed_, 1);
}

// The whole message is emptied, not just the one word, and the reason is reported while typing. A
// later Done then saves an empty text.
TEST_F(TradingMessageEditorTest, TypingAProfaneWordEmptiesTheMessageAndReportsItOnce) {
  auto editor = makeEditor();
  editor->setProperty("message", "you are a fuck");
  EXPECT_EQ(stored_.value, "");
  EXPECT_EQ(blocked_, std::vector<QString>{kRemoved});
  EXPECT_TRUE(saved_.empty()) << "nothing is saved until Done";
  editor->save();
  EXPECT_EQ(saved_, std::vector<QString>{""});
}

// Opening does not clean the stored text, so Done has to check it again. The sheet closes even
// though the message was removed.
TEST_F(TradingMessageEditorTest, DoneOnAStoredProfaneMessageEmptiesItReportsItSavesEmptyAndCloses) {
  stored_.value = "fuck";
  auto editor = makeEditor();
  editor->save();
  EXPECT_EQ(stored_.value, "");
  EXPECT_EQ(blocked_, std::vector<QString>{kRemoved});
  EXPECT_EQ(saved_, std::vector<QString>{""});
  EXPECT_EQ(dismissed_, 1);
}

// Clear writes to the stored value at once but saves nothing. Only Done hands the empty text to
// onSave.
TEST_F(TradingMessageEditorTest, ClearEmptiesTheMessageAndTheCounterReadsZero) {
  stored_.value = "hello";
  auto editor = makeEditor();
  EXPECT_EQ(editor->property("counterText").toString(), "5/40");
  editor->clear();
  EXPECT_EQ(stored_.value, "");
  EXPECT_EQ(editor->property("counterText").toString(), "0/40");
  EXPECT_TRUE(saved_.empty());
  editor->save();
  EXPECT_EQ(saved_, std::vector<QString>{""});
}

TEST(TradingReactionLinesTest, LiveRemovalKeepsTheOuterWhiteSpaceAndTheCarriageReturnPairs) {
  struct Case {
    QString text;
    QString kept;
  };
  // Removing the first of the lines in ":emoji:1:x\n\nb " leaves an empty line and "b ", hence
  // "\nb ". A line that follows a carriage return pair is not split off, so that text stays whole.
  // The twenty-digit number is too large for a 64-bit integer, and its line is kept as ordinary
  // text.
  const Case cases[] = {
      {" a \n", " a \n"},
      {"a\r\n:emoji:1:x", "a\r\n:emoji:1:x"},
      {":emoji:1:x\n\nb ", "\nb "},
      {":emoji:99999999999999999999:x", ":emoji:99999999999999999999:x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withoutReactionLines(c.text), c.kept) << c.text.toStdString();
}

}  // namespace
}  // namespace ostrel
