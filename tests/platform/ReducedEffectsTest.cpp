/*
 * Checks the rule for reducing effects: a stored preference, low power mode or an older iPad is
 * enough by itself. The fixture supplies a settings file in a temporary directory and a power
 * source set by hand, while each test builds a DeviceClass whose identifier comes from a function.
 * That function also lets a test count how often the device is asked.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "platform/PowerState.h"
#include "platform/ReducedEffects.h"
#include "platform/Settings.h"

namespace ostrel {
namespace {

class ReducedEffectsTest : public ::testing::Test {
protected:
  // Must stay above settings_, whose initializer takes its path from it. Members are destroyed in
  // reverse order, so the directory also outlives the settings.
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath(QStringLiteral("settings.ini"))};
  ManualLowPowerMode lowPower_;
};

TEST_F(ReducedEffectsTest, ThePreferenceLowPowerModeAndAnOlderIPadEachReduce) {
  struct Case {
    const char* name;
    std::optional<bool> forceReduceEffects;  // none: the key is absent
    bool lowPowerMode;
    DeviceIdiom idiom;
    const char* identifier;
    bool reduces;
  };
  // On a pad, iPad6,11 and iPad5,3 reduce while iPad8,1 does not. The identifier counts only
  // together with the Pad idiom: iPad6,3 on a phone changes nothing, and neither does an empty one
  // on a pad.
  const Case cases[] = {
      {"preference on a current phone", true, false, DeviceIdiom::Phone, "iPhone15,2", true},
      {"nothing set on a phone", std::nullopt, false, DeviceIdiom::Phone, "iPhone15,2", false},
      {"preference switched off", false, false, DeviceIdiom::Phone, "iPhone15,2", false},
      {"low power mode", std::nullopt, true, DeviceIdiom::Phone, "iPhone15,2", true},
      {"iPad6", std::nullopt, false, DeviceIdiom::Pad, "iPad6,11", true},
      {"iPad5", std::nullopt, false, DeviceIdiom::Pad, "iPad5,3", true},
      {"iPad8", std::nullopt, false, DeviceIdiom::Pad, "iPad8,1", false},
      {"phone with an old pad's identifier", std::nullopt, false, DeviceIdiom::Phone, "iPad6,3",
       false},
      {"pad with no identifier", std::nullopt, false, DeviceIdiom::Pad, "", false},
      {"desktop", std::nullopt, false, DeviceIdiom::Unspecified, "x86_64", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString key(ReducedEffectsKey::forceReduceEffects);
    if (c.forceReduceEffects) {
      settings_.setValue(key, *c.forceReduceEffects);
    } else {
      // The rows share one Settings object, so a value stored by an earlier row has to go. An
      // absent key and a stored false are separate rows, though on a phone in normal power both
      // give false.
      settings_.remove(key);
    }
    lowPower_.setEnabled(c.lowPowerMode);
    const QString identifier = QString::fromLatin1(c.identifier);
    const DeviceClass device{c.idiom, [identifier] { return identifier; }};
    EXPECT_EQ(shouldReduceEffects(settings_, lowPower_, device), c.reduces);
  }
}

TEST_F(ReducedEffectsTest, EveryCallLooksAgain) {
  const DeviceClass phone{DeviceIdiom::Phone, [] { return QStringLiteral("iPhone15,2"); }};
  lowPower_.setEnabled(true);
  EXPECT_TRUE(shouldReduceEffects(settings_, lowPower_, phone));
  lowPower_.setEnabled(false);
  EXPECT_FALSE(shouldReduceEffects(settings_, lowPower_, phone));
  // Low power mode is off again by now, so the preference alone has to turn the answer to true.
  settings_.setValue(QString(ReducedEffectsKey::forceReduceEffects), true);
  EXPECT_TRUE(shouldReduceEffects(settings_, lowPower_, phone));
}

TEST_F(ReducedEffectsTest, ThePreferenceIsAnsweredWithoutAskingTheDevice) {
  settings_.setValue(QString(ReducedEffectsKey::forceReduceEffects), true);
  int reads = 0;
  const DeviceClass pad{DeviceIdiom::Pad, [&reads] {
                          ++reads;
                          return QStringLiteral("iPad7,5");
                        }};
  EXPECT_TRUE(shouldReduceEffects(settings_, lowPower_, pad));
  // Zero calls show that a preference of true settles the answer before the identifier is read.
  EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace ostrel
