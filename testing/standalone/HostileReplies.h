#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>

namespace ostrel::testing {

class ScriptedGrpcServer;

// Replies of a server with a bug, a compromised one, or another player's crafted data: the local
// servers' replies rewritten by one family of faults, so that a person can watch the app against
// them and tests can drive screens with them. Session tokens, passwords and the app configuration
// are left alone, so that the app can still sign in and reach the servers.
enum class HostileFamily {
  hugeNumbers,   // every number set to its type's extreme, some of them negative
  hugeLists,     // every list grown to `hugeListLength` entries with distinct ids, or as far as
                 // the reply still fits under a channel's default receive limit
  markup,        // every text wrapped in rich-text markup with a plain-http image
  malformedIds,  // every id and address replaced by an empty, hostile or overlong one
};

inline constexpr int kHugeListLength = 20000;
// The default receive limit of a gRPC channel: a grown reply stays within it, as the largest reply
// a real server could send.
inline constexpr std::size_t kReceiveLimitBytes = 4 * 1024 * 1024;

struct HostileOptions {
  HostileFamily family = HostileFamily::markup;
  // Where the markup's image points; a listener there sees any fetch outside the https session.
  QString markupImageUrl = QStringLiteral("http://127.0.0.1:9/hostile.png");
  // How long the huge-lists family makes each list at most.
  int hugeListLength = kHugeListLength;
};

// "huge-numbers", "huge-lists", "markup", "malformed-ids".
std::optional<HostileFamily> hostileFamilyNamed(const QString& name);
QString hostileFamilyNames();

// The encoded reply of `method` ("/game.GameService/GetUserStats") rewritten; a method or reply
// that the descriptors do not know comes back as it was.
std::string hostileReply(const HostileOptions& options, const std::string& method,
                         const std::string& reply);

// Rewrites every successful unary reply, and every message of a stream, that `server` already
// has a handler for.
void serveHostile(ScriptedGrpcServer& server, const HostileOptions& options);

}  // namespace ostrel::testing
