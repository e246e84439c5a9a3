/*
 * Checks the sealed per-user file of owned card ids: how it is named, what it contains, what
 * happens when it cannot be read or written, and how overlapping operations take turns. The
 * fixture makes a new NewCardCache for nearly every step, so state passes between steps through
 * the file, the settings that name the user, and the sealing key. Replacing the key object over
 * the same secret store plays the next launch. The last test uses a store that holds back its
 * reads, to place a sign-out between asking for a write and the arrival of its key.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "net/SignedInAccount.h"
#include "platform/AppError.h"
#include "platform/Console.h"
#include "platform/Crypto.h"
#include "platform/OneShotEvent.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "players/CacheSealingKey.h"
#include "players/NewCardCache.h"
#include "players/PlayersKeys.h"
#include "support/AwaitTask.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::TaskWatcher;

// A secret store whose reads wait, while held, until the test lets them through: the sealing key
// of a launch's first use arrives only after what the test does meanwhile.
class HeldSecretStore final : public SecretStore {
public:
  // The strings are taken by value because the coroutine may be suspended at the gate after the
  // caller's own strings are gone.
  QCoro::Task<std::optional<QByteArray>> load(QString service, QString account) override {
    if (held_) co_await gate_;
    co_return co_await items_.load(std::move(service), std::move(account));
  }
  // Saving and removing never wait; only reads are held back.
  QCoro::Task<void> save(QString service, QString account, QByteArray data) override {
    return items_.save(std::move(service), std::move(account), std::move(data));
  }
  QCoro::Task<void> remove(QString service, QString account) override {
    return items_.remove(std::move(service), std::move(account));
  }
  void hold() { held_ = true; }
  // The flag is cleared before the gate opens, so a load started by whatever the gate wakes does
  // not stop at it.
  void release() {
    held_ = false;
    gate_.set();
  }

private:
  InMemorySecretStore items_;
  OneShotEvent gate_;
  bool held_ = false;
};

class NewCardCacheTest : public ::testing::Test {
protected:
  // Made anew for each use, so a sign-in between two steps applies to the next one.
  NewCardCache cache() { return NewCardCache(settings_, *key_); }

  // A failed task is recorded as a test failure, and the empty set only lets the test run on.
  // Unreadable files must therefore load as a success with no ids.
  QSet<QString> load() {
    const auto outcome = awaitTask(cache().load());
    EXPECT_TRUE(outcome.succeeded());
    return outcome.value.value_or(QSet<QString>{});
  }
  // Success here does not prove that a file was written: a failed write also ends in success and
  // shows only on the console.
  void save(const QSet<QString>& ids) { ASSERT_TRUE(awaitTask(cache().save(ids)).succeeded()); }
  SymmetricKey key() { return *awaitTask(key_->key()).value; }
  // Opens the file past NewCardCache, so tests can compare the exact bytes that were sealed.
  QByteArray plaintext() {
    QFile file(cache().fileURL());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return AesGcm::open(file.readAll(), key());
  }
  void writeFile(const QByteArray& bytes) {
    QFile file(cache().fileURL());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // Forgets the key in memory but keeps the store. The service must be the one used for key_
  // below, or the stored key would not be found.
  void nextLaunch() {
    key_ = std::make_unique<CacheSealingKey>(store_, QStringLiteral("test.caches"));
  }

  // The order of these members matters. They are built from the top down and destroyed from the
  // bottom up, so the folder exists before the paths and settings that use it, and key_ goes
  // before the store it was given.
  QTemporaryDir dir_;
  ScopedPathsRoot paths_{dir_.path()};
  Settings settings_{dir_.filePath("settings.ini")};
  InMemorySecretStore store_;
  std::unique_ptr<CacheSealingKey> key_ =
      std::make_unique<CacheSealingKey>(store_, QStringLiteral("test.caches"));
};

TEST_F(NewCardCacheTest, FileIsNamedAfterTheCurrentUser) {
  // A name with characters a file name cannot carry keeps them as "_" and is told apart by a
  // hash of itself.
  auto replaced = [](const char* readable, const QString& user) {
    // The hash is of the unchanged name, cut to 32 hex digits. It is needed because "a.b" and
    // "a_b" would otherwise both read "a_b".
    return QString("owned_cards_") + readable + "_" + Crypto::sha256Hex(user.toUtf8()).left(32) +
           ".json";
  };
  struct Case {
    std::optional<QString> user;
    QString fileName;
  };
  // One "_" replaces one code point: U+1F600 takes two UTF-16 units but gives a single "_", "e"
  // with U+0301 keeps its "e", and "../up" gives three before "up".
  const Case cases[] = {
      {std::nullopt, "owned_cards_anonymous.json"},
      {"alex_river-7", "owned_cards_alex_river-7.json"},
      {"a.b@c d", replaced("a_b_c_d", "a.b@c d")},
      {QString::fromUtf8("jörg"), replaced("j_rg", QString::fromUtf8("jörg"))},
      {QString::fromUtf8("e\u0301"), replaced("e_", QString::fromUtf8("e\u0301"))},
      {QString::fromUtf8("\U0001F600"), replaced("_", QString::fromUtf8("\U0001F600"))},
      {"../up", replaced("___up", "../up")},
  };
  for (const Case& c : cases) {
    if (c.user) {
      SignedInAccount::signIn(settings_, *c.user);
    } else {
      SignedInAccount::signOut(settings_);
    }
    EXPECT_EQ(cache().fileURL(), Paths::documentsDirectory() + "/" + c.fileName);
  }
}

TEST_F(NewCardCacheTest, ANameTooLongForAFileKeepsAPrefixAndAHashOfTheWhole) {
  const qsizetype limit = kMaxPerUserNamePartLength;
  const QString longest(limit, QLatin1Char('a'));
  const QString tooLong = longest + QLatin1Char('b');
  const QString email = QString(10000, QLatin1Char('x')) + QStringLiteral("@example.test");
  // The full hash has 64 hex digits, so the part is limit - 65 readable characters, "_" and the
  // hash, which is exactly limit characters.
  auto hashed = [limit](const QString& readable, const QString& whole) {
    const QString hash = Crypto::sha256Hex(whole.toUtf8());
    return readable.left(limit - 1 - hash.size()) + QLatin1Char('_') + hash;
  };
  struct Case {
    const char* name;
    QString user;
    QString part;
  };
  const Case cases[] = {
      {"as long as fits", longest, longest},
      {"one too many", tooLong, hashed(longest, tooLong)},
      {"a 10,000-character e-mail", email, hashed(QString(limit, QLatin1Char('x')), email)},
      // Past the limit in code points, which is what the part counts.
      {"non-ASCII beyond the limit", QString(limit, QChar(0xE9)) + QStringLiteral("z"),
       hashed(QString(limit, QLatin1Char('_')), QString(limit, QChar(0xE9)) + QStringLiteral("z"))},
  };
  // With only ASCII characters left, the length in characters is also the length in bytes, which
  // is what many file systems limit.
  const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString part = perUserNamePart(c.user);
    EXPECT_EQ(part, c.part);
    EXPECT_LE(part.size(), limit);
    EXPECT_TRUE(allowed.match(part).hasMatch());
    // The file can be written and read back under that name.
    SignedInAccount::signIn(settings_, c.user);
    // A silent console is what shows that the write worked, since save() passes even when it did
    // not.
    ConsoleCapture console;
    save({"card1"});
    EXPECT_TRUE(console.lines().isEmpty()) << console.lines().join('\n').toStdString();
    EXPECT_EQ(load(), QSet<QString>({"card1"}));
  }
  // Long names that only differ where the part has "_" still name different files.
  EXPECT_NE(perUserNamePart(tooLong + QStringLiteral(".")),
            perUserNamePart(tooLong + QStringLiteral(",")));
}

TEST_F(NewCardCacheTest, AFailedSaveSaysSoOnTheConsole) {
  save({"a"});
  // A folder in the file's place cannot be replaced by a file.
  const QString blocked = cache().fileURL();
  // The file must go first, because a folder cannot be created where a file stands.
  ASSERT_TRUE(QFile::remove(blocked));
  ASSERT_TRUE(QDir().mkpath(blocked));
  ConsoleCapture console;
  save({"b"});
  ASSERT_EQ(console.lines().size(), 1);
  EXPECT_TRUE(console.lines().constFirst().startsWith(
      QStringLiteral("[NewCardCache] Could not save the owned cards: ")))
      << console.lines().constFirst().toStdString();
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(NewCardCacheTest, SavesASortedSealedList) {
  save({});
  // An empty set is written as an empty list, not left out as a missing file.
  EXPECT_EQ(plaintext(), "[]");
  EXPECT_TRUE(load().isEmpty());

  save({"b", "a", QString::fromUtf8("é"), "B"});
  // A QSet has no fixed order, so the ids are sorted before sealing. The order is by character
  // code: B (0x42), a (0x61), b (0x62), é (0xE9), with é written as UTF-8 and not escaped.
  EXPECT_EQ(plaintext(), QByteArray("[\"B\",\"a\",\"b\",\"\xC3\xA9\"]"));
  EXPECT_EQ(load(), QSet<QString>({"a", "b", "B", QString::fromUtf8("é")}));
}

TEST_F(NewCardCacheTest, UnreadableFilesLoadAsTheEmptySet) {
  save({"a"});
  // Copied before the loop, which removes the file that the truncated and altered cases are made
  // from.
  const QByteArray sealed = [this] {
    QFile file(cache().fileURL());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  struct Case {
    const char* name;
    std::optional<QByteArray> file;
  };
  // The object, number and broken JSON cases are sealed under the right key, so they get past
  // decryption and test the check of the content. One number spoils the whole list: "a" is not
  // kept from ["a",1].
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", QByteArray()},
      {"27 bytes", QByteArray(27, '\0')},
      {"truncated", sealed.left(sealed.size() - 3)},
      {"altered", QByteArray(sealed).replace(14, 1, "\x01")},
      {"sealed under another key", AesGcm::seal("[\"a\"]", SymmetricKey::random256())},
      {"an object inside", AesGcm::seal("{\"a\":1}", key())},
      {"a number in the list", AesGcm::seal("[\"a\",1]", key())},
      {"not JSON inside", AesGcm::seal("[\"a\"", key())},
      {"plain JSON", QByteArray("[\"a\"]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the missing case would load the file saved at the top.
    QFile::remove(cache().fileURL());
    if (c.file) writeFile(*c.file);
    EXPECT_TRUE(load().isEmpty());
  }
}

TEST_F(NewCardCacheTest, FileSealedInOneLaunchOpensInTheNext) {
  save({"card1", "card2"});
  nextLaunch();
  EXPECT_EQ(load(), QSet<QString>({"card1", "card2"}));
}

TEST_F(NewCardCacheTest, FileSealedWithAProcessOnlyKeyIsEmptyInTheNextLaunch) {
  store_.setUnavailable(true);
  nextLaunch();
  save({"card1"});
  EXPECT_EQ(load(), QSet<QString>({"card1"}));
  // The store is still unavailable, so this launch makes another key, which cannot open the file
  // sealed under the last one.
  nextLaunch();
  EXPECT_TRUE(load().isEmpty());
}

TEST_F(NewCardCacheTest, MarksOpenedCardsMissingFromTheSetAsNew) {
  auto mark = [this](const QStringList& opened) {
    return *awaitTask(cache().markNewCards(opened)).value;
  };
  // There is no file yet, so both ids are new, and the repeated "a" counts once.
  EXPECT_EQ(mark({"a", "b", "a"}).newIds, QSet<QString>({"a", "b"}));
  EXPECT_EQ(load(), QSet<QString>({"a", "b"}));
  EXPECT_TRUE(mark({"b", "a"}).newIds.isEmpty());
  // With a and b owned, opening c and a makes only c new, while the owned set becomes the union of
  // both.
  const NewCardMarks third = mark({"c", "a"});
  EXPECT_EQ(third.newIds, QSet<QString>({"c"}));
  EXPECT_EQ(third.owned, QSet<QString>({"a", "b", "c"})) << "the owned set as saved";
  EXPECT_EQ(load(), QSet<QString>({"a", "b", "c"}));
}

TEST_F(NewCardCacheTest, ChecksThatOverlapTakeTurnsSoNoIdIsLost) {
  struct Case {
    const char* name;
    QSet<QString> refreshed;  // the sign-in refresh's owned set, when one runs first
  };
  const Case cases[] = {{"two pack openings at once", {}},
                        {"a pack opening during the sign-in refresh", {"s1", "s2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save({"owned"});
    // Two objects share one file, so the turns must be kept outside a single object.
    const NewCardCache one = cache();
    const NewCardCache two = cache();
    std::optional<QCoro::Task<void>> refresh;
    // A save replaces the whole set, so "owned" is included; without it, the first check would
    // report "owned" as new.
    if (!c.refreshed.isEmpty()) refresh.emplace(one.save(c.refreshed | QSet<QString>{"owned"}));
    // Temporary lists: the checks keep their own copies while they wait.
    QCoro::Task<NewCardMarks> first = one.markNewCards({"a", "owned"});
    // The first check adds "a", so the second, which reads after it, finds only "b" new. If both
    // read before either wrote, both would report "a", and the first writing last would lose "b".
    QCoro::Task<NewCardMarks> second = two.markNewCards({"b", "a"});
    if (refresh) {
      ASSERT_TRUE(awaitTask(std::move(*refresh)).succeeded());
    }
    const auto firstNew = awaitTask(std::move(first));
    const auto secondNew = awaitTask(std::move(second));
    EXPECT_EQ(firstNew.value->newIds, QSet<QString>({"a"}));
    EXPECT_EQ(secondNew.value->newIds, QSet<QString>({"b"}));
    EXPECT_EQ(load(), QSet<QString>({"owned", "a", "b"}) | c.refreshed);
  }
}

TEST_F(NewCardCacheTest, AnUnreadableFileMarksEveryOpenedCardNew) {
  // The unreadable file counts as an empty set, and the check's own save then replaces it with a
  // readable one.
  writeFile("not sealed");
  const auto marked = awaitTask(cache().markNewCards({"a", "b"}));
  EXPECT_EQ(marked.value->newIds, QSet<QString>({"a", "b"}));
  EXPECT_EQ(marked.value->owned, QSet<QString>({"a", "b"}));
  EXPECT_EQ(load(), QSet<QString>({"a", "b"}));
}

TEST_F(NewCardCacheTest, EachUserHasTheirOwnFile) {
  SignedInAccount::signIn(settings_, QStringLiteral("alex"));
  save({"a"});
  SignedInAccount::signIn(settings_, QStringLiteral("sam"));
  // A name without a file loads as empty, not as the ids of the account before it.
  EXPECT_TRUE(load().isEmpty());
  save({"s"});
  SignedInAccount::signIn(settings_, QStringLiteral("alex"));
  EXPECT_EQ(load(), QSet<QString>({"a"}));
}

TEST_F(NewCardCacheTest, AFetchedListKeepsWhatAnOpeningAddedMeanwhile) {
  save({"sold", "kept"});
  // This snapshot must be taken before the opening, since it is what tells old ids from those
  // added meanwhile.
  const QSet<QString> before = load();
  // A pack opened while the server's list was on its way.
  ASSERT_TRUE(awaitTask(cache().markNewCards({"opened"})).succeeded());
  // The file holds sold, kept and opened. Only "opened" is not in the snapshot, so it is added to
  // the fetched kept and traded-in, while "sold" is dropped because the server no longer lists it.
  ASSERT_TRUE(awaitTask(cache().saveFetchedCards({"kept", "traded-in"}, before)).succeeded());
  EXPECT_EQ(load(), QSet<QString>({"kept", "traded-in", "opened"}));
}

TEST_F(NewCardCacheTest, DeleteFileRemovesItAfterTheWritesQueuedBefore) {
  SignedInAccount::signIn(settings_, QStringLiteral("alex"));
  save({"a"});
  const QString path = cache().fileURL();
  // A save still queued when the account leaves cannot bring the file back.
  const NewCardCache leaving = cache();
  // Started but not waited for, so the removal is asked for behind it and has to run after it.
  TaskWatcher<void> late(leaving.save({"a", "b"}));
  ASSERT_TRUE(awaitTask(leaving.deleteFile()).succeeded());
  EXPECT_TRUE(late.wait().succeeded());
  EXPECT_FALSE(QFileInfo::exists(path));
  // A missing file is no failure.
  EXPECT_TRUE(awaitTask(cache().deleteFile()).succeeded());
}

// The first writes of a launch wait for the sealing key: one its account asked for just before
// it signed out is not queued after that sign-out's removal, so the file stays gone.
TEST_F(NewCardCacheTest, AWriteAskedForBeforeASignOutDoesNotBringTheFileBack) {
  enum class Write { save, markNewCards, saveFetchedCards };
  for (const Write write : {Write::save, Write::markNewCards, Write::saveFetchedCards}) {
    SCOPED_TRACE(static_cast<int>(write));
    SignedInAccount::signIn(settings_, QStringLiteral("alex"));
    HeldSecretStore secrets;
    auto sealingKey = std::make_unique<CacheSealingKey>(secrets, QStringLiteral("test.caches"));
    // Saved before the store is held: this stores the key and leaves a file, so its absence at the
    // end is the removal's work.
    ASSERT_TRUE(awaitTask(NewCardCache(settings_, *sealingKey).save({"a"})).succeeded());
    // Read while alex is signed in; after the sign-out, cache() would name the anonymous file.
    const QString path = cache().fileURL();
    // The next launch, whose key is still on its way.
    sealingKey = std::make_unique<CacheSealingKey>(secrets, QStringLiteral("test.caches"));
    // The new key object has no key in memory, so the write below waits at the gate before it can
    // seal anything.
    secrets.hold();
    const NewCardCache leaving(settings_, *sealingKey);
    // The three writes have different result types, so each has its own watcher, declared outside
    // the switch to live until it is waited for.
    std::optional<TaskWatcher<void>> saved;
    std::optional<TaskWatcher<NewCardMarks>> marked;
    std::optional<TaskWatcher<QSet<QString>>> merged;
    switch (write) {
      case Write::save:
        saved.emplace(leaving.save({"a", "b"}));
        break;
      case Write::markNewCards:
        marked.emplace(leaving.markNewCards({"b"}));
        break;
      case Write::saveFetchedCards:
        merged.emplace(leaving.saveFetchedCards({"a", "b"}, {}));
        break;
    }
    TaskWatcher<void> removal(leaving.deleteFile());
    SignedInAccount::signOut(settings_);
    // Only now can the write get its key, after the removal and the sign-out. It must still end in
    // success, but without leaving a file.
    secrets.release();
    EXPECT_TRUE(saved    ? saved->wait().succeeded()
                : marked ? marked->wait().succeeded()
                         : merged->wait().succeeded());
    EXPECT_TRUE(removal.wait().succeeded());
    EXPECT_TRUE(awaitTask(leaving.load()).succeeded());  // after every queued turn
    EXPECT_FALSE(QFileInfo::exists(path));
  }
}

}  // namespace
}  // namespace ostrel
