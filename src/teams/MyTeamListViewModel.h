#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "platform/DeviceModel.h"
#include "teams/MyTeam.h"
#include "teams/MyTeamBuilderViewModel.h"
#include "teams/TeamsServices.h"

namespace ostrel {

class MyTeamStore;

// The "My Teams" screen: the saved squads of the store as rows, the new-team sheet's state, and
// the builder of the squad that is open (null when none).
//
// `teams` rows: {id, name, formation, subtitle, filledCount}, in store order.
class MyTeamListViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the team list's model")

  Q_PROPERTY(QVariantList teams READ teamRows NOTIFY teamsChanged)
  Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY teamsChanged)
  Q_PROPERTY(bool showCreate READ showCreate WRITE setShowCreate NOTIFY showCreateChanged)
  // The sheet's fields; opening the sheet starts them at "" and "4-3-3".
  Q_PROPERTY(QString createName READ createName WRITE setCreateName NOTIFY createDraftChanged)
  Q_PROPERTY(QString createFormation READ createFormation WRITE setCreateFormation NOTIFY
                 createDraftChanged)
  Q_PROPERTY(QStringList formationNames READ formationNames CONSTANT)
  // The squad open in the builder cover ("" when none) and its model.
  Q_PROPERTY(QString selectedTeamId READ selectedTeamId NOTIFY builderChanged)
  Q_PROPERTY(MyTeamBuilderViewModel* builder READ builder NOTIFY builderChanged)
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  struct Environment {
    MyTeamStore* store = nullptr;  // none: the shared store
    TeamsServices services;        // handed to the builder
    DeviceClass device;            // the builder's idiom
  };
  struct Callbacks {
    std::function<void()> onClose;
  };

  MyTeamListViewModel(Environment environment, Callbacks callbacks, QObject* parent = nullptr);
  ~MyTeamListViewModel() override;

  QVariantList teamRows() const;
  bool isEmpty() const;
  bool showCreate() const { return showCreate_; }
  void setShowCreate(bool shown);
  QString createName() const { return createName_; }
  void setCreateName(const QString& name);
  QString createFormation() const { return createFormation_; }
  void setCreateFormation(const QString& formation);
  static QStringList formationNames();
  QString selectedTeamId() const;
  MyTeamBuilderViewModel* builder() const { return builder_; }
  static QVariantMap texts();

  // The add button and "Create Team": open the sheet with fresh fields.
  Q_INVOKABLE void openCreate();
  // The sheet's "Cancel".
  Q_INVOKABLE void cancelCreate();
  // The sheet's "Create": the trimmed name ("My Squad" when empty) and the formation, stored at
  // once; the sheet closes and the builder opens on the new squad.
  Q_INVOKABLE void confirmCreate();
  // The same with explicit values (the sheet may pass its own fields).
  Q_INVOKABLE void createTeam(const QString& name, const QString& formation);
  // A row tap: the builder opens on that squad.
  Q_INVOKABLE void openTeam(const QString& teamId);
  // A row's "Delete": every entry of that id goes, and the list is written.
  Q_INVOKABLE void deleteTeam(const QString& teamId);
  // The builder's close.
  Q_INVOKABLE void closeBuilder();
  // The back button.
  Q_INVOKABLE void close();

Q_SIGNALS:
  void teamsChanged();
  void showCreateChanged();
  void createDraftChanged();
  void builderChanged();

private:
  void openBuilder(const MyTeam& team);

  Environment env_;
  Callbacks callbacks_;
  MyTeamStore* store_;
  bool showCreate_ = false;
  QString createName_;
  QString createFormation_;
  QPointer<MyTeamBuilderViewModel> builder_;
};

}  // namespace ostrel
