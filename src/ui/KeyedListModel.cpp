/*
 * Keeps the shown rows in step with a source list by turning each new list into the fewest kinds
 * of change a view needs: removals, insertions, moves and updates. Setters store their value and
 * call apply, which does all the work and sends the signals. The full source is kept, so a raised
 * limit or another key name can bring back rows dropped before.
 */
#include "ui/KeyedListModel.h"

#include <QSet>
#include <algorithm>

namespace ostrel {

namespace {

constexpr int kRowRole = Qt::UserRole;

// Keys hash by their text: the ids of rows are strings or numbers.
QString keyText(const QVariant& key) {
  return key.toString();
}

}  // namespace

int KeyedListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count() || role != kRowRole) return {};
  return rows_[static_cast<std::size_t>(index.row())];
}

QVariantMap KeyedListModel::get(int row) const {
  if (row < 0 || row >= count()) return {};
  return rows_[static_cast<std::size_t>(row)];
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
  return {{kRowRole, QByteArrayLiteral("modelData")}};
}

void KeyedListModel::setKeyName(const QString& name) {
  if (name == keyName_) return;
  keyName_ = name;
  Q_EMIT keyNameChanged();
  apply();
}

void KeyedListModel::setLimit(int limit) {
  limit = std::max(0, limit);
  if (limit == limit_) return;
  limit_ = limit;
  Q_EMIT limitChanged();
  apply();
}

QVariantList KeyedListModel::rows() const {
  QVariantList out;
  out.reserve(count());
  for (const QVariantMap& row : rows_) out.append(row);
  return out;
}

void KeyedListModel::setRows(const QVariantList& rows) {
  source_ = rows;
  apply();
}

// Until this call, apply returns at once for a model made in QML; one made in C++ without
// classBegin applies each setter directly.
void KeyedListModel::componentComplete() {
  initializing_ = false;
  apply();
}

void KeyedListModel::apply() {
  if (initializing_) return;
  // The rows to show: the first `limit_` distinct keys.
  std::vector<QVariantMap> wanted;
  std::vector<QString> wantedKeys;
  QSet<QString> seen;
  for (const QVariant& value : source_) {
    // Checked per kept row, so duplicates use up none of the limit: keys a, a, b with a limit of 2
    // show a and b.
    if (static_cast<int>(wanted.size()) >= limit_) break;
    QVariantMap row = value.toMap();
    // Rows without the key all read as empty text, so only the first of them is kept.
    QString key = keyText(row.value(keyName_));
    if (seen.contains(key)) continue;
    seen.insert(key);
    wanted.push_back(std::move(row));
    wantedKeys.push_back(std::move(key));
  }
  const int countBefore = count();
  bool changed = false;

  // Rows whose key is gone, in runs from the end.
  for (int end = count(); end > 0;) {
    if (seen.contains(keys_[static_cast<std::size_t>(end - 1)])) {
      --end;
      continue;
    }
    int first = end - 1;
    while (first > 0 && !seen.contains(keys_[static_cast<std::size_t>(first - 1)])) --first;
    beginRemoveRows({}, first, end - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + end);
    keys_.erase(keys_.begin() + first, keys_.begin() + end);
    endRemoveRows();
    changed = true;
    end = first;
  }

  // Then each wanted row in order: in place, moved up from further down, or new.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    const int row = static_cast<int>(i);
    // Rows before `at` already match the wanted order, so the search starts there and a move can
    // only go upwards, as beginMoveRows needs for this target row.
    const auto found = std::find(keys_.begin() + at, keys_.end(), wantedKeys[i]);
    if (found == keys_.end()) {
      beginInsertRows({}, row, row);
      rows_.insert(rows_.begin() + at, std::move(wanted[i]));
      keys_.insert(keys_.begin() + at, std::move(wantedKeys[i]));
      endInsertRows();
      changed = true;
      continue;
    }
    const auto from = found - keys_.begin();
    if (from != at) {
      beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, row);
      // Takes the row at `from` to `at` and shifts those between down by one; keys_ must follow in
      // step.
      std::rotate(rows_.begin() + at, rows_.begin() + from, rows_.begin() + from + 1);
      std::rotate(keys_.begin() + at, keys_.begin() + from, keys_.begin() + from + 1);
      endMoveRows();
      changed = true;
    }
    if (rows_[i] != wanted[i]) {
      rows_[i] = std::move(wanted[i]);
      Q_EMIT dataChanged(index(row), index(row), {kRowRole});
      changed = true;
    }
  }
  // Sent once the rows are final, so handlers see no half-updated list.
  if (count() != countBefore) Q_EMIT countChanged();
  if (changed) Q_EMIT rowsChanged();
}

}  // namespace ostrel
