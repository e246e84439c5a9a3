#pragma once

#include <qcoro/qcorotask.h>

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <vector>

#include "h2h/LeaderboardRows.h"
#include "messages/GamesRecords.h"
#include "platform/CancellableTask.h"

namespace ostrel {

class GamesGRPCService;
class Settings;

// The leaderboards screen: five boards of the games server loaded together (each succeeds or
// fails on its own), one shown at a time, with the rows derived from the stored replies, the
// signed-in user's own row and the error texts. Only the newest load stores its outcome. Made by
// the main menu for one presentation. Main thread only.
//
// Rows reach QML as maps {rank, name, detail, score, identifier, isCurrentUser}; the scopes as
// maps {index, tabTitle, heroTitle, heroSubtitle, boardTitle, accentColor} in tab order.
class LeaderboardsViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The main menu makes the leaderboards' model")
  Q_PROPERTY(QVariantList scopes READ scopesVariant CONSTANT)
  Q_PROPERTY(int selectedScope READ selectedScopeIndex NOTIFY selectedScopeChanged)
  Q_PROPERTY(QString heroTitle READ selectedHeroTitle NOTIFY selectedScopeChanged)
  Q_PROPERTY(QString heroSubtitle READ selectedHeroSubtitle NOTIFY selectedScopeChanged)
  Q_PROPERTY(QString boardTitle READ selectedBoardTitle NOTIFY selectedScopeChanged)
  Q_PROPERTY(QColor accentColor READ selectedAccentColor NOTIFY selectedScopeChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY boardChanged)
  Q_PROPERTY(int reloadToken READ reloadToken NOTIFY boardChanged)
  // Every row of the selected board; the card lists `listedRows`, the first 25.
  Q_PROPERTY(QVariantList displayRows READ displayRowsVariant NOTIFY boardChanged)
  Q_PROPERTY(QVariantList listedRows READ listedRowsVariant NOTIFY boardChanged)
  // The number of rows the card lists, then " shown".
  Q_PROPERTY(QString countText READ countText NOTIFY boardChanged)
  Q_PROPERTY(QVariant activeErrorMessage READ activeErrorMessageVariant NOTIFY boardChanged)
  Q_PROPERTY(QVariant currentUserRow READ currentUserRowVariant NOTIFY boardChanged)
  // What the board card shows: "error", "list" or "empty".
  Q_PROPERTY(QString contentState READ contentState NOTIFY boardChanged)
  // The screen's fixed texts: title, top100, standings, noScoresYet, yourRank.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
  template <class Reply>
  using BoardRead = std::function<QCoro::Task<Reply>()>;

  struct Environment {
    // The games client whose five reads are used where no read is given below.
    GamesGRPCService* gamesClient = nullptr;
    // Where the signed-in account and "trading_display_name" are read; none: both empty.
    Settings* settings = nullptr;
    BoardRead<games::ListH2HLeaderboardResponse> listH2HLeaderboard;
    BoardRead<games::GetLeaderboardResponse> getLeaderboard;
    BoardRead<games::GetKeepyUppyLeaderboardResponse> getKeepyUppyLeaderboard;
    BoardRead<games::GetLeaderboardResponse> getOverallPercentageLeaderboard;
    BoardRead<games::GetLeaderboardResponse> getTradingProfitLeaderboard;
  };

  LeaderboardsViewModel(Environment environment, std::function<void()> onClose,
                        QObject* parent = nullptr);
  ~LeaderboardsViewModel() override;

  // The screen came on screen / went away: a load starts / the running one is cancelled.
  Q_INVOKABLE void appear();
  Q_INVOKABLE void disappear();
  // The refresh button: a new load at once, in place of a running one.
  Q_INVOKABLE void reload();
  // A tab: no request.
  Q_INVOKABLE void selectScope(int index);
  Q_INVOKABLE void close();

  // One load of the five boards; stores nothing when a newer load began meanwhile.
  QCoro::Task<void> load(std::stop_token stop = {});

  LeaderboardScope selectedScope() const { return selectedScope_; }
  void selectScope(LeaderboardScope scope);
  bool isLoading() const { return isLoading_; }
  int reloadToken() const { return reloadToken_; }
  const std::optional<QString>& errorMessage() const { return errorMessage_; }
  const std::map<LeaderboardScope, QString>& scopeErrors() const { return scopeErrors_; }
  const std::vector<games::H2HLeaderboardEntry>& h2hEntries() const { return h2hEntries_; }
  const std::optional<games::H2HLeaderboardEntry>& h2hMe() const { return h2hMe_; }
  const std::vector<games::LeaderboardEntry>& packEntries() const { return packEntries_; }
  const std::vector<games::KeepyUppyEntry>& keepyEntries() const { return keepyEntries_; }
  const std::vector<games::LeaderboardEntry>& collectionEntries() const {
    return collectionEntries_;
  }
  const std::vector<games::LeaderboardEntry>& tradingEntries() const { return tradingEntries_; }

  // The rows of the selected board, derived when it or its reply changes; the rest is derived
  // each time it is read.
  const std::vector<LeaderboardDisplayRow>& displayRows() const { return rows_; }
  QString currentDisplayName() const;
  std::optional<QString> activeErrorMessage() const;
  std::optional<LeaderboardDisplayRow> currentUserRow() const;
  bool allBoardsEmpty() const;
  QString contentState() const;
  QString countText() const;
  std::size_t listedRowCount() const;
  static QVariantMap texts();

Q_SIGNALS:
  void selectedScopeChanged();
  void boardChanged();

private:
  void startLoad();
  void refreshRows();
  std::vector<LeaderboardDisplayRow> rowsOfSelectedBoard() const;
  static QVariantMap rowVariant(const LeaderboardDisplayRow& row, const QString& currentName);
  QVariantList scopesVariant() const;
  int selectedScopeIndex() const { return static_cast<int>(selectedScope_); }
  QString selectedHeroTitle() const { return heroTitle(selectedScope_); }
  QString selectedHeroSubtitle() const { return heroSubtitle(selectedScope_); }
  QString selectedBoardTitle() const { return boardTitle(selectedScope_); }
  QColor selectedAccentColor() const { return accentColor(selectedScope_); }
  QVariantList displayRowsVariant() const;
  QVariantList listedRowsVariant() const;
  QVariant activeErrorMessageVariant() const;
  QVariant currentUserRowVariant() const;

  Environment env_;
  std::function<void()> onClose_;
  LeaderboardScope selectedScope_ = LeaderboardScope::h2h;
  bool isLoading_ = true;
  std::optional<QString> errorMessage_;
  std::map<LeaderboardScope, QString> scopeErrors_;
  std::vector<LeaderboardDisplayRow> rows_;  // of the selected board, at most 100
  int reloadToken_ = 0;
  std::vector<games::H2HLeaderboardEntry> h2hEntries_;
  std::optional<games::H2HLeaderboardEntry> h2hMe_;
  std::vector<games::LeaderboardEntry> packEntries_;
  std::vector<games::KeepyUppyEntry> keepyEntries_;
  std::vector<games::LeaderboardEntry> collectionEntries_;
  std::vector<games::LeaderboardEntry> tradingEntries_;
  // Counts the loads begun; a load stores its outcome only while it is the last one.
  quint64 loadsBegun_ = 0;
  std::optional<CancellableTask> loadTask_;
};

}  // namespace ostrel
