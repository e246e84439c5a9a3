#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>

namespace ostrel {

// A list model of map rows in which each row stays one item, keyed by the row's `key` entry:
// setRows updates the rows whose key stays in place and inserts, moves and removes only the
// others, so that a view keeps its delegates and where the player scrolled to. Delegates read a
// row as `modelData`. Rows whose key repeats an earlier one are left out. Main thread only.
class KeyedRowsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
  explicit KeyedRowsModel(QString key, QObject* parent = nullptr);

  void setRows(const QVariantList& rows);
  const QVariantList& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
  void countChanged();

private:
  QString keyOf(const QVariant& row) const;

  QString key_;
  QVariantList rows_;
};

}  // namespace ostrel
