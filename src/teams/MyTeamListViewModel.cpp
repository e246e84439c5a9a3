/*
 * Presents the store's squads as rows, keeps the draft of a new squad and owns at most one open
 * builder. A new squad goes from the draft through createTeam into the store and then straight
 * into a builder, while a tapped row is looked up by id first. The store's change signal is passed
 * on as this object's own, so methods here change the store and leave the row refresh to it. The
 * builder reports its close through a callback, which leads back to closeBuilder.
 */
#include "teams/MyTeamListViewModel.h"

#include "players/TextHelpers.h"
#include "teams/Formations.h"
#include "teams/MyTeamBuilderViewModel.h"
#include "teams/MyTeamStore.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

MyTeamListViewModel::MyTeamListViewModel(Environment environment, Callbacks callbacks,
                                         QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)),
      store_(env_.store ? env_.store : &MyTeamStore::shared()),
      createFormation_(TeamsKeys::fallbackFormation) {
  connect(store_, &MyTeamStore::teamsChanged, this, &MyTeamListViewModel::teamsChanged);
}

MyTeamListViewModel::~MyTeamListViewModel() {
  // ~QObject would delete this child only after the members here are gone, and the builder's
  // callback uses them. Deleting it now avoids that; with no builder open, deleting null does
  // nothing.
  delete builder_.data();
}

QVariantList MyTeamListViewModel::teamRows() const {
  QVariantList rows;
  for (const MyTeam& team : store_->teams()) {
    // QUuid::fromString reads the form without braces too, so openTeam and deleteTeam can take
    // this text back as it is.
    rows.append(QVariantMap{{QStringLiteral("id"), team.id.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("name"), team.name},
                            {QStringLiteral("formation"), team.formation},
                            {QStringLiteral("subtitle"), teamListSubtitle(team)},
                            {QStringLiteral("filledCount"), team.filledSlotCount()}});
  }
  return rows;
}

bool MyTeamListViewModel::isEmpty() const {
  return store_->teams().empty();
}

void MyTeamListViewModel::setShowCreate(bool shown) {
  // An equal value sends no signal, so a binding that writes back what it just read cannot loop.
  if (shown == showCreate_) return;
  showCreate_ = shown;
  Q_EMIT showCreateChanged();
}

void MyTeamListViewModel::setCreateName(const QString& name) {
  if (name == createName_) return;
  createName_ = name;
  Q_EMIT createDraftChanged();
}

void MyTeamListViewModel::setCreateFormation(const QString& formation) {
  if (formation == createFormation_) return;
  createFormation_ = formation;
  Q_EMIT createDraftChanged();
}

QStringList MyTeamListViewModel::formationNames() {
  // The qualifier matters: a plain formationNames() would find this member and call itself without
  // end.
  return ostrel::formationNames();
}

QString MyTeamListViewModel::selectedTeamId() const {
  return builder_ ? builder_->teamId() : QString();
}

QVariantMap MyTeamListViewModel::texts() {
  using namespace TeamsKeys;
  return {{QStringLiteral("title"), QString(listTitle)},
          {QStringLiteral("emptyTitle"), QString(emptyTitle)},
          {QStringLiteral("emptyMessage"), QString(emptyMessage)},
          {QStringLiteral("createTeam"), QString(createTeamButton)},
          {QStringLiteral("delete"), QString(deleteAction)},
          {QStringLiteral("newTeam"), QString(newTeamTitle)},
          {QStringLiteral("teamNameSection"), QString(teamNameSection)},
          {QStringLiteral("teamNamePlaceholder"), QString(teamNamePlaceholder)},
          {QStringLiteral("formationSection"), QString(formationSection)},
          {QStringLiteral("cancel"), QString(cancelAction)},
          {QStringLiteral("create"), QString(createAction)}};
}

void MyTeamListViewModel::openCreate() {
  // Both fields are reset before the sheet shows, so it never opens on the last draft. Writing the
  // members directly gives one signal for the pair.
  createName_.clear();
  createFormation_ = QString(TeamsKeys::fallbackFormation);
  Q_EMIT createDraftChanged();
  setShowCreate(true);
}

void MyTeamListViewModel::cancelCreate() {
  setShowCreate(false);
}

void MyTeamListViewModel::confirmCreate() {
  createTeam(createName_, createFormation_);
}

void MyTeamListViewModel::createTeam(const QString& name, const QString& formation) {
  QString trimmed = trimmedText(name);
  // A name of blanks alone trims to nothing and gets the default name.
  if (trimmed.isEmpty()) trimmed = QString(TeamsKeys::defaultTeamName);
  const MyTeam team = store_->makeTeam(trimmed, formation);
  store_->upsert(team);
  setShowCreate(false);
  openBuilder(team);
}

void MyTeamListViewModel::openTeam(const QString& teamId) {
  const MyTeam* team = store_->team(QUuid::fromString(teamId));
  if (team) openBuilder(*team);
}

void MyTeamListViewModel::deleteTeam(const QString& teamId) {
  store_->removeTeam(QUuid::fromString(teamId));
}

void MyTeamListViewModel::closeBuilder() {
  if (!builder_) return;
  // The pointer is cleared and announced first, so the view lets go of the model before its
  // teardown, and a nested call returns at the check above. Deletion waits for the event loop
  // because the call may come from the builder's own onClose.
  MyTeamBuilderViewModel* old = builder_.data();
  builder_.clear();
  Q_EMIT builderChanged();
  old->disappear();
  old->deleteLater();
}

void MyTeamListViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

void MyTeamListViewModel::openBuilder(const MyTeam& team) {
  closeBuilder();
  // Passes store_, since env_.store is null when the shared store is in use.
  MyTeamBuilderViewModel::Environment environment{store_, env_.services, env_.device};
  MyTeamBuilderViewModel::Callbacks callbacks;
  callbacks.onClose = [this] { closeBuilder(); };
  builder_ = new MyTeamBuilderViewModel(team, std::move(environment), std::move(callbacks), this);
  Q_EMIT builderChanged();
}

}  // namespace ostrel
