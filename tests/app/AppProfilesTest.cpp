#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>

#include "messages/game.pb.h"
#include "net/ConnectionSetup.h"
#include "net/GameClientKeys.h"
#include "net/GrpcCall.h"
#include "platform/AppConfiguration.h"
#include "platform/AppProfile.h"
#include "platform/SecretStore.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

// The waits are guards against a hang, not timings.
constexpr int kGuardMs = 120000;

// The local servers, run as scripts/run runs them; their configuration once they listen.
class ServersProgram {
public:
  explicit ServersProgram(const QString& output) : config_(output + "/app-config.json") {
    process_.setStandardOutputFile(output + "/servers.log");
    process_.setStandardErrorFile(output + "/servers.log", QIODevice::Append);
    process_.start(QStringLiteral(OSTREL_TEST_SERVERS_PROGRAM),
                   {"--port", "0", "--output", output, "--players", OSTREL_SAMPLE_PLAYERS});
  }
  ~ServersProgram() {
    process_.terminate();
    if (!process_.waitForFinished(30000)) process_.kill();
  }

  // The configuration is written once they listen.
  bool waitUntilListening() {
    const bool ended = QTest::qWaitFor(
        [&] { return QFileInfo(config_).size() > 0 || process_.state() == QProcess::NotRunning; },
        kGuardMs);
    return ended && QFileInfo(config_).size() > 0;
  }
  const QString& configPath() const { return config_; }

private:
  QProcess process_;
  QString config_;
};

// One app process, signed in by the stored session and quitting once it is ready.
class AppProgram {
public:
  AppProgram(const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(OSTREL_APP_EXECUTABLE), {});
  }
  ~AppProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(30000);
    }
  }

  // Whether it said it was signed in and ended by itself.
  bool waitUntilSignedInAndGone() {
    const bool ended = process_.waitForFinished(kGuardMs);
    output_ += process_.readAll();
    return ended && output_.contains("ostrel-startup signed-in ");
  }
  const QByteArray& output() const { return output_; }

private:
  QProcess process_;
  QByteArray output_;
};

std::shared_ptr<grpc::Channel> gameChannel(const AppConfiguration& configuration) {
  TransportTarget target;
  target.host = configuration.gameServer().host;
  target.port = configuration.gameServer().port;
  target.authority = target.host;
  target.systemTrustRootsPath = configuration.trustRootsFile();
  return buildTlsTransport(target);
}

// A verified account of its own (a provider sign-in), and its session token.
QString signIn(const std::shared_ptr<grpc::Channel>& channel, const QString& email) {
  game::LoginRequest request;
  request.set_username(email.toStdString());
  request.set_password(("google:" + email).toStdString());
  const auto reply =
      testing::valueOf(unaryCall<game::LoginResponse>(channel, "/game.GameService/Login", request));
  return QString::fromStdString(reply.session_token());
}

QStringList filesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(it.next());
  return files;
}

// Two apps of two profiles, run side by side against one set of servers, each signed in as its
// own account: each keeps its files in its own folders and its secrets in its own items.
TEST(AppProfiles, TwoProfilesSideBySideShareNoFileAndNoSecretItem) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString serversDir = root.filePath("servers");
  QDir().mkpath(serversDir);
  ServersProgram servers(serversDir);
  ASSERT_TRUE(servers.waitUntilListening());
  const AppConfiguration configuration = AppConfiguration::fromFile(servers.configPath());
  const auto channel = gameChannel(configuration);

  // Names of this run alone, as the secret store is shared with other tests.
  const QString run = QUuid::createUuid().toString(QUuid::Id128).left(12);
  struct Instance {
    AppProfile profile;
    QString token;
  };
  std::vector<Instance> instances;
  for (const QString& name : {"first-" + run, "second-" + run}) {
    instances.push_back({*AppProfile::named(name), signIn(channel, name + "@example.test")});
    ASSERT_FALSE(instances.back().token.isEmpty());
  }
  ASSERT_NE(instances[0].token, instances[1].token);

  const QString auth = configuration.appIdentifier() + QString(kKeychainServiceSuffix);
  SecretStore& store = SecretStore::system();
  for (const Instance& instance : instances) {
    testing::valueOf(store.save(instance.profile.secretService(auth),
                                QString(KeychainAccount::sessionToken), instance.token.toUtf8()));
  }

  // One home for both, as on one machine. The windows are drawn off screen by the software scene
  // graph: what is tested here are files and secrets, so no shader is compiled in a home that has
  // none yet, and no window takes the focus from another test's window on the shared display.
  const QString home = root.filePath("home");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QUICK_BACKEND", "software");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", home);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "TMPDIR"}) {
    const QString dir = home + "/" + QString::fromLatin1(variable).toLower();
    QDir().mkpath(dir);
    environment.insert(QString::fromLatin1(variable), dir);
  }
  environment.insert(QString::fromLatin1(AppConfiguration::environmentVariable),
                     servers.configPath());
  environment.insert("OSTREL_STARTUP_PROBE", "1");

  std::vector<std::unique_ptr<AppProgram>> apps;
  for (const Instance& instance : instances) {
    QProcessEnvironment own = environment;
    own.insert(QString::fromLatin1(AppProfile::environmentVariable), instance.profile.name());
    apps.push_back(std::make_unique<AppProgram>(own));
  }
  for (std::size_t i = 0; i < apps.size(); ++i) {
    EXPECT_TRUE(apps[i]->waitUntilSignedInAndGone())
        << instances[i].profile.name().toStdString() << ":\n"
        << apps[i]->output().toStdString();
  }

  // Every file either app wrote lies in the folders of exactly one profile.
  QMap<QString, QStringList> filesOf;
  for (const QString& file : filesBelow(home)) {
    const QString relative = QDir(home).relativeFilePath(file);
    const QString folder = relative.section('/', 1, 1);  // below xdg_config_home and the others
    QStringList owners;
    for (const Instance& instance : instances) {
      if (folder == instance.profile.applicationName("ostrel"))
        owners.append(instance.profile.name());
    }
    if (folder.startsWith("ostrel") || owners.size() > 0) {
      EXPECT_EQ(owners.size(), 1) << relative.toStdString();
    }
    for (const QString& owner : owners) filesOf[owner].append(relative);
  }
  for (const Instance& instance : instances) {
    SCOPED_TRACE(instance.profile.name().toStdString());
    EXPECT_TRUE(filesOf.value(instance.profile.name())
                    .contains("xdg_config_home/" + instance.profile.applicationName("ostrel") +
                              "/settings.ini"))
        << filesOf.value(instance.profile.name()).join('\n').toStdString();
  }

  // Each profile's secret items are its own: every item of the app is found under its profile's
  // service with that profile's value, never one value under both.
  const std::pair<QString, QString> items[] = {
      {auth, QString(KeychainAccount::sessionToken)},
      {auth, QString(KeychainAccount::tradingSessionToken)},
      {auth, QString(KeychainAccount::tradingDisplayName)},
      {QString(PlayersKeys::cacheSealingKeyService), QString(PlayersKeys::cacheSealingKeyAccount)},
  };
  for (const auto& [service, account] : items) {
    SCOPED_TRACE(account.toStdString());
    std::vector<std::optional<QByteArray>> values;
    for (const Instance& instance : instances) {
      values.push_back(
          testing::valueOf(store.load(instance.profile.secretService(service), account)));
    }
    if (values[0] && values[1]) {
      EXPECT_NE(*values[0], *values[1]);
    }
  }
  for (const Instance& instance : instances) {
    EXPECT_EQ(testing::valueOf(store.load(instance.profile.secretService(auth),
                                          QString(KeychainAccount::sessionToken))),
              instance.token.toUtf8());
  }

  for (const Instance& instance : instances) {
    for (const auto& [service, account] : items) {
      testing::valueOf(store.remove(instance.profile.secretService(service), account));
    }
  }
}

}  // namespace
}  // namespace ostrel
