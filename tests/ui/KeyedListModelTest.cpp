/*
 * Gives the model one list of rows, then another, and counts the signals it emits on the way. Rows
 * are written as short strings, which rowsOf() turns into the maps the model takes and shown()
 * turns back for comparison. The point of the table is the number of changes, since a right final
 * list could also be reached by rebuilding everything. A second test covers the row limit and
 * access outside the rows.
 */
#include "ui/KeyedListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

namespace ostrel::testing {
namespace {

// Rows "a", "b=2" (key a; key b with value 2).
QVariantList rowsOf(const QStringList& specs) {
  QVariantList rows;
  for (const QString& spec : specs) {
    // A spec without "=" has one part only, so its value falls back to "0", which shown() leaves
    // out again.
    const QStringList parts = spec.split(u'=');
    rows.append(QVariantMap{{QStringLiteral("id"), parts[0]},
                            {QStringLiteral("value"), parts.value(1, QStringLiteral("0"))}});
  }
  return rows;
}

QStringList shown(const KeyedListModel& model) {
  QStringList out;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QVariantMap map = model.data(model.index(row), Qt::UserRole).toMap();
    const QString value = map.value(QStringLiteral("value")).toString();
    out << map.value(QStringLiteral("id")).toString() + (value == u"0" ? QString() : u'=' + value);
  }
  return out;
}

TEST(KeyedListModelTest, FollowsTheListByKeyTouchingOnlyWhatChanged) {
  struct Case {
    const char* what;
    QStringList before, after, expected;
    // Counts of signals, not of rows: a run removed together counts once.
    int inserted, removed, moved, updated;
  };
  // Moving "c" to the top is a single move, not two. In the duplicate row the dropped "a=9" must
  // not update the value of the first "a" either.
  const Case cases[] = {
      {"the same rows again", {"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}, 0, 0, 0, 0},
      {"one new at the top", {"a", "b"}, {"n", "a", "b"}, {"n", "a", "b"}, 1, 0, 0, 0},
      {"one gone from the middle", {"a", "b", "c"}, {"a", "c"}, {"a", "c"}, 0, 1, 0, 0},
      {"a run gone and one kept", {"a", "b", "c", "d"}, {"d"}, {"d"}, 0, 1, 0, 0},
      {"one changed in place", {"a", "b"}, {"a", "b=2"}, {"a", "b=2"}, 0, 0, 0, 1},
      {"reordered", {"a", "b", "c"}, {"c", "a", "b"}, {"c", "a", "b"}, 0, 0, 1, 0},
      {"a later duplicate is dropped", {}, {"a", "b", "a=9"}, {"a", "b"}, 2, 0, 0, 0},
      {"all gone", {"a", "b"}, {}, {}, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyedListModel model;
    // Checks the model's consistency whenever it signals a change, and aborts the run on a
    // violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setKeyName(QStringLiteral("id"));
    // Done before the spies exist, so that they see only the second setRows().
    model.setRows(rowsOf(c.before));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy updated(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy rowsChanged(&model, &KeyedListModel::rowsChanged);
    QSignalSpy countChanged(&model, &KeyedListModel::countChanged);
    model.setRows(rowsOf(c.after));
    EXPECT_EQ(shown(model), c.expected);
    EXPECT_EQ(inserted.count(), c.inserted);
    EXPECT_EQ(removed.count(), c.removed);
    EXPECT_EQ(moved.count(), c.moved);
    EXPECT_EQ(updated.count(), c.updated);
    EXPECT_EQ(reset.count(), 0) << "never rebuilt whole";
    // However many steps a new list takes, rowsChanged comes once, and not at all if nothing
    // differs.
    const bool anything = c.inserted + c.removed + c.moved + c.updated > 0;
    EXPECT_EQ(rowsChanged.count(), anything ? 1 : 0);
    // Compares with the expected rows and not with the given ones, which may hold a duplicate that
    // never becomes a row.
    EXPECT_EQ(countChanged.count(), c.before.size() == c.expected.size() ? 0 : 1);
    EXPECT_EQ(model.property("count").toInt(), c.expected.size());
  }
}

TEST(KeyedListModelTest, KeepsTheFirstRowsUpToItsLimit) {
  KeyedListModel model;
  model.setKeyName(QStringLiteral("id"));
  QStringList many;
  // Must be more than kDefaultLimit, or the limit would not be reached.
  for (int i = 0; i < 5000; ++i) many << QString::number(i);
  model.setRows(rowsOf(many));
  EXPECT_EQ(model.count(), KeyedListModel::kDefaultLimit);
  EXPECT_EQ(shown(model).constLast(), QString::number(KeyedListModel::kDefaultLimit - 1));
  // Takes effect on the rows already held, without another setRows().
  model.setLimit(3);
  EXPECT_EQ(shown(model), (QStringList{"0", "1", "2"}));
  EXPECT_EQ(model.get(2).value(QStringLiteral("id")), "2");
  EXPECT_TRUE(model.get(3).isEmpty()) << "past the end";
  EXPECT_TRUE(model.get(-1).isEmpty());
  // A negative limit acts as 0.
  model.setLimit(-4);
  EXPECT_EQ(model.count(), 0);
}

}  // namespace
}  // namespace ostrel::testing
