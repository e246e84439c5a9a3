#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QVariantMap>
#include <vector>

namespace ostrel {

// The fired events of a replay as a list the events feed can animate: rows are only appended
// (each one an insertion) or all cleared. Roles are the keys of `matchEventRow`.
class MatchEventListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The match screen's model fills its event list")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(rows_.size()); }
  const QVariantMap& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  // The id of the newest row, "" when empty: the feed scrolls to it.
  Q_INVOKABLE QString lastId() const;

  void append(QVariantMap row);
  void clear();

Q_SIGNALS:
  void countChanged();

private:
  std::vector<QVariantMap> rows_;
};

}  // namespace ostrel
