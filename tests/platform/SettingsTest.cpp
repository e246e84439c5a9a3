/*
 * Checks that stored values keep their types when the path is opened again, that a missing key
 * differs from a stored default, and that a damaged file reads as empty yet can be written. Each
 * test has a temporary directory of its own, and a second Settings object on the same path shows
 * what was kept. The damaged files are assembled as raw QDataStream bytes, so that they can state
 * counts and lengths which a normal write would not produce.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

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
  // A null QString is still a value: it has to come back as an empty text that is present, not as
  // nullopt.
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
    // This is 1,099,511,627,776, which needs more than 32 bits, so narrowing to int on the way
    // would show.
    settings.setValue("int", qint64(1) << 40);
    settings.setValue("double", 2.5);
    settings.setValue("text", QStringLiteral("production"));
    // Starts with a zero byte, so the length is stated; read as a C string it would be empty.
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
  // Text that does not fit the asked type gives nullopt and not false or 0, which a caller could
  // not tell from a stored value.
  EXPECT_EQ(settings.boolValue("text"), std::nullopt);
  EXPECT_EQ(settings.integerValue("text"), std::nullopt);
  EXPECT_EQ(settings.dataValue("text"), std::nullopt);
  EXPECT_EQ(settings.dictionaryValue("text"), std::nullopt);
  // A number no integer can hold is not read as one.
  for (const double number : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    // Converting any of these doubles to an integer has no defined result in C++, so the reader
    // has to test the range, and NaN, before it converts.
    settings.setValue("number", number);
    EXPECT_EQ(settings.integerValue("number"), std::nullopt) << number;
    // The same value goes in as text, for example 1e+300, so the refusal must also cover numbers
    // that are parsed from a string.
    settings.setValue("number", QString::number(number));
    EXPECT_EQ(settings.integerValue("number"), std::nullopt) << number << " as text";
  }
}

TEST_F(SettingsTest, RemoveAndChangeSignal) {
  Settings settings(path());
  QSignalSpy spy(&settings, &Settings::valueChanged);
  settings.setValue("key", 1);
  settings.remove("key");
  settings.remove("key");  // absent: no change
  EXPECT_FALSE(settings.contains("key"));
  // Three calls give two signals, one for the write and one for the first removal, each carrying
  // the key.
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
    // There is no sync() here, so the value has to be passed on to the next Settings on this path
    // when this object is destroyed.
    settings.setValue("after", 7);
  }
  Settings settings(path());
  EXPECT_EQ(settings.integerValue("after"), 7);
}

// The file as QDataStream writes it: the magic, then the map of keys to values.
QByteArray settingsFile(quint32 count, const QByteArray& entries) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // QDataStream writes integers in big-endian order by default. The count is only what the caller
  // claims and need not match the entries that follow, which is what the damaged files rely on.
  stream << quint32(0x4f53544c) << count;
  return bytes + entries;
}

QByteArray keyA() {
  return QByteArray("\x00\x00\x00\x02\x00a", 6);
}

TEST_F(SettingsTest, FilesThatWouldExhaustTheReaderReadAsEmpty) {
  QByteArray deep;
  // Nine bytes repeated 100,000 times make 900,000 bytes of nesting. A reader that called itself
  // once for each level could run out of stack long before the end of the data.
  for (int i = 0; i < 100000; ++i) deep += QByteArray("\x00\x00\x00\x09\x00\x00\x00\x00\x01", 9);
  // Some rows state far more than they hold: "map count" claims 2,147,483,647 entries, but a
  // single key follows. A reader that reserved memory by the stated count could exhaust it before
  // noticing that the data ends.
  const struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      // A list that states 1.5 billion texts in a few bytes.
      {"list count",
       settingsFile(1, keyA() + QByteArray("\x00\x00\x00\x0b\x00\x5d\x5d\x5d\x5d", 9))},
      {"map count", settingsFile(0x7fffffff, keyA())},
      {"nesting", settingsFile(1, keyA() + deep)},
      // A picture, which only a GUI application can make.
      {"other type",
       settingsFile(1, keyA() + QByteArray("\x00\x00\x10\x01\x00\x00\x00\x00\x00", 9))},
      {"odd text length",
       settingsFile(1, keyA() + QByteArray("\x00\x00\x00\x0a\x00\x00\x00\x00\x03xyz", 12))},
  };
  for (const Case& c : cases) {
    // A path of its own: the settings layer keeps what it read of a path for the process.
    const QString file = dir_.path() + "/" + QString::fromLatin1(c.name);
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.bytes);
    }
    Settings settings(file);
    EXPECT_FALSE(settings.contains("a")) << c.name;
    settings.setValue("after", 7);
    // The first object is still alive when the next line opens the same file, so the value is
    // passed on by this call and not by a destructor. It also shows that a file read as empty does
    // not block later writes.
    settings.sync();
    EXPECT_EQ(Settings(file).integerValue("after"), 7) << c.name;
  }
}

}  // namespace
}  // namespace ostrel
