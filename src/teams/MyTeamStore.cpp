/*
 * Keeps one user's squads in memory and mirrors them to an encrypted file through a serial queue.
 * Changes are made to the list first, then announced, then queued as a write of a snapshot, so
 * callers don't wait for the disk. Loading is the exception: it blocks on the same queue, which
 * puts it behind earlier writes. The path, the list and the unreadable flag belong together and
 * are set together when a user is loaded.
 */
#include "teams/MyTeamStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "net/SignedInAccount.h"
#include "platform/AppConfiguration.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/SerialQueue.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"
#include "teams/Formations.h"
#include "teams/TeamsKeys.h"

namespace ostrel {

namespace {

// The first non-empty value wins: the given one, then the app configuration's, then the fallback.
// An empty configured string counts as not set.
QString configured(const QString& given, QLatin1StringView setting, QLatin1StringView fallback) {
  if (!given.isEmpty()) return given;
  const QString value = AppConfiguration::shared().value(QString(setting)).toString();
  return value.isEmpty() ? QString(fallback) : value;
}

// A version-4 UUID from the injected random source.
QUuid randomUuid(RandomSource& random) {
  QByteArray bytes = random.bytes(16);
  // The high half of byte 6 becomes the version and the top two bits of byte 8 become the variant
  // 10. For example, 0xAB in byte 6 turns into 0x4B, and 0xFF in byte 8 into 0xBF.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  return QUuid::fromRfc4122(bytes);
}

// A free name beside `path` for an unreadable file, within the 255 bytes of a file name.
QString asidePath(const QString& path) {
  // Cutting the name to 230 leaves 25 of the 255 for the infix and the number. Numbers count up
  // from 1 until one is free, so files set aside earlier are kept.
  const QFileInfo info(path);
  const QString base = info.fileName().left(230);
  for (int number = 1;; ++number) {
    const QString candidate =
        info.dir().filePath(base + TeamsKeys::unreadableFileInfix + QString::number(number));
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

void moveAside(const QString& path) {
  if (!QFileInfo::exists(path)) return;
  if (!QFile::rename(path, asidePath(path)))
    consoleLine(QStringLiteral("[MyTeamStore] The unreadable squads file stays in place"));
}

}  // namespace

MyTeamStore::MyTeamStore() : MyTeamStore(Environment{}) {}

// Members are initialised in the order of their declaration, so env_ has to stay declared before
// key_, whose derivation reads it.
MyTeamStore::MyTeamStore(Environment environment, QObject* parent)
    : QObject(parent),
      env_(std::move(environment)),
      key_(deriveSealingKey(configured(env_.keyInput, TeamsKeys::teamsKeyInputSetting,
                                       TeamsKeys::defaultTeamsKeyInput),
                            configured(env_.keySalt, TeamsKeys::teamsKeySaltSetting,
                                       TeamsKeys::defaultTeamsKeySalt))),
      queue_(std::make_unique<SerialQueue>(QString(TeamsKeys::persistenceQueueLabel))) {
  // These defaults must be in place before the load below, because building the path dereferences
  // env_.settings.
  if (!env_.settings) env_.settings = &Settings::standard();
  if (!env_.random) env_.random = &systemRandom();
  if (env_.directory.isEmpty()) env_.directory = Paths::documentsDirectory();
  // Queued: a sign-out removes the user name and then resets, which must still reach the file
  // of the user that was signed in.
  connect(
      env_.settings, &Settings::valueChanged, this,
      [this](const QString& key) {
        // Comparing paths skips the reload when the name is written again unchanged or has changed
        // back by the time this queued call runs.
        if (key == PlayersKeys::currentUsername && pathForCurrentUser() != filePath_)
          loadForCurrentUser();
      },
      Qt::QueuedConnection);
  loadForCurrentUser();
}

MyTeamStore::~MyTeamStore() = default;

MyTeamStore& MyTeamStore::shared() {
  static MyTeamStore* store = new MyTeamStore();
  return *store;
}

// The pointer leads into teams_, so a change of the list can invalidate it. Null means that no
// entry has the id.
const MyTeam* MyTeamStore::team(const QUuid& id) const {
  for (const MyTeam& candidate : teams_)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

// Slot ids are the template indexes, so eleven templates give 0 to 10. The clock is read once,
// which makes both dates of a new squad equal.
MyTeam MyTeamStore::makeTeam(const QString& name, const QString& formation) const {
  MyTeam team;
  const FormationTemplates& templates = formationTemplatesOrFallback(formation);
  for (std::size_t index = 0; index < templates.size(); ++index)
    team.slots.push_back(
        {static_cast<std::int64_t>(index), std::nullopt, templates[index].position});
  team.id = randomUuid(*env_.random);
  Clock& clock = env_.clock ? *env_.clock : Clock::shared();
  team.updatedAt = referenceDateSeconds(clock.now().toMSecsSinceEpoch());
  team.createdAt = team.updatedAt;
  team.name = name;
  team.formation = formation;
  return team;
}

void MyTeamStore::upsert(const MyTeam& team) {
  bool replaced = false;
  for (MyTeam& entry : teams_) {
    if (entry.id == team.id) {
      entry = team;
      replaced = true;
      break;
    }
  }
  if (!replaced) teams_.push_back(team);
  Q_EMIT teamsChanged();
  persist();
}

void MyTeamStore::removeTeam(const QUuid& id) {
  // The signal and the write follow even when no entry matched.
  std::erase_if(teams_, [&id](const MyTeam& team) { return team.id == id; });
  Q_EMIT teamsChanged();
  persist();
}

void MyTeamStore::persist() {
  // Must be queued ahead of the write, or the new file would replace the unreadable one before it
  // is renamed.
  queueMoveAsideIfNeeded();
  std::vector<MyTeam> snapshot = teams_;
  RandomSource* random = env_.random;
  // The job gets copies of the list, path and key, so later edits or a change of user cannot alter
  // a write already queued. The random source is only pointed to and must outlive the queued work.
  queue_->async([snapshot = std::move(snapshot), path = filePath_, key = key_, random] {
    try {
      const QByteArray sealed = AesGcm::seal(encodeMyTeams(snapshot), key, *random);
      AtomicFile::write(path, sealed);
    } catch (const std::exception&) {
      consoleLine(QStringLiteral("[MyTeamStore] The squads could not be written"));
    }
  });
}

void MyTeamStore::reset() {
  setTeams({});
  // An unreadable file is renamed first, so the removal queued next finds nothing at that path and
  // the renamed copy remains.
  queueMoveAsideIfNeeded();
  queue_->async([path = filePath_] { QFile::remove(path); });
}

void MyTeamStore::waitForPendingWork() {
  // The queue runs one item at a time in order, so an empty item returns only once those before it
  // are done.
  queue_->sync([] {});
}

QCoro::Task<void> MyTeamStore::pendingWorkFinished() {
  return queue_->queuedWorkFinished();
}

// The same input and salt give the same key. Changing either setting makes files sealed before
// unreadable.
SymmetricKey MyTeamStore::deriveSealingKey(const QString& keyInput, const QString& keySalt) {
  return hkdfSha256(keyInput.toUtf8(), keySalt.toUtf8(), QByteArray(), AesGcm::kKeySize);
}

std::optional<std::vector<MyTeam>> MyTeamStore::decodeSealedFile(const QByteArray& data,
                                                                 const SymmetricKey& key) {
  // Refuses data too short to hold a nonce and a tag. With 12 and 16 bytes, 27 is refused and 28,
  // an empty payload, goes on to be opened.
  if (data.size() <= AesGcm::kNonceSize + AesGcm::kTagSize - 1) return std::nullopt;
  try {
    return decodeMyTeams(AesGcm::open(data, key));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void MyTeamStore::setTeams(std::vector<MyTeam> teams) {
  teams_ = std::move(teams);
  Q_EMIT teamsChanged();
}

void MyTeamStore::loadForCurrentUser() {
  filePath_ = pathForCurrentUser();
  // Behind the writes still queued, so a user who comes back reads what was written last.
  struct Loaded {
    bool exists = false;
    std::optional<std::vector<MyTeam>> teams;
  };
  const Loaded loaded = queue_->sync([path = filePath_, key = key_] {
    Loaded result;
    QFile file(path);
    result.exists = file.exists();
    if (!result.exists) return result;
    if (file.open(QIODevice::ReadOnly)) result.teams = decodeSealedFile(file.readAll(), key);
    return result;
  });
  // A missing file is just an empty list. One that exists but cannot be opened, decrypted or
  // decoded also gives an empty list, but sets the flag so that it is kept aside later.
  fileUnreadable_ = loaded.exists && !loaded.teams;
  setTeams(loaded.teams.value_or(std::vector<MyTeam>()));
}

// Clearing the flag here limits this to one rename per load. Loading alone never moves the file;
// the first write or reset does.
void MyTeamStore::queueMoveAsideIfNeeded() {
  if (!fileUnreadable_) return;
  fileUnreadable_ = false;
  queue_->async([path = filePath_] { moveAside(path); });
}

// Follows the user name in the settings at the time of the call, whereas filePath_ stays with the
// user whose squads are loaded.
QString MyTeamStore::pathForCurrentUser() const {
  return env_.directory + QLatin1Char('/') +
         perUserFileName(TeamsKeys::teamsFilePrefix, SignedInAccount::name(*env_.settings),
                         TeamsKeys::teamsFileSuffix);
}

}  // namespace ostrel
