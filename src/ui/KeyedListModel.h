#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <utility>
#include <vector>

#include "ui/ShownListLimit.h"

namespace ostrel {

// A list of rows (maps) for a Repeater or ListView that follows a view model's list by key: each
// new `rows` keeps the delegates of rows whose key stays, moves, inserts and removes the others and
// updates changed rows in place, so a poll that changes nothing touches no delegate. Rows past
// `limit` and later rows with a key already seen are dropped. A delegate reads its row as
// `modelData`, as over a plain list.
//   KeyedListModel { id: invites; keyName: "inviteID"; rows: root.lobby.incomingInvites }
class KeyedListModel : public QAbstractListModel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString keyName READ keyName WRITE setKeyName NOTIFY keyNameChanged)
  Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
  Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  static constexpr int kDefaultLimit = kShownListLimit;

  using QAbstractListModel::QAbstractListModel;
  explicit KeyedListModel(QString keyName, QObject* parent = nullptr)
      : QAbstractListModel(parent), keyName_(std::move(keyName)) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  QString keyName() const { return keyName_; }
  void setKeyName(const QString& name);
  int limit() const { return limit_; }
  void setLimit(int limit);
  QVariantList rows() const;
  void setRows(const QVariantList& rows);
  int count() const { return static_cast<int>(rows_.size()); }
  // The row at `row`, empty past the ends: for a view that lays several rows side by side.
  Q_INVOKABLE QVariantMap get(int row) const;

  // QML sets the properties in any order: the rows are keyed once all are set.
  void classBegin() override { initializing_ = true; }
  void componentComplete() override;

Q_SIGNALS:
  void keyNameChanged();
  void limitChanged();
  void rowsChanged();
  void countChanged();

private:
  void apply();

  bool initializing_ = false;
  QString keyName_;
  int limit_ = kDefaultLimit;
  QVariantList source_;
  std::vector<QVariantMap> rows_;
  std::vector<QString> keys_;  // of rows_, one for one
};

}  // namespace ostrel
