#include "net/ConnectionSetup.h"

#include <grpcpp/grpcpp.h>
#include <grpcpp/security/credentials.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "net/GrpcLogRedirection.h"
#include "platform/AppConfiguration.h"
#include "platform/Console.h"

namespace ostrel {
namespace {

constexpr int kDefaultMaxMessageBytes = 4 * 1024 * 1024;
constexpr int kKeepalivePingIntervalMs = 5 * 60 * 1000 + 10 * 1000;
constexpr int kKeepaliveAckTimeoutMs = 20 * 1000;

QByteArray readTrustRoots(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw TransportBuildError(QStringLiteral("could not read the trust roots at ") + path +
                              QStringLiteral(": ") + file.errorString());
  }
  QByteArray pem = file.readAll();
  if (!pem.contains("-----BEGIN CERTIFICATE-----")) {
    throw TransportBuildError(QStringLiteral("no certificate in the trust roots at ") + path);
  }
  return pem;
}

// Every method keeps the default limits except the ones named; grpc applies the smaller of the
// channel's limit and the method's, so the channel carries the largest and the service config
// brings every other method back down.
QByteArray serviceConfig(const std::vector<MethodMessageLimit>& limits) {
  QJsonArray methodConfigs;
  QStringList services;
  for (const MethodMessageLimit& limit : limits) {
    if (!services.contains(limit.service)) services.append(limit.service);
    methodConfigs.append(QJsonObject{
        {QStringLiteral("name"), QJsonArray{QJsonObject{{QStringLiteral("service"), limit.service},
                                                        {QStringLiteral("method"), limit.method}}}},
        {QStringLiteral("maxRequestMessageBytes"), limit.maxBytes},
        {QStringLiteral("maxResponseMessageBytes"), limit.maxBytes},
    });
  }
  for (const QString& service : services) {
    methodConfigs.append(QJsonObject{
        {QStringLiteral("name"), QJsonArray{QJsonObject{{QStringLiteral("service"), service}}}},
        {QStringLiteral("maxRequestMessageBytes"), kDefaultMaxMessageBytes},
        {QStringLiteral("maxResponseMessageBytes"), kDefaultMaxMessageBytes},
    });
  }
  return QJsonDocument(QJsonObject{{QStringLiteral("methodConfig"), methodConfigs}})
      .toJson(QJsonDocument::Compact);
}

}  // namespace

std::shared_ptr<grpc::Channel> buildTlsTransport(const TransportTarget& target) {
  installGrpcLogRedirection();
  grpc::SslCredentialsOptions tls;
  const QString rootsPath = target.security.kind == TransportSecurity::Kind::Pinned
                                ? target.security.pinnedCertificatePath
                                : target.systemTrustRootsPath;
  if (!rootsPath.isEmpty()) tls.pem_root_certs = readTrustRoots(rootsPath).toStdString();
  std::shared_ptr<grpc::ChannelCredentials> credentials = grpc::SslCredentials(tls);
  if (!credentials) throw TransportBuildError(QStringLiteral("TLS credentials could not be made"));

  grpc::ChannelArguments arguments;
  const QString authority = target.authority.isEmpty() ? target.host : target.authority;
  arguments.SetString(GRPC_ARG_DEFAULT_AUTHORITY, authority.toStdString());
  // grpc verifies the certificate for the default authority unless told the name to check: an
  // override changes the header, never whose certificate is accepted. (grpc++ then sends this
  // name as the call's authority unless the call names its own.)
  if (authority != target.host) {
    arguments.SetString(GRPC_SSL_TARGET_NAME_OVERRIDE_ARG, target.host.toStdString());
  }
  int largest = kDefaultMaxMessageBytes;
  for (const MethodMessageLimit& limit : target.methodLimits) {
    largest = std::max(largest, limit.maxBytes);
  }
  if (!target.methodLimits.empty()) {
    arguments.SetMaxReceiveMessageSize(largest);
    arguments.SetMaxSendMessageSize(largest);
    arguments.SetServiceConfigJSON(serviceConfig(target.methodLimits).toStdString());
  }
  // The service config is ours alone; never take one from DNS.
  arguments.SetInt(GRPC_ARG_SERVICE_CONFIG_DISABLE_RESOLUTION, 1);
  // A connection that dies silently (a phone changing networks) fails its streams at the next
  // unanswered ping; its unary calls end at their deadlines sooner. Pings go only while calls
  // are open and no more often than a gRPC server accepts by default (one per five minutes
  // without data): a server closes the connection of a client that pings more often, with
  // every stream on it.
  arguments.SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, kKeepalivePingIntervalMs);
  arguments.SetInt(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, kKeepaliveAckTimeoutMs);
  arguments.SetInt(GRPC_ARG_KEEPALIVE_PERMIT_WITHOUT_CALLS, 0);
  // A stream that stays quiet for long is still watched.
  arguments.SetInt(GRPC_ARG_HTTP2_MAX_PINGS_WITHOUT_DATA, 0);

  const std::string address =
      QStringLiteral("dns:///%1:%2").arg(target.host).arg(target.port).toStdString();
  std::shared_ptr<grpc::Channel> channel =
      grpc::CreateCustomChannel(address, credentials, arguments);
  if (!channel) throw TransportBuildError(QStringLiteral("the channel could not be made"));
  return channel;
}

ConnectionSpec configuredConnectionSpec(const AppConfiguration& configuration,
                                        const ServerEndpoint& endpoint, QString typeName,
                                        ConnectionFailureLines failureLines) {
  ConnectionSpec spec;
  spec.typeName = std::move(typeName);
  spec.host = endpoint.host;
  spec.port = endpoint.port;
  spec.builtInHost = endpoint.host.toLower();
  spec.systemTrustRootsPath = configuration.trustRootsFile();
  spec.locateResource = [configuration](const QString& name, const QString& extension) {
    return configuration.resourcePath(name, extension);
  };
  spec.failureLines = std::move(failureLines);
  return spec;
}

TransportSecurity makeTransportSecurity(const ConnectionSpec& spec) {
  if (spec.host.toLower() == spec.builtInHost) return {};
  std::optional<QString> certificate;
  if (spec.locateResource) {
    certificate = spec.locateResource(QStringLiteral("server"), QStringLiteral("cert.pem"));
    if (!certificate) {
      certificate = spec.locateResource(QStringLiteral("server.cert"), QStringLiteral("pem"));
    }
  }
  if (!certificate) {
    consoleLine(spec.typeName,
                u"Warning: Missing pinned cert. Falling back to default TLS trust roots.");
    return {};
  }
  return TransportSecurity{TransportSecurity::Kind::Pinned, *certificate};
}

ClientConnection makeClientConnection(const ConnectionSpec& spec, const TransportBuilder& builder) {
  TransportTarget target{spec.host,
                         spec.port,
                         spec.authority.isEmpty() ? spec.host : spec.authority,
                         makeTransportSecurity(spec),
                         spec.systemTrustRootsPath,
                         spec.methodLimits};
  const ConnectionFailureLines& lines = spec.failureLines;
  const auto build = [&builder](const TransportTarget& t) {
    std::shared_ptr<grpc::Channel> channel = builder ? builder(t) : buildTlsTransport(t);
    if (!channel) throw TransportBuildError(QStringLiteral("no transport was made"));
    return channel;
  };
  try {
    return ClientConnection{build(target), std::nullopt, target.authority};
  } catch (const TransportBuildError& error) {
    consoleLine(spec.typeName, lines.primaryPrefix + error.description() + lines.primarySuffix);
  }
  target.security = TransportSecurity{};
  try {
    return ClientConnection{build(target), std::nullopt, target.authority};
  } catch (const TransportBuildError& error) {
    consoleLine(spec.typeName, lines.fallbackPrefix + error.description() + lines.fallbackSuffix);
    return ClientConnection{nullptr, error.description()};
  }
}

}  // namespace ostrel
