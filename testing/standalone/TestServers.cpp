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

namespace ostrel::testing {
namespace {

std::runtime_error failure(const QString& text) {
  return std::runtime_error(text.toStdString());
}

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
  world_ = std::make_unique<GameWorld>(clock, random, readPlayers(options.playersFile));

  const QDir output(options.outputDirectory.isEmpty() ? QDir::currentPath()
                                                      : options.outputDirectory);
  caPath_ = QFileInfo(output.filePath(caFileName)).absoluteFilePath();
  configPath_ = QFileInfo(output.filePath(appConfigFileName)).absoluteFilePath();
  writeFile(caPath_, ca_.certificatePem());

  server_ = std::make_unique<ScriptedGrpcServer>(
      ca_.issue({QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1")}), options.gamePort);
  world_->serveOn(*server_);

  writeFile(configPath_, appConfiguration(server_->port(), caPath_));
}

TestServers::~TestServers() = default;

int TestServers::gamePort() const {
  return server_->port();
}

QByteArray TestServers::appConfiguration(int gamePort, const QString& caPath) {
  const int step = gamePort <= 65535 - 3 ? 1 : -1;
  const QString host = QStringLiteral("localhost");
  const QJsonObject configuration{
      {QStringLiteral("GameServerHost"), host},
      {QStringLiteral("GameServerPort"), gamePort},
      {QStringLiteral("GamesServerHost"), host},
      {QStringLiteral("GamesServerPort"), gamePort + step},
      {QStringLiteral("MarketServerHost"), host},
      {QStringLiteral("MarketServerPort"), gamePort + 2 * step},
      {QStringLiteral("TradingServerHost"), host},
      {QStringLiteral("TradingServerPort"), gamePort + 3 * step},
      {QStringLiteral("TrustRootsFile"), caPath},
  };
  return QJsonDocument(configuration).toJson(QJsonDocument::Indented);
}

}  // namespace ostrel::testing
