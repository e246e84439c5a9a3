#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/Settings.h"

namespace ostrel {
namespace {

class SettingsTest : public ::testing::Test {
protected:
  QString path() const { return dir_.path() + "/settings"; }
  QTemporaryDir dir_;
};

TEST_F(SettingsTest, AbsentIsDistinctFromDefaultValues) {
  Settings settings(path());
  EXPECT_FALSE(settings.contains("flag"));
  EXPECT_EQ(settings.boolValue("flag"), std::nullopt);
  EXPECT_EQ(settings.integerValue("count"), std::nullopt);
  EXPECT_EQ(settings.stringValue("name"), std::nullopt);
  EXPECT_FALSE(settings.object("flag").isValid());

  settings.setValue("flag", false);
  settings.setValue("count", 0);
  settings.setValue("name", QString());
  EXPECT_TRUE(settings.contains("flag"));
  EXPECT_EQ(settings.boolValue("flag"), false);
  EXPECT_EQ(settings.integerValue("count"), 0);
  EXPECT_EQ(settings.stringValue("name"), QString());
}

TEST_F(SettingsTest, EveryTypeSurvivesAReopenWithItsType) {
  const QVariantMap dictionary{{"a", 1}, {"b", QStringList{"x"}}, {"c", QVariantMap{{"d", true}}}};
  {
    Settings settings(path());
    settings.setValue("bool", true);
    settings.setValue("int", qint64(1) << 40);
    settings.setValue("double", 2.5);
    settings.setValue("text", QStringLiteral("production"));
    settings.setValue("bytes", QByteArray("\x00\x01\xff", 3));
    settings.setValue("list", QStringList{"one"});
    settings.setValue("empty_list", QStringList{});
    settings.setValue("dictionary", dictionary);
    settings.setValue("sbc_squad_draft_v1::set::squad", QStringLiteral("draft"));
  }
  Settings settings(path());
  EXPECT_EQ(settings.boolValue("bool"), true);
  EXPECT_EQ(settings.integerValue("int"), qint64(1) << 40);
  EXPECT_EQ(settings.doubleValue("double"), 2.5);
  EXPECT_EQ(settings.stringValue("text"), QStringLiteral("production"));
  EXPECT_EQ(settings.dataValue("bytes"), QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(settings.stringListValue("list"), QStringList{"one"});
  EXPECT_EQ(settings.stringListValue("empty_list"), QStringList{});
  EXPECT_EQ(settings.dictionaryValue("dictionary"), dictionary);
  EXPECT_EQ(settings.stringValue("sbc_squad_draft_v1::set::squad"), QStringLiteral("draft"));
}

TEST_F(SettingsTest, ReadersOfAnotherTypeGiveNoValue) {
  Settings settings(path());
  settings.setValue("text", QStringLiteral("hello"));
  EXPECT_EQ(settings.boolValue("text"), std::nullopt);
  EXPECT_EQ(settings.integerValue("text"), std::nullopt);
  EXPECT_EQ(settings.dataValue("text"), std::nullopt);
  EXPECT_EQ(settings.dictionaryValue("text"), std::nullopt);
}

TEST_F(SettingsTest, RemoveAndChangeSignal) {
  Settings settings(path());
  QSignalSpy spy(&settings, &Settings::valueChanged);
  settings.setValue("key", 1);
  settings.remove("key");
  settings.remove("key");  // absent: no change
  EXPECT_FALSE(settings.contains("key"));
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).toString(), "key");
  EXPECT_EQ(spy.at(1).at(0).toString(), "key");
}

TEST_F(SettingsTest, CorruptFileReadsAsEmptyAndCanBeWrittenAgain) {
  {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a settings file at all");
  }
  {
    Settings settings(path());
    EXPECT_FALSE(settings.contains("anything"));
    settings.setValue("after", 7);
  }
  Settings settings(path());
  EXPECT_EQ(settings.integerValue("after"), 7);
}

}  // namespace
}  // namespace ostrel
