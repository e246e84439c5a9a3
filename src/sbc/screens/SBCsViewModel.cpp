#include "sbc/screens/SBCsViewModel.h"

#include <QPointer>

#include "net/GRPCLoginService.h"
#include "platform/AppError.h"
#include "sbc/screens/SbcScreenTexts.h"
#include "ui/HexColor.h"

namespace ostrel {

namespace {

QString text(const std::string& bytes) {
  return QString::fromStdString(bytes);
}

QString failureText(const std::exception& error) {
  if (const auto* app = dynamic_cast<const AppError*>(&error)) return app->message();
  return QString::fromUtf8(error.what());
}

QColor accentOf(const game::SbcSetDefinition& set) {
  return colorFromSixHexDigits(text(set.theme_color())).value_or(QColor(0x2F, 0x9B, 0xFF));
}

QString rewardText(const game::SwapRewards& rewards) {
  QStringList parts;
  if (rewards.coins() > 0)
    parts.append(QString::number(rewards.coins()) + QStringLiteral(" coins"));
  if (rewards.xp() > 0) parts.append(QString::number(rewards.xp()) + QStringLiteral(" XP"));
  int packs = 0;
  for (const game::SwapPackReward& pack : rewards.packs()) packs += std::max(pack.count(), 0);
  if (packs > 0) parts.append(QString::number(packs) + QStringLiteral(" packs"));
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

SBCsViewModel::SBCsViewModel(Environment environment, Callbacks callbacks, QObject* parent)
    : QObject(parent), env_(std::move(environment)), callbacks_(std::move(callbacks)) {}

SBCsViewModel::~SBCsViewModel() {
  *alive_ = false;
  builder_.reset();
  tasks_.clear();
}

template <typename Body>
void SBCsViewModel::spawn(Body body) {
  tasks_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  tasks_.emplace_back(std::move(body));
}

QString SBCsViewModel::emptyText() {
  return QString(SbcScreenText::noSets);
}

bool SBCsViewModel::isSquadCompleted(const game::SbcSquadDefinition& squad) const {
  return squad.user_completed() || locallyCompletedSquadIds_.contains(text(squad.id()));
}

const game::SbcSetDefinition* SBCsViewModel::findSet(const QString& setId) const {
  for (const game::SbcSetDefinition& set : sets_) {
    if (text(set.id()) == setId) return &set;
  }
  return nullptr;
}

QVariantList SBCsViewModel::setsVariant() const {
  QVariantList rows;
  for (const game::SbcSetDefinition& set : sets_) {
    int completed = 0;
    for (const game::SbcSquadDefinition& squad : set.squads()) completed += isSquadCompleted(squad);
    rows.append(QVariantMap{{QStringLiteral("id"), text(set.id())},
                            {QStringLiteral("name"), text(set.name())},
                            {QStringLiteral("subtitle"), text(set.subtitle())},
                            {QStringLiteral("accent"), accentOf(set)},
                            {QStringLiteral("squadCount"), set.squads_size()},
                            {QStringLiteral("completedCount"), completed}});
  }
  return rows;
}

QVariant SBCsViewModel::selectedSetVariant() const {
  if (!selectedSetId_) return {};
  const game::SbcSetDefinition* set = findSet(*selectedSetId_);
  if (!set) return {};
  QVariantList squads;
  for (const game::SbcSquadDefinition& squad : set->squads()) {
    squads.append(QVariantMap{{QStringLiteral("id"), text(squad.id())},
                              {QStringLiteral("name"), text(squad.name())},
                              {QStringLiteral("completed"), isSquadCompleted(squad)},
                              {QStringLiteral("rewardText"), rewardText(squad.rewards())}});
  }
  return QVariantMap{{QStringLiteral("id"), text(set->id())},
                     {QStringLiteral("name"), text(set->name())},
                     {QStringLiteral("subtitle"), text(set->subtitle())},
                     {QStringLiteral("accent"), accentOf(*set)},
                     {QStringLiteral("squads"), squads}};
}

void SBCsViewModel::appear() {
  if (loaded_) return;
  loaded_ = true;
  spawn([this](std::stop_token) { return loadSets(false); });
}

void SBCsViewModel::close() {
  if (callbacks_.onClose) callbacks_.onClose();
}

QCoro::Task<void> SBCsViewModel::loadSets(bool forceRefresh) {
  const std::shared_ptr<bool> life = alive_;
  const std::uint64_t generation = ++loadGeneration_;
  isLoading_ = true;
  Q_EMIT loadingChanged();
  SetsFetch fetch = env_.getSbcSets;
  if (!fetch) {
    GRPCLoginService* client = env_.gameClient ? env_.gameClient : &GRPCLoginService::shared();
    fetch = [client](bool force) { return client->getSbcSets(force); };
  }
  std::optional<std::vector<game::SbcSetDefinition>> sets;
  QString failure;
  try {
    sets = co_await fetch(forceRefresh);
  } catch (const std::exception& error) {
    failure = failureText(error);
  }
  // The newest load wins.
  if (!*life || generation != loadGeneration_) co_return;
  isLoading_ = false;
  if (sets) {
    sets_ = std::move(*sets);
    errorMessage_.reset();
    Q_EMIT setsChanged();
    Q_EMIT selectedSetChanged();
  } else {
    errorMessage_ = failure;
  }
  Q_EMIT loadingChanged();
}

void SBCsViewModel::selectSet(const QString& setId) {
  if (!findSet(setId)) return;
  selectedSetId_ = setId;
  Q_EMIT selectedSetChanged();
}

void SBCsViewModel::closeSet() {
  closeBuilder();
  selectedSetId_.reset();
  Q_EMIT selectedSetChanged();
}

void SBCsViewModel::openSquad(const QString& squadId) {
  if (builder_ || !selectedSetId_) return;
  const game::SbcSetDefinition* set = findSet(*selectedSetId_);
  if (!set) return;
  for (const game::SbcSquadDefinition& squad : set->squads()) {
    if (text(squad.id()) != squadId) continue;
    const QPointer<SBCsViewModel> self(this);
    SBCSquadBuilderViewModel::Callbacks callbacks;
    callbacks.onClose = [self] {
      if (self) self->closeBuilder();
    };
    callbacks.dismiss = callbacks.onClose;
    callbacks.onCompletion = [self, squadId] {
      if (self) self->squadCompleted(squadId);
    };
    builder_ =
        std::make_unique<SBCSquadBuilderViewModel>(*set, squad, env_.builder, std::move(callbacks));
    Q_EMIT builderChanged();
    return;
  }
}

void SBCsViewModel::closeBuilder() {
  if (!builder_) return;
  // QML may still hold the builder while its view goes.
  builder_.release()->deleteLater();
  Q_EMIT builderChanged();
}

void SBCsViewModel::squadCompleted(const QString& squadId) {
  locallyCompletedSquadIds_.insert(squadId);
  Q_EMIT selectedSetChanged();
  Q_EMIT setsChanged();
  spawn([this](std::stop_token) { return loadSets(true); });
  if (callbacks_.onStatsNeedsRefresh) callbacks_.onStatsNeedsRefresh();
  if (callbacks_.onCollectionNeedsRefresh) callbacks_.onCollectionNeedsRefresh();
}

}  // namespace ostrel
