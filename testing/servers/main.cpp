// ostrel-test-servers: the local servers that scripts/run starts the app against.
#include <signal.h>
#include <chrono>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "net/GrpcLogRedirection.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Crypto.h"
#include "platform/Random.h"
#include "testing/standalone/TestServers.h"

namespace {

using ostrel::testing::TestServers;

// Writes one line to stderr and hands back exit status 1, so that a check in main can report and
// leave in a single return statement.
int fail(const QString& reason) {
  std::fprintf(stderr, "ostrel-test-servers: %s\n", qPrintable(reason));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  ostrel::Crypto::keepUntilProcessEnd();
  // The stop signals are taken by sigwait below. They are blocked before any thread starts, so
  // that every thread of the gRPC runtime inherits the mask and none of them is killed by one.
  sigset_t stopSignals;
  // A sigset_t on the stack starts with undefined contents, so it is emptied before the two
  // signals are added.
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // sigwait also needs this: POSIX requires the awaited signals to be blocked in the calling
  // thread. A signal that arrives while the servers are still starting stays pending and is picked
  // up by sigwait later, instead of ending the process halfway.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // No exec() follows, because the main thread ends up in sigwait. Anything that needs an event
  // loop must therefore bring a thread with a loop of its own.
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ostrel-test-servers"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Serves game.GameService, games.GamesService, market.MarketplaceService and "
      "trading.TradingService over TLS on 127.0.0.1, each on a port of its own, with a small "
      "shared world, an OpenID provider for the Google and Apple sign-in (it approves every "
      "request at once) and an HTTPS image CDN with generated art for every card of the player "
      "list, and writes the CA certificate and an app configuration that reaches them. "
      "Runs until SIGINT or SIGTERM."));
  parser.addHelpOption();
  // The default is given twice: as text in the help and as the option's value. Both come from the
  // same constant, so the help stays true when the constant changes.
  const QCommandLineOption portOption(
      QStringLiteral("port"),
      QStringLiteral("Port of the game server; the games, marketplace and trading servers take "
                     "the next three (default %1; 0: any free ports).")
          .arg(TestServers::kDefaultGamePort),
      QStringLiteral("port"), QString::number(TestServers::kDefaultGamePort));
  const QCommandLineOption outputOption(
      QStringLiteral("output"),
      QStringLiteral("Folder for %1 and %2 (default: the current folder).")
          .arg(TestServers::caFileName, TestServers::appConfigFileName),
      QStringLiteral("folder"), QDir::currentPath());
  const QCommandLineOption playersOption(
      QStringLiteral("players"),
      QStringLiteral("Player list document served by GetPlayersFull (default: a built-in one)."),
      QStringLiteral("file"));
  const QCommandLineOption stateOption(
      QStringLiteral("state"),
      QStringLiteral("Keeps accounts, sessions and holdings in this file over a restart "
                     "(default: in memory only)."),
      QStringLiteral("file"));
  const QCommandLineOption lightningOption(
      QStringLiteral("lightning-every"),
      QStringLiteral("A lightning round every so many minutes, lasting half of them (default: one "
                     "a day at 18:15 UTC for 15 minutes)."),
      QStringLiteral("minutes"));
  const QCommandLineOption demoBoardsOption(
      QStringLiteral("demo-boards"),
      QStringLiteral("Puts made-up managers on the five leaderboards (default: empty boards)."));
  const QCommandLineOption demoTraderOption(
      QStringLiteral("demo-trader"),
      QStringLiteral("Adds a trader who accepts every invite, joins every random trade and "
                     "invites each new trader once."));
  const QCommandLineOption hostileOption(
      QStringLiteral("hostile"),
      QStringLiteral("Rewrites every reply with one family of faults: %1 (default: none). Session "
                     "tokens and the app configuration are left alone.")
          .arg(ostrel::testing::hostileFamilyNames()),
      QStringLiteral("family"));
  const QCommandLineOption listLengthOption(
      QStringLiteral("huge-list-length"),
      QStringLiteral("How long the huge-lists family makes each list at most, short of the 4 MiB "
                     "receive limit (default: %1).")
          .arg(ostrel::testing::kHugeListLength),
      QStringLiteral("entries"));
  parser.addOptions({portOption, outputOption, playersOption, stateOption, lightningOption,
                     demoBoardsOption, demoTraderOption, hostileOption, listLengthOption});
  // process() ends the program by itself for --help, an unknown option or a missing value, so the
  // code below sees only options that parsed. What their values mean is still unchecked at this
  // point.
  parser.process(application);
  // The program takes options only. Without this check a stray word, such as a port typed without
  // --port, would be ignored and the defaults used.
  if (!parser.positionalArguments().isEmpty()) {
    return fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
  }

  TestServers::Options options;
  // toInt returns 0 for text that is no number, and 0 is a valid choice here (any free ports), so
  // only the flag tells "0" from "abc".
  bool portOk = false;
  options.gamePort = parser.value(portOption).toInt(&portOk);
  if (!portOk || options.gamePort < 0 || options.gamePort > 65535) {
    return fail(QStringLiteral("the port must be a number from 0 to 65535, not ") +
                parser.value(portOption));
  }
  options.outputDirectory = parser.value(outputOption);
  // An option that was not given and has no default yields an empty string, so an empty
  // playersFile or stateFile stands for "not given".
  options.playersFile = parser.value(playersOption);
  options.stateFile = parser.value(stateOption);
  options.demoBoards = parser.isSet(demoBoardsOption);
  options.demoTrader = parser.isSet(demoTraderOption);
  // An unknown family name ends the program with the list of valid ones. The list length is read
  // only inside this branch, since it belongs to the hostile options, which stay unset without a
  // family.
  if (parser.isSet(hostileOption)) {
    const auto family = ostrel::testing::hostileFamilyNamed(parser.value(hostileOption));
    if (!family) {
      return fail(QStringLiteral("the hostile family must be one of ") +
                  ostrel::testing::hostileFamilyNames() + QStringLiteral(", not ") +
                  parser.value(hostileOption));
    }
    options.hostile = ostrel::testing::HostileOptions{.family = *family};
    if (parser.isSet(listLengthOption)) {
      bool lengthOk = false;
      const int length = parser.value(listLengthOption).toInt(&lengthOk);
      // Both ends are allowed. toInt takes plain whole numbers only, so "1e6" is refused although
      // its value would be in range.
      if (!lengthOk || length < 1 || length > 1000000) {
        return fail(QStringLiteral("the huge list length must be 1 to 1000000, not ") +
                    parser.value(listLengthOption));
      }
      options.hostile->hugeListLength = length;
    }
  }
  // When the option is absent lightningEvery stays unset, which GameOffers::lightningRound takes
  // as the daily round. With 90 it gives a round every 90 minutes that lasts 45.
  if (parser.isSet(lightningOption)) {
    bool minutesOk = false;
    const int minutes = parser.value(lightningOption).toInt(&minutesOk);
    if (!minutesOk || minutes < 1 || minutes > 24 * 60) {
      return fail(QStringLiteral("the lightning round interval must be 1 to 1440 minutes, not ") +
                  parser.value(lightningOption));
    }
    options.offers.lightningEvery = std::chrono::minutes(minutes);
  }

  // Failures reach the console as one line of ours, not as the runtime's log.
  ostrel::installGrpcLogRedirection();
  // The servers live inside this block. Leaving it after the signal destroys them before main
  // returns, and an exception while they start becomes one error line and status 1.
  try {
    TestServers servers(options, ostrel::Clock::system(), ostrel::systemRandom());
    const TestServers::Ports ports = servers.ports();
    // Printed only once the constructor has returned and the ports are known. With --port 0 this
    // line tells the user which ports were picked.
    std::printf(
        "Ready: game.GameService on localhost:%d, games.GamesService on localhost:%d, "
        "market.MarketplaceService on localhost:%d, trading.TradingService on localhost:%d, "
        "sign-in at %s, card images at %s; app configuration in %s\n",
        ports.game, ports.games, ports.market, ports.trading,
        qPrintable(servers.signInEndpoints().authorizationEndpoint),
        qPrintable(servers.imageCdnBaseUrl()), qPrintable(servers.appConfigurationPath()));
    // stdout is fully buffered when it goes to a pipe or a file. Without the flush a script
    // waiting for "Ready" would not see it while the program runs.
    std::fflush(stdout);

    int received = 0;
    // Holds the main thread until one of the two signals arrives; which one it was makes no
    // difference to what follows.
    sigwait(&stopSignals, &received);
    ostrel::consoleLine(QStringLiteral("TestServers"), QStringLiteral("Stopping"));
  } catch (const std::exception& error) {
    return fail(QString::fromUtf8(error.what()));
  }
  return 0;
}
