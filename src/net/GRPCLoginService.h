#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/GameRecords.h"
#include "net/CallDeadline.h"
#include "net/ClientRelease.h"
#include "net/ConnectionSetup.h"
#include "net/SbcSetsCache.h"
#include "net/SignInBinding.h"
#include "net/UserProgressStats.h"
#include "platform/AppError.h"

namespace grpc {
class Channel;
}

namespace ostrel {

class AppConfiguration;
class Clock;
class GrpcCallFailure;
class KeychainService;
class NotificationCenter;
class Settings;

struct PackImage {
  QByteArray image;
  QString mimeType;
};

struct CollectionProgress {
  qint64 ownedCount = 0;
  qint64 totalCount = 0;

  bool operator==(const CollectionProgress&) const = default;
};

// One card id and how many of it, in the reply's order; a card id may occur twice.
struct CardCount {
  QString cardId;
  qint64 count = 0;

  bool operator==(const CardCount&) const = default;
};

struct DeletedAccount {
  qint64 deletedAtMs = 0;
  QStringList blockedEmails;
};

// The app's client of the game server (game.GameService) and the owner of the player's game
// session: sign-in, the session token in memory with a copy in the keychain, revalidation with
// CheckSession before an authenticated call once the last check is 300 s old, the mapping of
// failed calls into error values ("FAILURE <status name>: <message>"), and the end of the session
// when the server reports it expired or the player banned ("AuthSessionDidInvalidate"). Every
// game call of the app is a member.
//
// Use it on the main thread: it takes no lock, every call is a coroutine that resumes there, and
// the session fields are read and written by whichever operation runs. Calls throw AppError: the
// session errors ("Session", "Login"), the mapped call failures ("FAILURE", code = status code),
// the in-band refusals of deleteAccount and grantAdReward, and, for every call of a client whose
// transport could not be built, the unavailable error ("GRPCLoginService", -1) without sending
// anything.
//
// The other clients read `sessionToken()` for their requests; the root view restores the token
// from the keychain at launch with `restoreSession` and then awaits `checkSession`.
class GRPCLoginService {
public:
  // What the client is built from; the shared instance uses the app's own.
  struct Environment {
    ConnectionSpec connection;
    TransportBuilder transportBuilder;  // empty: the TLS transport
    KeychainService* keychain = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    SbcSetsCache* sbcSetsCache = nullptr;
    NotificationCenter* notifications = nullptr;
  };

  // The configured game server. Its host counts as the built-in one, so the platform's roots
  // (the configured trust-roots file) verify it.
  static ConnectionSpec connectionSpec(const AppConfiguration& configuration);

  // Made on first use from the app configuration; lives until the process ends.
  static GRPCLoginService& shared();
  // The app's exit: cancels every call the client runs (its streams too), and fails each one it
  // is asked for afterwards with the unavailable error.
  void release() { release_.release(); }

  explicit GRPCLoginService(Environment environment);
  // Cancels the running calls; each ends with the unavailable error and touches nothing of the
  // released client.
  ~GRPCLoginService();
  GRPCLoginService(const GRPCLoginService&) = delete;
  GRPCLoginService& operator=(const GRPCLoginService&) = delete;

  // The connection, fixed at construction: absent when no transport could be built.
  const std::optional<AppError>& startupError() const { return startupError_; }
  SbcSetsCache& sbcSetsCache() { return sbcSetsCache_; }

  // The session.
  const std::optional<QString>& sessionToken() const { return sessionToken_; }
  const std::optional<QDateTime>& lastSessionRefreshCheckAt() const {
    return lastSessionRefreshCheckAt_;
  }
  // The session held now, for a call about to start: its reply acts only while it is current.
  // It moves on when a session begins or ends (sign-in, restore, sign-out, expiry), not when its
  // token is renewed.
  SignInBinding currentSignIn() const {
    return SignInBinding(sessionGeneration_, sessionToken_.has_value());
  }
  HeldSession heldSession() const { return {sessionToken_, currentSignIn()}; }
  // Holds a token read from the keychain, not yet confirmed: the next ensureSession checks it.
  void restoreSession(QString token);

  QCoro::Task<bool> login(QString username, QString password);
  // Signs in with the provider's identity token; the e-mail is the user name.
  QCoro::Task<bool> loginWithGoogle(QString idToken, std::optional<QString> email);
  QCoro::Task<bool> loginWithApple(QString identityToken, std::optional<QString> email);
  QCoro::Task<bool> checkSession(std::stop_token stop = {});
  // The token to send, checked first when due; "Missing session" when none is held. `stop`
  // stops that check too.
  QCoro::Task<QString> ensureSession(bool validate = true, std::stop_token stop = {});
  void expireSession(const QString& message);
  void signOut();
  // The failure as an error value; a status that means an expired session ends the held one.
  AppError mapError(const GrpcCallFailure& failure);
  static AppError makeUnavailableError(std::optional<QString> cause = std::nullopt);
  void saveAuthUsername(const QString& username);
  void applyTradingDisplayName(const QString& name);

  // Packs, player picks, player list, catalogue, configuration, collection and swaps. Payloads
  // are the reply's bytes, undecoded. getPacks, getAppConfig and getPackImage send the held
  // token unchecked (none when signed out); getPreloadedPacks sends none.
  QCoro::Task<game::OpenPackResponse> openPack(QString packId);
  QCoro::Task<std::vector<game::OwnedPack>> getOwnedPacks(std::stop_token stop = {});
  QCoro::Task<game::PurchasePackResponse> purchasePack(QString packId, qint64 quantity,
                                                       bool saveForLater);
  QCoro::Task<game::OpenOwnedPackResponse> openOwnedPack(QString ownedPackId);
  QCoro::Task<game::RequestPlayerPickResponse> requestPlayerPick(QString packId);
  QCoro::Task<game::ConfirmPlayerPickResponse> confirmPlayerPick(QString pickSessionId,
                                                                 QString chosenCardId);
  QCoro::Task<QByteArray> getPlayersFull();
  QCoro::Task<QByteArray> getPacks(std::stop_token stop = {});
  QCoro::Task<QByteArray> getAppConfig();
  QCoro::Task<QByteArray> getPreloadedPacks(QString packId);
  QCoro::Task<PackImage> getPackImage(QString path);
  QCoro::Task<CollectionProgress> getCollectionProgress();
  QCoro::Task<std::vector<CardCount>> getCollectionCards(QString color);
  QCoro::Task<std::vector<CardCount>> getOwnedCards(std::stop_token stop = {});
  QCoro::Task<std::vector<game::SwapDefinition>> getSwaps();
  QCoro::Task<game::ApplySwapResponse> applySwap(QString swapId);

  // SBCs, user stats, e-mail verification, account deletion, daily login, lightning round and
  // ad rewards. getSbcSets answers from the cache while it is fresh (unless forced) and, when
  // the call fails, with a cached list of any age.
  QCoro::Task<SbcSetsCache::Sets> getSbcSets(bool forceRefresh = false);
  QCoro::Task<game::ApplySbcSquadResponse> applySbcSquad(QString setId, QString squadId,
                                                         QStringList cardIds,
                                                         std::stop_token stop = {});
  QCoro::Task<UserProgressStats> getUserStats(std::stop_token stop = {});
  QCoro::Task<game::GetEmailVerificationStatusResponse> getEmailVerificationStatus(
      std::stop_token stop = {});
  QCoro::Task<game::StartEmailVerificationResponse> startEmailVerification(QString email);
  QCoro::Task<game::ResendEmailVerificationCodeResponse> resendEmailVerificationCode();
  QCoro::Task<game::VerifyEmailCodeResponse> verifyEmailCode(QString code);
  QCoro::Task<DeletedAccount> deleteAccount();
  QCoro::Task<game::GetDailyLoginStatusResponse> getDailyLoginStatus(std::stop_token stop = {});
  QCoro::Task<game::ClaimDailyLoginRewardResponse> claimDailyLoginReward(bool tripleWithAd,
                                                                         QString placement,
                                                                         std::stop_token stop = {});
  QCoro::Task<game::GetLightningRoundStatusResponse> getLightningRoundStatus();
  QCoro::Task<game::OpenLightningPackResponse> openLightningPack(qint64 roundId, QString packId,
                                                                 bool saveForLater);
  // Amounts outside the 32-bit range are sent clamped to it.
  QCoro::Task<qint64> grantAdReward(qint64 coins, QString placement);

private:
  // One unary call of the game service: the startup error when disabled, the call's failure
  // unmapped otherwise.
  template <class Reply, class Request>
  QCoro::Task<Reply> call(QLatin1StringView method, const Request& request,
                          std::stop_token stop = {},
                          std::chrono::nanoseconds deadline = kUnaryCallDeadline);
  // The same, with failures mapped.
  template <class Reply, class Request>
  QCoro::Task<Reply> send(QLatin1StringView method, const Request& request,
                          std::stop_token stop = {},
                          std::chrono::nanoseconds deadline = kUnaryCallDeadline);

  // The mapping of a failure of a call sent under `sentUnder`.
  AppError mapFailure(const GrpcCallFailure& failure, const SignInBinding& sentUnder);
  QCoro::Task<bool> signIn(QString username, QString password, QString authUsername);
  // Posted only while the sign-in that sent the call is current.
  void postLevelRewards(const google::protobuf::RepeatedPtrField<game::LevelRewardGrant>& grants,
                        const SignInBinding& sentUnder);
  void dropSession();

  std::shared_ptr<grpc::Channel> channel_;
  std::optional<AppError> startupError_;
  KeychainService& keychain_;
  Settings& settings_;
  Clock& clock_;
  SbcSetsCache& sbcSetsCache_;
  NotificationCenter& notifications_;
  std::optional<QString> sessionToken_;
  std::optional<QDateTime> lastSessionRefreshCheckAt_;
  QString checkedUsername_;  // the name the last session check gave
  // Counts the sessions: moves on when one begins or ends, not when its token is renewed. Shared
  // with the account scopes, which may outlive the client.
  std::shared_ptr<quint64> sessionGeneration_ = std::make_shared<quint64>(0);
  // Last: released first, which cancels the running calls.
  ClientRelease release_;
};

}  // namespace ostrel
