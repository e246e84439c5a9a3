#pragma once

#include <qcoro/qcorotask.h>
#include <QLatin1StringView>
#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/TradingRecords.h"
#include "net/ClientRelease.h"
#include "net/ConnectionSetup.h"
#include "net/GrpcCall.h"
#include "net/SignInBinding.h"
#include "platform/AppError.h"

namespace grpc {
class Channel;
}

namespace ostrel {

class AppConfiguration;
class GRPCLoginService;
class KeychainService;

// The app's client of the trading server (trading.TradingService) and the owner of the trading
// session: its own token from the trading Login, held in memory with a copy in the keychain
// ("tradingSessionToken"). The client never logs in by itself and never reads the keychain item:
// the screens restore, clear and renew the session through `setSessionToken` and `login`.
//
// Use it on the main thread. Calls throw AppError: "Trading" 1 "Missing trading session" before
// anything is sent when no trading session is held; the unavailable error ("TradingGRPCService",
// -1) for every call of a client whose transport could not be built; the refusals of Login
// ("Trading" 1 and 2); and the mapped call failures ("FAILURE", code = status code,
// "FAILURE <status name>: <message>" and the cause, when there is one). A failure that means an
// expired trading session drops the session (memory and keychain) and posts nothing.
class TradingGRPCService {
public:
  // What the client is built from; the shared instance uses the app's own.
  struct Environment {
    ConnectionSpec connection;
    TransportBuilder transportBuilder;  // empty: the TLS transport
    KeychainService* keychain = nullptr;
    GRPCLoginService* gameClient = nullptr;  // whose session vouches for the trading Login
  };

  // The configured trading server, trusted through the platform's roots.
  static ConnectionSpec connectionSpec(const AppConfiguration& configuration);

  // Made on first use from the app configuration; lives until the process ends.
  static TradingGRPCService& shared();
  // The app's exit: cancels every call the client runs (its streams too), and fails each one it
  // is asked for afterwards with the unavailable error.
  void release() { release_.release(); }

  explicit TradingGRPCService(Environment environment);
  TradingGRPCService(const TradingGRPCService&) = delete;
  TradingGRPCService& operator=(const TradingGRPCService&) = delete;

  const std::optional<AppError>& startupError() const { return startupError_; }

  // The trading session: absent means none; an empty token counts as held and is sent as it is.
  const std::optional<QString>& sessionToken() const { return sessionToken_; }
  // For the screens (restoring it at start-up, clearing it on sign-out); memory only.
  void setSessionToken(std::optional<QString> token);

  // Signs in to the trading server; the game session token goes along as
  // "authorization: Bearer <token>". Holds the reply's token and returns the profile; a refusal
  // throws "Trading" 1 ("Trading username required.") or 2 (the server's text).
  QCoro::Task<trading::Profile> login(QString userID, std::optional<QString> displayName,
                                      std::optional<QString> statusMessage);

  // With the trading session. A missing part of a reply comes back empty; no reply's `ok` is
  // examined. `stop` (where taken) cancels the call, as a time-out does.
  QCoro::Task<trading::Profile> ensureProfile(QString displayName,
                                              std::optional<QString> statusMessage,
                                              std::stop_token stop = {});
  QCoro::Task<trading::GetWishlistResponse> getWishlist(std::optional<QString> userID,
                                                        std::stop_token stop = {});
  QCoro::Task<void> updateWishlist(std::vector<trading::WishlistItem> items,
                                   std::stop_token stop = {});
  QCoro::Task<trading::Invite> sendInvite(QString toUserID);
  QCoro::Task<trading::ListInvitesResponse> listInvites();
  QCoro::Task<trading::Invite> respondInvite(QString inviteID, QString response);
  QCoro::Task<trading::TradeRoom> getRoom(QString roomID, std::stop_token stop = {});
  // Coins outside the 32-bit range of the offer fail with "Trading" 3 before anything is sent.
  QCoro::Task<trading::TradeRoom> updateOffer(QString roomID,
                                              std::vector<trading::TradeOfferItem> items,
                                              std::vector<trading::TradeOfferPack> packs,
                                              qint64 coins, std::stop_token stop = {});
  QCoro::Task<void> leaveRoom(QString roomID, std::stop_token stop = {});
  QCoro::Task<trading::TradeRoom> confirmTrade(QString roomID, bool confirmed,
                                               std::stop_token stop = {});
  QCoro::Task<trading::TradeRoom> completeTrade(QString roomID, bool completed,
                                                std::stop_token stop = {});
  QCoro::Task<trading::RandomTradeResponse> randomTrade();
  QCoro::Task<bool> cancelRandomTrade();

  // The failure as an error value; one that means an expired session drops the trading session
  // it was made in.
  AppError mapError(const GrpcCallFailure& failure);
  static AppError makeUnavailableError(std::optional<QString> cause = std::nullopt);

private:
  // One unary call of the trading service: the startup error when disabled, the call's failure
  // mapped otherwise.
  template <class Reply, class Request>
  QCoro::Task<Reply> send(QLatin1StringView method, const Request& request,
                          CallMetadata metadata = {}, std::stop_token stop = {});

  // The trading session token; "Missing trading session" when none is held.
  QString requireSession() const;
  // The mapping of a failure of a call sent under the trading session `sentUnder`.
  AppError mapFailure(const GrpcCallFailure& failure, const SignInBinding& sentUnder);
  SignInBinding currentSession() const {
    return SignInBinding(sessionGeneration_, sessionToken_.has_value());
  }
  void dropSession();

  std::shared_ptr<grpc::Channel> channel_;
  std::optional<AppError> startupError_;
  KeychainService& keychain_;
  GRPCLoginService& gameClient_;
  std::optional<QString> sessionToken_;
  // Moves on whenever the token is set or dropped.
  std::shared_ptr<quint64> sessionGeneration_ = std::make_shared<quint64>(0);
  // Last: released first, which cancels the running calls.
  ClientRelease release_;
};

}  // namespace ostrel
