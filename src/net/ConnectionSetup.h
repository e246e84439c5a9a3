#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace grpc {
class Channel;
}

namespace ostrel {

// How a client verifies its server: TLS with full chain and host-name verification, trusting
// either the platform's roots or exactly one pinned PEM file.
struct TransportSecurity {
  enum class Kind { SystemTrust, Pinned };
  Kind kind = Kind::SystemTrust;
  QString pinnedCertificatePath;  // the only trust root when pinned

  bool operator==(const TransportSecurity&) const = default;
};

// A method whose messages may be larger than the runtime's default limit (4 MiB).
struct MethodMessageLimit {
  QString service;  // "game.GameService"
  QString method;   // "GetPlayersFull"
  int maxBytes = 0;
};

// Everything a transport is built from.
struct TransportTarget {
  QString host;
  int port = 443;
  // The ":authority" of every request (calls name it, `ClientConnection::authority`); the
  // certificate is verified for `host` whatever it says.
  QString authority;
  TransportSecurity security;
  QString systemTrustRootsPath;  // the platform's roots as a PEM bundle
  std::vector<MethodMessageLimit> methodLimits;
};

// Thrown by a transport builder that cannot build its transport.
class TransportBuildError : public std::runtime_error {
public:
  explicit TransportBuildError(const QString& description)
      : std::runtime_error(description.toStdString()), description_(description) {}
  const QString& description() const { return description_; }

private:
  QString description_;
};

using TransportBuilder = std::function<std::shared_ptr<grpc::Channel>(const TransportTarget&)>;

// Builds the TLS channel of a target. Throws TransportBuildError when the trust roots cannot be
// read or hold no certificate.
std::shared_ptr<grpc::Channel> buildTlsTransport(const TransportTarget& target);

// Finds a file among the app's resources by name and extension.
using ResourceLocator =
    std::function<std::optional<QString>(const QString& name, const QString& extension)>;

// The console lines a client writes when building its transport fails: each is the prefix, the
// error's description, then the suffix.
struct ConnectionFailureLines {
  QString primaryPrefix;
  QString primarySuffix;
  QString fallbackPrefix;
  QString fallbackSuffix;
};

struct ConnectionSpec {
  QString typeName;  // the console tag: "GRPCLoginService"
  QString host;
  int port = 443;
  QString authority;    // empty: the host
  QString builtInHost;  // the production host, trusted through the platform's roots
  QString systemTrustRootsPath;
  ResourceLocator locateResource;
  std::vector<MethodMessageLimit> methodLimits;
  ConnectionFailureLines failureLines;
};

class AppConfiguration;
struct ServerEndpoint;

// The spec of a client of `endpoint`: its configured host is the built-in one, trusted through the
// configured roots, with the configuration's resources for a pinned certificate.
ConnectionSpec configuredConnectionSpec(const AppConfiguration& configuration,
                                        const ServerEndpoint& endpoint, QString typeName,
                                        ConnectionFailureLines failureLines);

// The platform's roots for the built-in host (letter case aside); otherwise the pinned
// certificate "server.cert.pem" from the resources, or, when it is missing, the platform's
// roots after a warning line.
TransportSecurity makeTransportSecurity(const ConnectionSpec& spec);

// A client's connection, fixed at construction: working (a channel) or disabled (no channel and
// the description of the error that disabled it).
struct ClientConnection {
  std::shared_ptr<grpc::Channel> channel;
  std::optional<QString> startupFailure;
  // The ":authority" that every call names itself: where it differs from the host, the channel
  // would otherwise send the host, the name its certificate is verified for.
  QString authority;

  bool isWorking() const { return channel != nullptr; }
};

// Builds the transport; when that fails, writes the primary-failure line and tries once more with
// the platform's roots; when that fails too, writes the fallback-failure line and returns a
// disabled connection. Never throws. An empty `builder` is `buildTlsTransport`.
ClientConnection makeClientConnection(const ConnectionSpec& spec,
                                      const TransportBuilder& builder = buildTlsTransport);

}  // namespace ostrel
