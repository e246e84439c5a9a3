/*
 * Turns a new list of rows into removals, insertions, moves and in-place updates, so a view can
 * keep its items for rows whose key remains. Rows are matched by the text under `key_`.
 */
#include "market/KeyedRowsModel.h"

#include <QSet>

namespace ostrel {

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
}  // namespace

KeyedRowsModel::KeyedRowsModel(QString key, QObject* parent)
    : QAbstractListModel(parent), key_(std::move(key)) {}

QString KeyedRowsModel::keyOf(const QVariant& row) const {
  return row.toMap().value(key_).toString();
}

void KeyedRowsModel::setRows(const QVariantList& rows) {
  QVariantList wanted;
  QSet<QString> keys;
  for (const QVariant& row : rows) {
    // The first row with a key wins. Rows without the key share an empty text, so only one of them
    // stays.
    if (!keys.contains(keyOf(row))) {
      keys.insert(keyOf(row));
      wanted.append(row);
    }
  }
  const int countBefore = static_cast<int>(rows_.size());
  // Going backwards keeps a removal from shifting rows still to be checked.
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
    if (keys.contains(keyOf(rows_[i]))) continue;
    beginRemoveRows({}, i, i);
    rows_.removeAt(i);
    endRemoveRows();
  }
  // Rows before `i` are already in place, so the search starts at `i` and moves only go towards
  // the front. From A, B, C to C, A: B was removed above, C moves from 1 to 0, and A stays.
  for (int i = 0; i < wanted.size(); ++i) {
    const QString key = keyOf(wanted[i]);
    int at = i;
    while (at < rows_.size() && keyOf(rows_[at]) != key) ++at;
    if (at == rows_.size()) {
      beginInsertRows({}, i, i);
      rows_.insert(i, wanted[i]);
      endInsertRows();
      continue;
    }
    if (at != i) {
      beginMoveRows({}, at, at, {}, i);
      rows_.move(at, i);
      endMoveRows();
    }
    if (rows_[i] != wanted[i]) {
      rows_[i] = wanted[i];
      Q_EMIT dataChanged(index(i), index(i), {kRowRole});
    }
  }
  if (rows_.size() != countBefore) Q_EMIT countChanged();
}

int KeyedRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant KeyedRowsModel::data(const QModelIndex& index, int role) const {
  if (role != kRowRole || !index.isValid() || index.row() >= rows_.size()) return {};
  return rows_[index.row()];
}

QHash<int, QByteArray> KeyedRowsModel::roleNames() const {
  return {{kRowRole, "modelData"}};
}

}  // namespace ostrel
