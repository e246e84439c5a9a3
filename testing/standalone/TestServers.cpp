/*
 * Brings up the whole local setup in the constructor and takes it down in the destructor. The game
 * world is made first, since the games, market and trading worlds are built on it, and saved state
 * goes into the game and market worlds before their servers answer calls. One issued identity is
 * shared by the four gRPC servers, the image CDN and the OpenID provider. The provider is created
 * and destroyed by blocking calls into its own thread. The app configuration is written last,
 * because it names the ports and URLs of everything started before it.
 */
#include "testing/standalone/TestServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "testing/ScriptedGrpcServer.h"
#include "testing/TestOpenIdProvider.h"
#include "testing/standalone/CardArtCdn.h"

namespace ostrel::testing {
namespace {

std::runtime_error failure(const QString& text) {
  return std::runtime_error(text.toStdString());
}

// An empty path gives an empty document, which stands for the built-in list further on. An empty
// file therefore has to be an error: returned as it is, it would silently serve the built-in
// players instead.
QByteArray readPlayers(const QString& path) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw failure(QStringLiteral("cannot read the player list ") + path + QStringLiteral(": ") +
                  file.errorString());
  }
  QByteArray document = file.readAll();
  if (document.isEmpty())
    throw failure(QStringLiteral("the player list ") + path + QStringLiteral(" is empty"));
  return document;
}

// Turns an AppError into the std::runtime_error that the constructor promises, with the path added
// to the reason.
void writeFile(const QString& path, const QByteArray& data) {
  try {
    AtomicFile::write(path, data);
  } catch (const AppError& error) {
    throw failure(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + error.message());
  }
}

}  // namespace

TestServers::TestServers(const Options& options, Clock& clock, RandomSource& random) {
  if (options.gamePort < 0 || options.gamePort > 65535) {
    throw failure(QStringLiteral("the port %1 is out of range").arg(options.gamePort));
  }
  const QByteArray players = readPlayers(options.playersFile);
  world_ = std::make_unique<GameWorld>(clock, random, players, options.offers);
  // Kept outside the block because it is used in two steps: the game part is moved out now, the
  // ended listings are read once the market world exists.
  std::optional<SavedWorlds> saved;
  if (!options.stateFile.isEmpty()) {
    stateFile_ = std::make_unique<WorldStateFile>(options.stateFile);
    saved = stateFile_->load();
    if (saved) world_->restore(std::move(saved->game));
  }
  gamesWorld_ = std::make_unique<GamesWorld>(clock, random, *world_);
  gamesWorld_->setQuickMatchOpponent(true);
  if (options.demoBoards) gamesWorld_->seedDemoBoards();
  marketWorld_ = std::make_unique<MarketWorld>(clock, random, *world_);
  if (saved) marketWorld_->restoreEndedListings(saved->endedListings);
  // The listener is set after both restores, so no save through it can record a half-restored
  // state, and after `marketWorld_` is made, since a save reads that world too.
  if (stateFile_) {
    world_->setChangeListener([this] {
      stateFile_->save(
          [this] { return SavedWorlds(world_->saved(), marketWorld_->endedListings()); });
    });
  }
  tradingWorld_ = std::make_unique<TradingWorld>(clock, random, *world_);
  // Someone to trade with when the app runs alone.
  if (options.demoTrader) tradingWorld_->addDemoTrader();

  const QDir output(options.outputDirectory.isEmpty() ? QDir::currentPath()
                                                      : options.outputDirectory);
  caPath_ = QFileInfo(output.filePath(caFileName)).absoluteFilePath();
  configPath_ = QFileInfo(output.filePath(appConfigFileName)).absoluteFilePath();
  writeFile(caPath_, ca_.certificatePem());

  const TestCertificateAuthority::Identity identity =
      ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")});
  const Ports wanted = options.gamePort == 0 ? Ports{} : Ports::after(options.gamePort);
  server_ = std::make_unique<ScriptedGrpcServer>(identity, wanted.game);
  gamesServer_ = std::make_unique<ScriptedGrpcServer>(identity, wanted.games);
  marketServer_ = std::make_unique<ScriptedGrpcServer>(identity, wanted.market);
  tradingServer_ = std::make_unique<ScriptedGrpcServer>(identity, wanted.trading);
  world_->serveOn(*server_);
  gamesWorld_->serveOn(*gamesServer_);
  marketWorld_->serveOn(*marketServer_);
  tradingWorld_->serveOn(*tradingServer_);
  if (options.hostile) {
    for (ScriptedGrpcServer* server :
         {server_.get(), gamesServer_.get(), marketServer_.get(), tradingServer_.get()})
      serveHostile(*server, *options.hostile);
  }
  // Before the provider's thread, which a failure here would leave running.
  cardArt_ = std::make_unique<CardArtCdn>(
      identity, players.isEmpty() ? GameWorld::builtInPlayersDocument() : players);
  startOpenIdProvider(identity, clock, random);

  // Takes the ports from the running servers rather than from `wanted`, whose numbers are all 0
  // when free ports were asked for.
  writeFile(configPath_, appConfiguration(ports(), caPath_, signIn_, cardArt_->baseUrl()));
}

// The program's main thread waits for a signal and runs no event loop; the provider gets one.
void TestServers::startOpenIdProvider(const TestCertificateAuthority::Identity& identity,
                                      Clock& clock, RandomSource& random) {
  openIdThread_.setObjectName(QStringLiteral("TestOpenIdProvider"));
  openIdThread_.start();
  // An object that belongs to the provider's thread makes invokeMethod run the lambda there. The
  // call blocks until the lambda is done, so its captures by reference stay valid and `listening`
  // and `signIn_` can be read right after it. Called from the provider's own thread, it would
  // deadlock.
  QObject context;
  context.moveToThread(&openIdThread_);
  bool listening = false;
  QMetaObject::invokeMethod(
      &context,
      [&] {
        openId_ = std::make_unique<TestOpenIdProvider>(identity, clock, random,
                                                       QStringList{googleClientId, appleClientId});
        listening = openId_->port() != 0 && openId_->listenForBrowsers();
        signIn_ = {openId_->browserAuthorizationEndpoint(), openId_->tokenEndpoint()};
      },
      Qt::BlockingQueuedConnection);
  // The destructor does not run for an object whose constructor throws, so the thread has to be
  // stopped here; destroying a running QThread aborts the program.
  if (!listening) {
    stopOpenIdProvider();
    throw failure(QStringLiteral("cannot listen for the OpenID provider"));
  }
}

// Does nothing when the thread is not running. Otherwise the provider is destroyed on its thread
// before quit(), because a call queued after the event loop has ended would not run, and wait()
// lets the thread finish before its QThread goes away.
void TestServers::stopOpenIdProvider() {
  if (!openIdThread_.isRunning()) return;
  QObject context;
  context.moveToThread(&openIdThread_);
  QMetaObject::invokeMethod(
      &context, [this] { openId_.reset(); }, Qt::BlockingQueuedConnection);
  openIdThread_.quit();
  openIdThread_.wait();
}

TestServers::~TestServers() {
  stopOpenIdProvider();
}

QString TestServers::imageCdnBaseUrl() const {
  return cardArt_->baseUrl();
}

int TestServers::gamePort() const {
  return server_->port();
}

TestServers::Ports TestServers::ports() const {
  return {server_->port(), gamesServer_->port(), marketServer_->port(), tradingServer_->port()};
}

TestServers::Ports TestServers::Ports::after(int gamePort) {
  // Counts upwards while all four ports fit: 50443 gives 50444, 50445 and 50446, and 65532 still
  // reaches 65535. From 65533 on it counts down, giving 65532, 65531 and 65530.
  const int step = gamePort <= 65535 - 3 ? 1 : -1;
  return {gamePort, gamePort + step, gamePort + 2 * step, gamePort + 3 * step};
}

QByteArray TestServers::appConfiguration(const Ports& ports, const QString& caPath,
                                         const SignInEndpoints& signIn,
                                         const QString& imageCdnBaseUrl) {
  const QString host = QStringLiteral("localhost");
  QJsonObject configuration{
      {QStringLiteral("GameServerHost"), host},
      {QStringLiteral("GameServerPort"), ports.game},
      {QStringLiteral("GamesServerHost"), host},
      {QStringLiteral("GamesServerPort"), ports.games},
      {QStringLiteral("MarketServerHost"), host},
      {QStringLiteral("MarketServerPort"), ports.market},
      {QStringLiteral("TradingServerHost"), host},
      {QStringLiteral("TradingServerPort"), ports.trading},
      {QStringLiteral("TrustRootsFile"), caPath},
  };
  if (!imageCdnBaseUrl.isEmpty()) {
    configuration.insert(QStringLiteral("ImageCDNBaseURL"), imageCdnBaseUrl);
  }
  // The token endpoint alone decides whether sign-in is configured. Both providers get the same
  // endpoints and differ only in client id; the prefix builds keys such as "GoogleSignInClientID".
  if (!signIn.tokenEndpoint.isEmpty()) {
    const std::pair<QString, QString> providers[] = {
        {QStringLiteral("GoogleSignIn"), googleClientId},
        {QStringLiteral("AppleSignIn"), appleClientId}};
    for (const auto& [prefix, clientId] : providers) {
      configuration.insert(prefix + QStringLiteral("ClientID"), clientId);
      configuration.insert(prefix + QStringLiteral("AuthorizationEndpoint"),
                           signIn.authorizationEndpoint);
      configuration.insert(prefix + QStringLiteral("TokenEndpoint"), signIn.tokenEndpoint);
    }
  }
  return QJsonDocument(configuration).toJson(QJsonDocument::Indented);
}

}  // namespace ostrel::testing
