/*
 * Checks that KeyedRowsModel turns a new list of rows into the smallest set of insert, remove and
 * change signals instead of a reset. The test fills a model, takes persistent indexes and signal
 * spies, sets the second list, then compares signal counts, key order and where each old index
 * ended up.
 */
#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <vector>

#include "market/KeyedRowsModel.h"

namespace ostrel {
namespace {

QVariantList rowsOf(const std::vector<std::pair<const char*, int>>& rows) {
  QVariantList list;
  for (const auto& [key, value] : rows) {
    list.append(QVariantMap{{"id", QString::fromLatin1(key)}, {"value", value}});
  }
  return list;
}

// The role Qt::UserRole + 1 returns the whole row as a map, from which the key is read.
QString keyAt(const KeyedRowsModel& model, int row) {
  return model.data(model.index(row), Qt::UserRole + 1).toMap().value("id").toString();
}

// A row whose key stays is the same item before and after: a view keeps its delegate and the
// list its place.
TEST(KeyedRowsModel, KeepsEachKeyOneItemAcrossChanges) {
  // The three numbers count signals, not rows. Removing two neighbouring rows is expected to give
  // two signals, so rows go one at a time.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> before;
    std::vector<std::pair<const char*, int>> after;
    int inserted;
    int removed;
    int changed;
  };
  const Case cases[] = {
      {"a value changes", {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 2}}, 0, 0, 1},
      {"nothing changes", {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}}, 0, 0, 0},
      {"a new first row", {{"a", 1}, {"b", 1}}, {{"n", 1}, {"a", 1}, {"b", 1}}, 1, 0, 0},
      {"a row goes", {{"a", 1}, {"b", 1}, {"c", 1}}, {{"a", 1}, {"c", 1}}, 0, 1, 0},
      {"rows swap and change",
       {{"a", 1}, {"b", 1}, {"c", 1}},
       {{"c", 2}, {"b", 1}, {"a", 1}},
       0,
       0,
       1},
      {"a repeated key counts once", {{"a", 1}}, {{"a", 2}, {"a", 3}, {"b", 1}}, 1, 0, 1},
      {"all go", {{"a", 1}, {"b", 1}}, {}, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyedRowsModel model(QStringLiteral("id"));
    model.setRows(rowsOf(c.before));
    // Qt moves or invalidates persistent indexes as the model announces its changes, so they show
    // whether a row kept its identity.
    std::vector<std::pair<QString, QPersistentModelIndex>> kept;
    for (int row = 0; row < model.rowCount(); ++row) {
      kept.emplace_back(keyAt(model, row), QPersistentModelIndex(model.index(row)));
    }
    // The spies are created after the first setRows(), so filling the model is not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &KeyedRowsModel::countChanged);

    model.setRows(rowsOf(c.after));

    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), c.inserted);
    EXPECT_EQ(removed.count(), c.removed);
    EXPECT_EQ(changed.count(), c.changed);
    // Told once per setRows() and only when the number of rows differs: "all go" removes two rows
    // but gives one signal.
    EXPECT_EQ(counts.count(), c.inserted != c.removed ? 1 : 0);
    // A repeated key keeps the place of its first appearance, so a, a, b becomes a, b.
    QStringList keys;
    for (const auto& [key, value] : c.after) {
      if (!keys.contains(key)) keys.append(key);
    }
    ASSERT_EQ(model.rowCount(), keys.size());
    for (int row = 0; row < model.rowCount(); ++row) EXPECT_EQ(keyAt(model, row), keys[row]);
    for (const auto& [key, index] : kept) {
      EXPECT_EQ(index.isValid(), keys.contains(key)) << qPrintable(key);
      if (index.isValid()) {
        // The index must have followed its key: in the swap case, c moves from row 2 to row 0.
        EXPECT_EQ(keyAt(model, index.row()), key);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel
