/*
 * Serves stored event maps to a Qt view by turning a role number into a map key. `roleNames` and
 * `data` read the same name table, so a role always means the same key in both. Row changes sit
 * between the model's begin and end calls, then countChanged is emitted.
 */
#include "h2h/MatchEventListModel.h"

#include <array>

namespace ostrel {

namespace {

// The position sets the role: "minuteText" at 2 is Qt::UserRole + 2. A name that differs from the
// key in the row map makes `data` return an invalid value.
constexpr std::array kRoleNames = {
    "id",         "minute",      "minuteText",    "kind",           "title",
    "symbolName", "isHomeTeam",  "teamName",      "playerName",     "assistPlayerName",
    "commentary", "accentColor", "isHighlighted", "markerDiameter", "fraction",
};

}  // namespace

int MatchEventListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant MatchEventListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const int key = role - Qt::UserRole;
  if (key < 0 || key >= static_cast<int>(kRoleNames.size())) return {};
  return row(index.row()).value(QString::fromLatin1(kRoleNames[static_cast<std::size_t>(key)]));
}

QHash<int, QByteArray> MatchEventListModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (std::size_t i = 0; i < kRoleNames.size(); ++i) {
    names.insert(Qt::UserRole + static_cast<int>(i), kRoleNames[i]);
  }
  return names;
}

QString MatchEventListModel::lastId() const {
  return rows_.empty() ? QString() : rows_.back().value(QStringLiteral("id")).toString();
}

void MatchEventListModel::append(QVariantMap row) {
  beginInsertRows({}, count(), count());
  rows_.push_back(std::move(row));
  endInsertRows();
  Q_EMIT countChanged();
}

void MatchEventListModel::clear() {
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
  Q_EMIT countChanged();
}

}  // namespace ostrel
