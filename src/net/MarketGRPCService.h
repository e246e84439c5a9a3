#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "messages/MarketRecords.h"
#include "net/ClientRelease.h"
#include "net/ConnectionSetup.h"
#include "net/MarketErrorText.h"
#include "net/SignInBinding.h"
#include "platform/AppError.h"

namespace grpc {
class Channel;
}

namespace ostrel {

class AppConfiguration;
class GrpcCallFailure;
class NotificationCenter;
class Settings;

// The user's own listings: those on sale and the finished ones (when asked for).
struct MyListings {
  std::vector<market::MarketListing> active;
  std::vector<market::MarketListing> history;
};

// The host of a marketplace host override ("host", "host:port" or "scheme://host:port/path"),
// empty when it names none; not lower-cased or validated.
QString parseMarketHostOverride(const std::optional<QString>& text);
// The port of such an override, when it names one as a decimal number.
std::optional<qint64> parseMarketPortOverride(const std::optional<QString>& text);

// The app's client of the marketplace server (market.MarketplaceService). It has no session of
// its own: every call but getMarketConfig sends the game client's session token, read at the
// start of the call, and throws "Missing session" ("Market", 4) without sending anything when none
// (or an empty one) is held. It never revalidates, stores or clears that token; a failure that
// means an expired session only posts "AuthSessionDidInvalidate", and the notification's receiver
// signs the user out.
//
// Errors are AppError: call failures as ("Market", status code, cleaned status text or "Market
// request failed."), refused create/cancel/buy as ("Market", 1/2/3, cleaned reason or a fixed
// text), and, for every call of a client whose transport could not be built, ("Market", -1,
// "Marketplace is temporarily unavailable. Please try again.") without sending anything.
//
// The two subscriptions deliver every streamed message to `onUpdate` on the awaiting thread, in
// order, each before the next is read, and return when the server ends the stream. Nothing is
// retried or re-subscribed. A caller ends a stream through its stop token: the call is cancelled
// and the operation throws `AppError::cancellation()` (never mapped, no notification), which tells
// it apart from a failed stream.
//
// Use it on the main thread; its fields are fixed at construction.
class MarketGRPCService {
public:
  // What the client is built from; the shared instance uses the app's own.
  struct Environment {
    ConnectionSpec connection;
    TransportBuilder transportBuilder;  // empty: the TLS transport
    // The game session held now (GRPCLoginService::heldSession()).
    std::function<HeldSession()> gameSession;
    NotificationCenter* notifications = nullptr;
    MarketTextRewrites rewrites;
  };

  // The configured marketplace server, or the endpoint that the two override settings name
  // (read now). A host other than the configured one is trusted only through the pinned
  // certificate among the resources.
  static ConnectionSpec connectionSpec(const AppConfiguration& configuration,
                                       const Settings& settings);

  // Made on first use from the app configuration and the standard settings.
  static MarketGRPCService& shared();
  // The app's exit: cancels every call the client runs (its streams too), and fails each one it
  // is asked for afterwards with the unavailable error.
  void release() { release_.release(); }

  explicit MarketGRPCService(Environment environment);
  ~MarketGRPCService();
  MarketGRPCService(const MarketGRPCService&) = delete;
  MarketGRPCService& operator=(const MarketGRPCService&) = delete;

  const std::optional<AppError>& startupError() const { return startupError_; }

  QCoro::Task<market::GetMarketConfigResponse> getMarketConfig();
  // Negative amounts are sent as 0, amounts above the 32-bit range as its maximum. The reply
  // comes back whole, also when it refuses the quote (`ok` false).
  QCoro::Task<market::GetSellQuoteResponse> getSellQuote(QString cardID, qint64 buyNowPrice,
                                                         qint64 durationSeconds);
  // `limit` is held to 1...200, and a reply keeps at most that many listings (the first); no card
  // id: listings of every card. The other listing calls keep at most the limit they send too.
  QCoro::Task<std::vector<market::MarketListing>> listMarketListings(
      qint64 limit, std::optional<QString> cardID = std::nullopt);
  QCoro::Task<void> subscribeMarketListings(
      qint64 limit, std::optional<QString> cardID,
      std::function<void(const std::vector<market::MarketListing>&)> onUpdate,
      std::stop_token stop = {});
  QCoro::Task<MyListings> listMyListings(bool includeHistory, qint64 limit);
  // With history, at most 100.
  QCoro::Task<void> subscribeMyListings(std::function<void(const MyListings&)> onUpdate,
                                        std::stop_token stop = {});
  // The listing after the operation (an empty one when the reply has none).
  QCoro::Task<market::MarketListing> createListing(QString cardID, qint64 buyNowPrice,
                                                   qint64 durationSeconds);
  QCoro::Task<market::MarketListing> cancelListing(QString listingID);
  QCoro::Task<market::MarketListing> buyListing(QString listingID);

  // The failure as an error value of a call sent under `sentUnder`; a status that means an
  // expired session, while that sign-in is current, also posts "AuthSessionDidInvalidate".
  AppError mapError(const GrpcCallFailure& failure, const SignInBinding& sentUnder) const;
  // Any other error: its code and its cleaned message, in the "Market" domain.
  AppError mapError(const AppError& error) const;
  static AppError makeUnavailableError(std::optional<QString> cause = std::nullopt);

private:
  market::SessionMetadata sessionMetadata() const;
  SignInBinding currentSignIn() const;
  AppError disabledError() const;
  std::string methodPath(QLatin1StringView method) const;
  template <class Reply, class Request>
  QCoro::Task<Reply> send(QLatin1StringView method, const Request& request);
  template <class Message, class Request>
  QCoro::Task<void> stream(QLatin1StringView method, const Request& request,
                           std::function<void(const Message&)> onMessage, std::stop_token stop);
  AppError refusal(int code, const std::string& reason, QLatin1StringView fallback) const;

  std::shared_ptr<grpc::Channel> channel_;
  std::string authority_;  // the override, named by every call
  std::optional<AppError> startupError_;
  std::function<HeldSession()> gameSession_;
  NotificationCenter& notifications_;
  MarketTextRewrites rewrites_;
  // Last: released first, which cancels the running calls.
  ClientRelease release_;
};

}  // namespace ostrel
