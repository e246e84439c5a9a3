/*
 * Loads the five leaderboards at the same time, stores their replies and derives from them what
 * QML shows for the selected board. Each read is wrapped so that it ends in either a reply or a
 * failure text, and load() stores the five outcomes together once all have ended. Switching boards
 * only rebuilds the cached rows from stored entries. State that a property reads has to be updated
 * before its change signal goes out, because bindings read the getters again in response. A stop
 * token and a counter of begun loads keep an outdated load from writing its results.
 */
#include "h2h/LeaderboardsViewModel.h"

#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <exception>
#include <utility>

#include "h2h/LeaderboardsKeys.h"
#include "net/CallFailureText.h"
#include "net/GameClientKeys.h"
#include "net/GamesClientKeys.h"
#include "net/GamesGRPCService.h"
#include "net/GrpcCall.h"
#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/Settings.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// A board's reply, or the text of its failure.
template <class Reply>
struct BoardOutcome {
  // An unset reply is what marks a failure; load() never judges by the failure text, which may be
  // empty.
  std::optional<Reply> reply;
  QString failure;
};

// The board reads pass the call failure on as it came.
QString failureDescription(const std::exception_ptr& error) {
  // Rethrowing lets the handlers sort the error by type, with the specific types ahead of
  // std::exception and the catch-all last. `error` must not be null; settle() passes the exception
  // it is handling at that moment.
  try {
    std::rethrow_exception(error);
  } catch (const AppError& appError) {
    return appError.message();
  } catch (const GrpcCallFailure& failure) {
    return callFailureText(failure, FailureCause::shown, GamesText::unavailable);
  } catch (const std::exception& other) {
    return QString::fromLocal8Bit(other.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

bool isUserNamed(const QString& rowName, const QString& currentName) {
  // An empty current name matches nothing; without that test, a row with an empty name would be
  // marked as the user's whenever no name is known.
  return !currentName.isEmpty() && rowName.compare(currentName, Qt::CaseInsensitive) == 0;
}

// Starts the read at once; the read (and what it captures) lives in this frame.
template <class Reply>
QCoro::Task<BoardOutcome<Reply>> settle(LeaderboardsViewModel::BoardRead<Reply> read) {
  BoardOutcome<Reply> outcome;
  try {
    // The call itself is inside the try, so a read that throws before returning a task also
    // becomes a failure text. So does an empty read, since calling an empty std::function throws
    // std::bad_function_call.
    QCoro::Task<Reply> call = read();
    Reply reply = co_await std::move(call);
    outcome.reply = std::move(reply);
  } catch (...) {
    // Errors end here instead of leaving the coroutine, so one failed board does not stop load()
    // from awaiting the others.
    outcome.failure = leaderboardErrorText(failureDescription(std::current_exception()));
  }
  co_return outcome;
}

// A board shows its top 100 whatever length the server sends.
template <class Entry>
std::vector<Entry> entriesOf(const google::protobuf::RepeatedPtrField<Entry>& entries) {
  // A reply of 130 entries is cut to the first 100; one of 7 is kept whole.
  const auto kept = std::min(entries.size(), kLeaderboardLimit);
  return std::vector<Entry>(entries.begin(), entries.begin() + kept);
}

}  // namespace

LeaderboardsViewModel::LeaderboardsViewModel(Environment environment, std::function<void()> onClose,
                                             QObject* parent)
    : QObject(parent), env_(std::move(environment)), onClose_(std::move(onClose)) {
  // The client only fills the reads left empty, so a read given in the environment wins over it.
  // The lambdas hold the client as a raw pointer, so it has to outlive the loads started here.
  if (GamesGRPCService* client = env_.gamesClient) {
    // Plain lambdas: the client's own coroutines keep what they need.
    if (!env_.listH2HLeaderboard) {
      env_.listH2HLeaderboard = [client] { return client->listH2HLeaderboard(kLeaderboardLimit); };
    }
    if (!env_.getLeaderboard) {
      env_.getLeaderboard = [client] {
        return client->getLeaderboard(std::nullopt, kLeaderboardLimit);
      };
    }
    if (!env_.getKeepyUppyLeaderboard) {
      env_.getKeepyUppyLeaderboard = [client] {
        return client->getKeepyUppyLeaderboard(std::nullopt, kLeaderboardLimit);
      };
    }
    if (!env_.getOverallPercentageLeaderboard) {
      env_.getOverallPercentageLeaderboard = [client] {
        return client->getOverallPercentageLeaderboard(kLeaderboardLimit);
      };
    }
    if (!env_.getTradingProfitLeaderboard) {
      env_.getTradingProfitLeaderboard = [client] {
        return client->getTradingProfitLeaderboard(kLeaderboardLimit);
      };
    }
  }
}

// loadTask_ is the last member declared and so the first destroyed, while the members that load()
// uses still exist.
LeaderboardsViewModel::~LeaderboardsViewModel() = default;

void LeaderboardsViewModel::appear() {
  startLoad();
}

void LeaderboardsViewModel::disappear() {
  // The stored entries and rows stay, so a later appear() has them to show while its load runs.
  loadTask_.reset();
}

void LeaderboardsViewModel::reload() {
  ++reloadToken_;
  // Announces the new token before the load starts; appear() starts a load without changing the
  // token.
  Q_EMIT boardChanged();
  startLoad();
}

void LeaderboardsViewModel::startLoad() {
  // The running load is cancelled first; its late outcome is dropped (`loadsBegun_`).
  loadTask_.reset();
  loadTask_.emplace([this](std::stop_token stop) -> TaskBody { co_await load(std::move(stop)); });
}

void LeaderboardsViewModel::selectScope(int index) {
  // The index comes from QML, so one outside the list is ignored rather than used to read past the
  // array.
  if (index < 0 || index >= static_cast<int>(kLeaderboardScopes.size())) return;
  selectScope(kLeaderboardScopes[static_cast<std::size_t>(index)]);
}

void LeaderboardsViewModel::selectScope(LeaderboardScope scope) {
  if (scope == selectedScope_) return;
  // The rows are rebuilt between the change of scope and the signals, or bindings would read the
  // previous board's rows. Both signals are needed: titles and colour listen to
  // selectedScopeChanged, rows, count and error text to boardChanged.
  selectedScope_ = scope;
  refreshRows();
  Q_EMIT selectedScopeChanged();
  Q_EMIT boardChanged();
}

void LeaderboardsViewModel::close() {
  if (onClose_) onClose_();
}

QCoro::Task<void> LeaderboardsViewModel::load(std::stop_token stop) {
  // With load 1 still waiting, a second load raises the counter to 2; load 1 then finds 1 != 2 and
  // stores nothing.
  const quint64 thisLoad = ++loadsBegun_;
  isLoading_ = true;
  errorMessage_.reset();
  // Errors are cleared at once but entries are kept, so a refresh goes on showing the old rows
  // until the new outcome is stored.
  scopeErrors_.clear();
  Q_EMIT boardChanged();

  // All five at once; nothing is stored until every one has ended.
  QCoro::Task<BoardOutcome<games::ListH2HLeaderboardResponse>> h2hTask =
      settle(env_.listH2HLeaderboard);
  QCoro::Task<BoardOutcome<games::GetLeaderboardResponse>> packsTask = settle(env_.getLeaderboard);
  QCoro::Task<BoardOutcome<games::GetKeepyUppyLeaderboardResponse>> keepyTask =
      settle(env_.getKeepyUppyLeaderboard);
  QCoro::Task<BoardOutcome<games::GetLeaderboardResponse>> collectionTask =
      settle(env_.getOverallPercentageLeaderboard);
  QCoro::Task<BoardOutcome<games::GetLeaderboardResponse>> tradingTask =
      settle(env_.getTradingProfitLeaderboard);
  // The reads are already running, so awaiting them in turn takes about as long as the slowest,
  // not the sum of all five.
  const BoardOutcome<games::ListH2HLeaderboardResponse> h2h = co_await std::move(h2hTask);
  const BoardOutcome<games::GetLeaderboardResponse> packs = co_await std::move(packsTask);
  const BoardOutcome<games::GetKeepyUppyLeaderboardResponse> keepy = co_await std::move(keepyTask);
  const BoardOutcome<games::GetLeaderboardResponse> collection = co_await std::move(collectionTask);
  const BoardOutcome<games::GetLeaderboardResponse> trading = co_await std::move(tradingTask);
  // A cancelled load's owner may be gone; a superseded one must not overwrite the newer.
  if (stop.stop_requested() || thisLoad != loadsBegun_) co_return;

  QStringList failures;
  std::map<LeaderboardScope, QString> errors;
  // `failures` keeps the order of the checks below, which decides the general message; `errors`
  // keeps each text under its own board.
  const auto fail = [&](LeaderboardScope scope, const QString& text) {
    failures.append(text);
    errors[scope] = text;
  };
  if (h2h.reply) {
    h2hEntries_ = entriesOf(h2h.reply->entries());
    h2hMe_ = h2h.reply->has_me() ? std::optional(h2h.reply->me()) : std::nullopt;
  } else {
    // A failed board loses its earlier entries, so its tab shows the error and not rows from an
    // older load.
    h2hEntries_.clear();
    h2hMe_.reset();
    fail(LeaderboardScope::h2h, h2h.failure);
  }
  packEntries_ = packs.reply ? entriesOf(packs.reply->entries()) : decltype(packEntries_){};
  if (!packs.reply) fail(LeaderboardScope::packs, packs.failure);
  keepyEntries_ = keepy.reply ? entriesOf(keepy.reply->entries()) : decltype(keepyEntries_){};
  if (!keepy.reply) fail(LeaderboardScope::keepy, keepy.failure);
  collectionEntries_ =
      collection.reply ? entriesOf(collection.reply->entries()) : decltype(collectionEntries_){};
  if (!collection.reply) fail(LeaderboardScope::collection, collection.failure);
  tradingEntries_ =
      trading.reply ? entriesOf(trading.reply->entries()) : decltype(tradingEntries_){};
  if (!trading.reply) fail(LeaderboardScope::trading, trading.failure);

  scopeErrors_ = std::move(errors);
  // The general message is set only when no board has entries. If h2h fails and the other four
  // replies are empty, each tab shows the h2h failure; a single pack entry is enough to leave the
  // message unset.
  if (allBoardsEmpty() && !failures.isEmpty()) errorMessage_ = failures.first();
  isLoading_ = false;
  refreshRows();
  Q_EMIT boardChanged();
}

// --- Derived values

QString LeaderboardsViewModel::currentDisplayName() const {
  if (!env_.settings) return {};
  const QString trading = env_.settings->stringValue(QString(GameSettingsKey::tradingDisplayName))
                              .value_or(QString())
                              .trimmed();
  // The trading name wins over the account name. It is trimmed first, so one made of spaces alone
  // falls through to the account name.
  if (!trading.isEmpty()) return trading;
  return SignedInAccount::name(*env_.settings).value_or(QString());
}

// Every property of the board reads these rows, so they are derived once per change.
void LeaderboardsViewModel::refreshRows() {
  // Has to run after each change of the selected scope or of its entries, and before boardChanged.
  rows_ = rowsOfSelectedBoard();
}

std::vector<LeaderboardDisplayRow> LeaderboardsViewModel::rowsOfSelectedBoard() const {
  switch (selectedScope_) {
    case LeaderboardScope::h2h:
      return h2hRows(h2hEntries_);
    case LeaderboardScope::packs:
      return packRows(packEntries_);
    case LeaderboardScope::keepy:
      return keepyRows(keepyEntries_);
    case LeaderboardScope::trading:
      return tradingRows(tradingEntries_);
    case LeaderboardScope::collection:
      return collectionRows(collectionEntries_);
  }
  return {};
}

std::optional<QString> LeaderboardsViewModel::activeErrorMessage() const {
  // The board's own failure comes first; the general message covers boards that replied without
  // entries.
  const auto found = scopeErrors_.find(selectedScope_);
  if (found != scopeErrors_.end()) return found->second;
  return errorMessage_;
}

std::optional<LeaderboardDisplayRow> LeaderboardsViewModel::currentUserRow() const {
  // The server's own entry for the user works even when they rank below the 100 rows kept. Its
  // rank is above 0 here, so h2hDisplayRow uses that rank and not the index.
  if (selectedScope_ == LeaderboardScope::h2h && h2hMe_ && h2hMe_->rank() > 0) {
    return h2hDisplayRow(h2hMe_->rank() - 1, *h2hMe_);
  }
  const QString current = currentDisplayName();
  // Searches all stored rows, not just the 25 listed, so a user in place 60 is found. If several
  // rows carry the name, the highest placed one is returned.
  for (const LeaderboardDisplayRow& row : rows_) {
    if (isUserNamed(row.name, current)) return row;
  }
  return std::nullopt;
}

bool LeaderboardsViewModel::allBoardsEmpty() const {
  return h2hEntries_.empty() && packEntries_.empty() && keepyEntries_.empty() &&
         collectionEntries_.empty() && tradingEntries_.empty();
}

QString LeaderboardsViewModel::contentState() const {
  const bool hasRows = !rows_.empty();
  // Rows win over an error, so the error shows only on a board with nothing to list. During a load
  // the errors are already cleared, and a board without rows reads "list" rather than "empty".
  if (activeErrorMessage() && !hasRows) return QStringLiteral("error");
  if (hasRows || isLoading_) return QStringLiteral("list");
  return QStringLiteral("empty");
}

std::size_t LeaderboardsViewModel::listedRowCount() const {
  // 40 rows give 25 and 7 give 7. The list and the count label both use this number.
  return std::min<std::size_t>(rows_.size(), kLeaderboardListedRows);
}

// The rows the card lists, so that the label and the list never disagree.
QString LeaderboardsViewModel::countText() const {
  return QString::number(static_cast<qint64>(listedRowCount())) +
         QString(LeaderboardText::shownSuffix);
}

// --- QML

QVariantMap LeaderboardsViewModel::texts() {
  return QVariantMap{{QStringLiteral("title"), QString(LeaderboardText::title)},
                     {QStringLiteral("top100"), QString(LeaderboardText::top100)},
                     {QStringLiteral("standings"), QString(LeaderboardText::standings)},
                     {QStringLiteral("noScoresYet"), QString(LeaderboardText::noScoresYet)},
                     {QStringLiteral("yourRank"), QString(LeaderboardText::yourRank)}};
}

QVariantMap LeaderboardsViewModel::rowVariant(const LeaderboardDisplayRow& row,
                                              const QString& currentName) {
  // The name is masked only for display. The user test takes the name as received, because masked
  // addresses all read the same and could not be told apart.
  return QVariantMap{
      {QStringLiteral("rank"), row.rank},
      {QStringLiteral("rankText"), row.rank >= 1 ? tallyText(row.rank) : QString(kNoNumberText)},
      {QStringLiteral("name"), leaderboardShownName(row.name)},
      {QStringLiteral("detail"), row.detail},
      {QStringLiteral("score"), row.score},
      {QStringLiteral("identifier"), row.identifier()},
      {QStringLiteral("isCurrentUser"), isUserNamed(row.name, currentName)}};
}

QVariantList LeaderboardsViewModel::scopesVariant() const {
  QVariantList scopes;
  for (LeaderboardScope scope : kLeaderboardScopes) {
    // selectScope(int) uses this number as a position in kLeaderboardScopes, so the enum and that
    // array must keep the same order.
    scopes.append(QVariantMap{{QStringLiteral("index"), static_cast<int>(scope)},
                              {QStringLiteral("tabTitle"), tabTitle(scope)},
                              {QStringLiteral("heroTitle"), heroTitle(scope)},
                              {QStringLiteral("heroSubtitle"), heroSubtitle(scope)},
                              {QStringLiteral("boardTitle"), boardTitle(scope)},
                              {QStringLiteral("accentColor"), accentColor(scope)}});
  }
  return scopes;
}

QVariantList LeaderboardsViewModel::displayRowsVariant() const {
  // Read once before the loop, so the settings are not consulted again for each row.
  const QString current = currentDisplayName();
  QVariantList rows;
  for (const LeaderboardDisplayRow& row : rows_) rows.append(rowVariant(row, current));
  return rows;
}

QVariantList LeaderboardsViewModel::listedRowsVariant() const {
  const QString current = currentDisplayName();
  QVariantList rows;
  // Takes the leading rows of rows_; listedRowCount() never exceeds its size, so the index stays
  // in range.
  for (std::size_t i = 0; i < listedRowCount(); ++i) rows.append(rowVariant(rows_[i], current));
  return rows;
}

QVariant LeaderboardsViewModel::activeErrorMessageVariant() const {
  const std::optional<QString> message = activeErrorMessage();
  // An invalid QVariant reaches QML as undefined, which keeps "no error" distinct from an empty
  // error text.
  return message ? QVariant(*message) : QVariant();
}

QVariant LeaderboardsViewModel::currentUserRowVariant() const {
  const std::optional<LeaderboardDisplayRow> row = currentUserRow();
  // Without a row for the user QML gets undefined. Otherwise the map has the same keys as a listed
  // row.
  return row ? QVariant(rowVariant(*row, currentDisplayName())) : QVariant();
}

}  // namespace ostrel
