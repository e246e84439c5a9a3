/*
 * Checks how a client gets its TLS channel, in three layers: makeTransportSecurity picks the
 * platform roots or a pinned certificate, makeClientConnection runs a builder and falls back once,
 * and buildTlsTransport turns a target into a channel. The first layer is tested with fake
 * resource locators and no network. The later tests share a fixture with a scripted TLS server,
 * and those about certificates judge a channel by whether a real call through it arrives.
 */
#include <google/protobuf/wrappers.pb.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QFile>

#include "NetTestSupport.h"
#include "net/GrpcCall.h"
#include "platform/Console.h"
#include "support/StderrCapture.h"

namespace ostrel {
namespace {

using google::protobuf::BytesValue;
using google::protobuf::StringValue;
using testing::ScriptedGrpcServer;

// Each pair wraps a failure's text: "bad pem" in the first pair reads "Warning: primary failed:
// bad pem.". The different endings show which pair a console line was built from.
const ConnectionFailureLines kLines{"Warning: primary failed: ", ".",
                                    "Error: fallback failed: ", "!"};

// The built-in host is fixed here, so the host argument decides which way makeTransportSecurity
// goes. The locator may stay empty for the built-in host, which is not looked up.
ConnectionSpec specFor(const QString& host, ResourceLocator locator = {}) {
  ConnectionSpec spec;
  spec.typeName = "TestService";
  spec.host = host;
  spec.builtInHost = "game.example.net";
  spec.locateResource = std::move(locator);
  spec.failureLines = kLines;
  return spec;
}

TEST(TransportSecurityChoice, BuiltInHostInAnyCaseUsesThePlatformRootsWithoutLookup) {
  ConsoleCapture console;
  // The locator would find a certificate if it were asked, so a count of zero shows that the host
  // comparison alone settled the choice.
  int lookups = 0;
  const auto locator = [&](const QString&, const QString&) -> std::optional<QString> {
    ++lookups;
    return "/resources/server.cert.pem";
  };
  EXPECT_EQ(makeTransportSecurity(specFor("GAME.Example.NET", locator)), TransportSecurity{});
  EXPECT_EQ(lookups, 0);
  EXPECT_TRUE(console.lines().isEmpty());
}

TEST(TransportSecurityChoice, OtherHostPinsTheShippedCertificate) {
  QStringList asked;
  const auto locator = [&](const QString& name, const QString& ext) -> std::optional<QString> {
    asked.append(name + "|" + ext);
    return "/resources/server.cert.pem";
  };
  const TransportSecurity security = makeTransportSecurity(specFor("market.lan", locator));
  EXPECT_EQ(security.kind, TransportSecurity::Kind::Pinned);
  EXPECT_EQ(security.pinnedCertificatePath, "/resources/server.cert.pem");
  // One lookup is enough: once the first spelling is found, the second is not asked for.
  EXPECT_EQ(asked, QStringList{"server|cert.pem"});
}

TEST(TransportSecurityChoice, SecondLookupNameIsTried) {
  QStringList asked;
  const auto locator = [&](const QString& name, const QString& ext) -> std::optional<QString> {
    asked.append(name + "|" + ext);
    // Finds the file only under the second split of the same file name, "server.cert" plus "pem",
    // so the search has to go on after an empty answer.
    if (name == "server.cert") return "/resources/server.cert.pem";
    return std::nullopt;
  };
  EXPECT_EQ(makeTransportSecurity(specFor("market.lan", locator)).kind,
            TransportSecurity::Kind::Pinned);
  EXPECT_EQ(asked, (QStringList{"server|cert.pem", "server.cert|pem"}));
}

TEST(TransportSecurityChoice, MissingCertificateWarnsAndUsesThePlatformRoots) {
  ConsoleCapture console;
  const auto none = [](const QString&, const QString&) -> std::optional<QString> { return {}; };
  // A missing certificate is no error to the caller: the returned value equals the one for the
  // built-in host, and only the console line tells the two apart.
  EXPECT_EQ(makeTransportSecurity(specFor("market.lan", none)), TransportSecurity{});
  EXPECT_EQ(console.lines(),
            QStringList{"[TestService] Warning: Missing pinned cert. Falling back to default TLS "
                        "trust roots."});
}

class ClientConnectionTest : public ::testing::Test {
protected:
  testing::TlsFixture tls_;
  ConsoleCapture console_;
};

TEST_F(ClientConnectionTest, FirstBuildFailingFallsBackToThePlatformRoots) {
  std::vector<TransportSecurity::Kind> attempts;
  // Only the pinned attempt throws. The second goes through the real buildTlsTransport, so
  // isWorking is judged on a real channel.
  const auto builder = [&](const TransportTarget& target) -> std::shared_ptr<grpc::Channel> {
    attempts.push_back(target.security.kind);
    if (target.security.kind == TransportSecurity::Kind::Pinned) {
      throw TransportBuildError("bad pem");
    }
    return buildTlsTransport(target);
  };
  const auto locator = [](const QString&, const QString&) -> std::optional<QString> {
    // The path need not exist, because the builder throws for a pinned target without opening it.
    return "/nowhere/server.cert.pem";
  };
  ConnectionSpec spec = specFor("localhost", locator);
  spec.port = tls_.server.port();
  // The fallback reads its roots from this file, which keeps the test independent of the machine's
  // own certificate store.
  spec.systemTrustRootsPath = tls_.caPath;
  const ClientConnection connection = makeClientConnection(spec, builder);
  EXPECT_TRUE(connection.isWorking());
  // A failure that the fallback makes good is not kept as a startupFailure; the warning is its
  // only trace.
  EXPECT_FALSE(connection.startupFailure);
  EXPECT_EQ(attempts,
            (std::vector{TransportSecurity::Kind::Pinned, TransportSecurity::Kind::SystemTrust}));
  EXPECT_EQ(console_.lines(), QStringList{"[TestService] Warning: primary failed: bad pem."});
}

TEST_F(ClientConnectionTest, BothBuildsFailingDisableTheClient) {
  int attempts = 0;
  const auto builder = [&](const TransportTarget&) -> std::shared_ptr<grpc::Channel> {
    // Numbers the attempts to show which failure is kept: the second one's text becomes
    // startupFailure, and there is no third try. The built-in host starts with the platform roots
    // already, and the second build is tried all the same.
    throw TransportBuildError(QString("attempt %1").arg(++attempts));
  };
  const ClientConnection connection = makeClientConnection(specFor("game.example.net"), builder);
  EXPECT_FALSE(connection.isWorking());
  EXPECT_EQ(connection.startupFailure, "attempt 2");
  EXPECT_EQ(console_.lines(), (QStringList{"[TestService] Warning: primary failed: attempt 1.",
                                           "[TestService] Error: fallback failed: attempt 2!"}));
}

TEST_F(ClientConnectionTest, UnreadableTrustRootsFailTheBuild) {
  TransportTarget target = tls_.target();
  // Two bad files are tried in turn: one that is absent, then one that exists but holds no
  // certificate. Both must throw while the channel is built, not show up later as a failed
  // handshake.
  target.security = {TransportSecurity::Kind::Pinned, tls_.dir.path() + "/missing.pem"};
  EXPECT_THROW(buildTlsTransport(target), TransportBuildError);
  QFile junk(tls_.dir.path() + "/junk.pem");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a certificate");
  // Closing writes the buffered text to disk; before that the builder could find an empty file.
  junk.close();
  target.security.pinnedCertificatePath = junk.fileName();
  EXPECT_THROW(buildTlsTransport(target), TransportBuildError);
}

// Whether a call through a transport built for `target` reaches the server; the call names the
// target's authority, as the clients' calls do.
bool reaches(const TransportTarget& target, ScriptedGrpcServer& server) {
  server.onUnary<StringValue, StringValue>("/test.Echo/Say",
                                           [](const StringValue& request) { return request; });
  StringValue request;
  request.set_value("ping");
  const auto outcome = testing::runToCompletion(
      unaryCall<StringValue>(buildTlsTransport(target), "/test.Echo/Say", request, {}, {},
                             target.authority.toStdString()));
  // Index 0 is the reply and index 1 the exception, so a refused handshake comes back as false and
  // does not throw.
  return outcome.index() == 0;
}

// The control for the refusals that follow: the unchanged target must work, or a false from the
// changed ones would prove nothing.
TEST_F(ClientConnectionTest, TrustedServerWithTheRightNameIsReached) {
  EXPECT_TRUE(reaches(tls_.target(), tls_.server));
}

TEST_F(ClientConnectionTest, ServerSignedByAnUntrustedAuthorityIsRefused) {
  testing::TestCertificateAuthority other("Other CA");
  const QString otherPath = tls_.dir.path() + "/other.pem";
  ASSERT_TRUE(other.writeCertificate(otherPath));
  TransportTarget target = tls_.target();
  // Only the roots change. The server's certificate and the host name still match, so the refusal
  // comes from the signing authority alone.
  target.systemTrustRootsPath = otherPath;
  testing::StderrCapture stderrCapture;
  EXPECT_FALSE(reaches(target, tls_.server));
  // The failed handshake reaches the caller as a status; the runtime's own log line stays off the
  // console.
  EXPECT_EQ(stderrCapture.text(), "");
}

TEST_F(ClientConnectionTest, CertificateForAnotherNameIsRefused) {
  // The target's own authority issues this certificate, so the chain holds and only the name is
  // wrong.
  ScriptedGrpcServer impostor(tls_.ca.issue({"elsewhere.example"}));
  TransportTarget target = tls_.target();
  target.port = impostor.port();
  EXPECT_FALSE(reaches(target, impostor));
}

// An authority override is the ":authority" of every request only: the certificate is still
// verified for the host the transport connects to, never for the override name.
TEST_F(ClientConnectionTest, AnAuthorityOverrideIsAHeaderAndTheHostIsVerified) {
  const struct {
    const char* name;
    QStringList certificateNames;
    bool reached;
  } cases[] = {
      {"certificate for the host", {"localhost"}, true},
      {"certificate only for the override name", {"override.example"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedGrpcServer server(tls_.ca.issue(c.certificateNames));
    TransportTarget target = tls_.target();
    target.port = server.port();
    target.authority = "override.example";
    EXPECT_EQ(reaches(target, server), c.reached);
    std::vector<std::string> authorities;
    for (const auto& call : server.received("/test.Echo/Say"))
      authorities.push_back(call.authority);
    // A refused handshake must leave no request behind at all, so the expected list is empty for
    // that case.
    EXPECT_EQ(authorities, c.reached ? std::vector<std::string>{"override.example"}
                                     : std::vector<std::string>{});
  }
}

TEST_F(ClientConnectionTest, PinnedCertificateIsTheOnlyRoot) {
  testing::TestCertificateAuthority other("Other CA");
  const QString otherPath = tls_.dir.path() + "/other.pem";
  ASSERT_TRUE(other.writeCertificate(otherPath));
  TransportTarget target = tls_.target();
  // The platform roots would trust the server, the pinned file does not: the pin decides.
  target.security = {TransportSecurity::Kind::Pinned, otherPath};
  EXPECT_FALSE(reaches(target, tls_.server));
  // Now the two files change places: the pin holds the right authority and the platform roots the
  // wrong one. The first half shows that the pin can refuse, this half that it can accept by
  // itself.
  target.security.pinnedCertificatePath = tls_.caPath;
  target.systemTrustRootsPath = otherPath;
  EXPECT_TRUE(reaches(target, tls_.server));
}

TEST_F(ClientConnectionTest, OnlyTheNamedMethodAcceptsLargeReplies) {
  // 15 MiB lies under the 20 MiB limit set below for one method, and 5 MiB lies over gRPC's
  // default of 4 MiB, so a single channel gives one success and one refusal.
  const std::string fifteenMiB(15 * 1024 * 1024, 'x');
  const std::string fiveMiB(5 * 1024 * 1024, 'y');
  tls_.server.onUnary("/test.Big/GetPlayersFull", [&](const auto&) {
    BytesValue reply;
    reply.set_value(fifteenMiB);
    return ScriptedGrpcServer::Reply::ok(reply.SerializeAsString());
  });
  tls_.server.onUnary("/test.Big/Other", [&](const auto&) {
    BytesValue reply;
    reply.set_value(fiveMiB);
    return ScriptedGrpcServer::Reply::ok(reply.SerializeAsString());
  });
  TransportTarget target = tls_.target();
  // The limit is keyed by service and method, so "Other" in the same service keeps the default.
  target.methodLimits = {{"test.Big", "GetPlayersFull", 20 * 1024 * 1024}};
  const auto channel = buildTlsTransport(target);

  const auto large = testing::runToCompletion(
      unaryCall<BytesValue>(channel, "/test.Big/GetPlayersFull", StringValue()));
  ASSERT_EQ(large.index(), 0u);
  EXPECT_EQ(std::get<0>(large).value().size(), fifteenMiB.size());

  const auto other =
      testing::runToCompletion(unaryCall<BytesValue>(channel, "/test.Big/Other", StringValue()));
  // Stops the test here if a reply came back, since std::get<1> on a variant that holds the reply
  // would throw.
  ASSERT_EQ(other.index(), 1u);
  try {
    // An exception of another type would pass the catch and fail the test, so the failure's type
    // is checked too.
    std::rethrow_exception(std::get<1>(other));
  } catch (const GrpcCallFailure& failure) {
    EXPECT_EQ(failure.statusCode(), 8);  // RESOURCE_EXHAUSTED
  }
}

}  // namespace
}  // namespace ostrel
