/*
 * Covers the three cache files of the collection: the cards, the groups and the list of image ids,
 * each with its encoder and decoder, and the path where a user's file lies. The encoders are
 * compared byte for byte, because files already on disk have to stay readable. The decoders return
 * either a complete payload or nothing, so a damaged file is never half used. The path tests
 * redirect the app's folders into a temporary directory and sign users in and out through the
 * settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "collection/CollectionCacheFiles.h"
#include "net/SignedInAccount.h"
#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "players/NewCardCache.h"

namespace ostrel {
namespace {

TEST(CollectionCardsFile, WritesTheDocumentAndReadsItBack) {
  // A quarter of a second is exact in binary, so the timestamp survives the way through text
  // without rounding. An empty group and a count of zero are included because both must be
  // written, not dropped.
  const CollectionCardsCachePayload payload{
      1735732800.25,
      {{"gold", {{"100001", 2}, {"id100001", 1}}}, {"unknown", {}}, {"s\u00e9", {{"x", 0}}}}};
  const QByteArray encoded = encodeCollectionCardsPayload(payload);
  // The keys have a fixed order and there is no white space between them. The accented letter is
  // written as its two UTF-8 bytes, not as a JSON escape.
  EXPECT_EQ(
      encoded,
      R"({"timestamp":1735732800.25,"groups":[{"name":"gold","cards":[{"id":"100001","count":2},)"
      R"({"id":"id100001","count":1}]},{"name":"unknown","cards":[]},)"
      "{\"name\":\"s\xC3\xA9\",\"cards\":[{\"id\":\"x\",\"count\":0}]}]}");
  EXPECT_EQ(decodeCollectionCardsPayload(encoded), payload);
}

TEST(CollectionCardsFile, ReadsForgivingOnlyWhereTheFormatAllows) {
  struct Case {
    const char* name;
    QByteArray document;
    std::optional<CollectionCardsCachePayload> expected;
  };
  // What matters for a count is its value, not its spelling: 2.0 is accepted as 2, 1.5 is refused,
  // and 9223372036854775808 is refused because it is one more than a signed 64-bit integer holds.
  // A negative count becomes 0. The timestamp 1e400 exceeds the range of a double. The byte 0xff
  // cannot occur in UTF-8. A repeated group adds its cards to the first one and keeps that one's
  // place, so "g" still comes before "h".
  const Case cases[] = {
      {"empty file", "", std::nullopt},
      {"truncated", R"({"timestamp":1,"groups":[{"name":"gold","cards":[{"id":"a")", std::nullopt},
      {"not an object", "[]", std::nullopt},
      {"the groups cache's file",
       R"({"timestamp":1,"playersCount":2,"collectionCount":1,"groups":[{"name":"g","owned":1,"total":1,"newest":0}]})",
       std::nullopt},
      {"no timestamp", R"({"groups":[]})", std::nullopt},
      {"count as text",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":"2"}]}]})", std::nullopt},
      {"id as number", R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":5,"count":2}]}]})",
       std::nullopt},
      {"fractional count",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":1.5}]}]})", std::nullopt},
      {"count beyond 64 bits",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":9223372036854775808}]}]})",
       std::nullopt},
      {"whole count written as a decimal",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":2.0}]}]})",
       CollectionCardsCachePayload{1, {{"g", {{"a", 2}}}}}},
      {"unknown keys ignored",
       R"({"timestamp":1,"extra":true,"groups":[{"name":"g","cards":[],"x":1}]})",
       CollectionCardsCachePayload{1, {{"g", {}}}}},
      {"negative counts count 0",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":-4}]}]})",
       CollectionCardsCachePayload{1, {{"g", {{"a", 0}}}}}},
      {"a repeated group merges into the first",
       R"({"timestamp":1,"groups":[{"name":"g","cards":[{"id":"a","count":1}]},)"
       R"({"name":"h","cards":[]},{"name":"g","cards":[{"id":"b","count":2}]}]})",
       CollectionCardsCachePayload{1, {{"g", {{"a", 1}, {"b", 2}}}, {"h", {}}}}},
      {"timestamp out of range", R"({"timestamp":1e400,"groups":[]})", std::nullopt},
      {"invalid UTF-8", "{\"timestamp\":1,\"groups\":[{\"name\":\"\xff\",\"cards\":[]}]}",
       std::nullopt},
  };
  for (const Case& c : cases) {
    // The name identifies the failing row. Where nothing is expected, a single bad value has to
    // discard the whole document, including the groups that were fine.
    EXPECT_EQ(decodeCollectionCardsPayload(c.document), c.expected) << c.name;
  }
}

TEST(CollectionGroupsFile, LeavesOutAnAbsentConfigVersionAndReadsItAsAbsent) {
  CollectionGroupsCachePayload payload{
      1735732800.5, 3, 2, std::nullopt, {{"gold", 1, 2, 1735689600}, {"silver", 0, 1, 0}}};
  const QByteArray withoutVersion = encodeCollectionGroupsPayload(payload);
  // An absent version leaves no key behind, not even a null.
  EXPECT_EQ(withoutVersion,
            R"({"timestamp":1735732800.5,"playersCount":3,"collectionCount":2,"groups":[)"
            R"({"name":"gold","owned":1,"total":2,"newest":1735689600},)"
            R"({"name":"silver","owned":0,"total":1,"newest":0}]})");
  EXPECT_EQ(decodeCollectionGroupsPayload(withoutVersion), payload);

  payload.configVersion = 2026061701;
  const QByteArray withVersion = encodeCollectionGroupsPayload(payload);
  // Once set, the version stands directly before the groups, and the number is written without
  // quotes or an exponent.
  EXPECT_TRUE(withVersion.contains(R"("configVersion":2026061701,"groups")"));
  EXPECT_EQ(decodeCollectionGroupsPayload(withVersion), payload);
}

TEST(CollectionGroupsFile, AnythingButTheFormatIsNoPayload) {
  const char* valid =
      R"({"timestamp":1,"playersCount":1,"collectionCount":1,"groups":[{"name":"g","owned":1,"total":1,"newest":0}]})";
  // The complete document must be accepted first; otherwise the refusals below could all have a
  // cause that has nothing to do with their defects.
  ASSERT_TRUE(decodeCollectionGroupsPayload(QByteArray(valid)));
  // Each text breaks one thing or more: a missing key, a number given as text, or groups that are
  // an object. The version may be left out, but if it is there it must be a number.
  const char* broken[] = {
      "",
      R"({"timestamp":1,"playersCount":1,"collectionCount":1,"groups":[{"name":"g","owned":1,"total":1}]})",
      R"({"timestamp":1,"collectionCount":1,"groups":[]})",
      R"({"timestamp":"1","playersCount":1,"collectionCount":1,"groups":[]})",
      R"({"timestamp":1,"playersCount":1,"collectionCount":1,"configVersion":"7","groups":[]})",
      R"({"timestamp":1,"playersCount":1,"collectionCount":1,"groups":{}})",
      R"({"timestamp":1,"groups":[]})",  // the cards cache's file
  };
  for (const char* document : broken) {
    EXPECT_EQ(decodeCollectionGroupsPayload(QByteArray(document)), std::nullopt) << document;
  }
  // A null version is no version.
  const auto nullVersion = decodeCollectionGroupsPayload(QByteArray(
      R"({"timestamp":1,"playersCount":0,"collectionCount":0,"configVersion":null,"groups":[]})"));
  ASSERT_TRUE(nullVersion);
  EXPECT_EQ(nullVersion->configVersion, std::nullopt);
}

TEST(CollectionImageIdsFile, IsASortedListOfTexts) {
  // The ids are sorted as texts, so "10" comes before "2". A set has no fixed order of its own,
  // and without the sort the same ids could give different files.
  EXPECT_EQ(encodeCollectionImageIds({"b", "a", "10", "2"}), R"(["10","2","a","b"])");
  EXPECT_EQ(encodeCollectionImageIds({}), "[]");
  // The reader does not rely on the order; an unsorted list gives the same set.
  EXPECT_EQ(decodeCollectionImageIds(QByteArray(R"(["b","a"])")), QSet<QString>({"a", "b"}));
  // One entry that is not a text discards the whole list.
  EXPECT_EQ(decodeCollectionImageIds(QByteArray(R"(["a",1])")), std::nullopt);
  EXPECT_EQ(decodeCollectionImageIds(QByteArray(R"({"a":1})")), std::nullopt);
  EXPECT_EQ(decodeCollectionImageIds(QByteArray(R"(["a")")), std::nullopt);
}

TEST(CollectionCacheFilePath, FollowsTheCurrentUsernameAndSharesCollidingNames) {
  QTemporaryDir dir;
  // While this object lives, the app's folders lie under the temporary directory, so the user's
  // real cache is not touched.
  const ScopedPathsRoot paths(dir.path());
  Settings settings(dir.filePath("settings.ini"));
  const QString folder = Paths::cachesDirectory() + "/";
  const QLatin1StringView prefix("collection_groups_v2_");
  // Builds the expected name for a user whose name had to be altered: the readable form, then the
  // first 32 hexadecimal digits of the SHA-256 of the original name.
  const auto hashed = [](const char* readable, const char* user) {
    return QString("collection_groups_v2_") + readable + "_" +
           Crypto::sha256Hex(QByteArray(user)).left(32) + ".json";
  };
  struct Case {
    std::optional<QString> user;
    QString fileName;
  };
  // Characters unfit for a file name become underscores, and the hash then keeps apart users who
  // would otherwise meet: "a.b@c" and "a_b_c" look alike but get two files. In "../x" both dots
  // and the slash are replaced, so the path cannot leave the cache folder.
  const Case cases[] = {
      {std::nullopt, "collection_groups_v2_anonymous.json"},
      {"ana", "collection_groups_v2_ana.json"},
      {"a.b@c", hashed("a_b_c", "a.b@c")},
      {"a_b_c", "collection_groups_v2_a_b_c.json"},  // no longer the file of "a.b@c"
      {"../x", hashed("___x", "../x")},
  };
  // All rows use the same settings, so the path has to follow whoever is signed in at the moment
  // of the call.
  for (const Case& c : cases) {
    if (c.user) {
      SignedInAccount::signIn(settings, *c.user);
    } else {
      SignedInAccount::signOut(settings);
    }
    EXPECT_EQ(collectionCacheFilePath(prefix, settings), folder + c.fileName);
  }
  // An empty stored name is nobody's.
  settings.setValue("current_username", QString());
  EXPECT_EQ(collectionCacheFilePath(prefix, settings),
            folder + "collection_groups_v2_anonymous.json");
}

TEST(CollectionCacheFilePath, AVeryLongUserNameStillNamesAFileOfItsOwn) {
  QTemporaryDir dir;
  const ScopedPathsRoot paths(dir.path());
  Settings settings(dir.filePath("settings.ini"));
  // The two names share their first 300 characters and differ near the end, so cutting them to
  // length would give both the same file.
  const QString longName = QString(300, QLatin1Char('x')) + QStringLiteral("@example.test");
  const QString otherLongName = QString(300, QLatin1Char('x')) + QStringLiteral("@example.other");
  for (const QLatin1StringView prefix :
       {QLatin1StringView("collection_cards_v2_"), QLatin1StringView("collection_groups_v2_"),
        QLatin1StringView("collection_image_ids_")}) {
    SCOPED_TRACE(prefix.data());
    SignedInAccount::signIn(settings, otherLongName);
    const QString other = collectionCacheFilePath(prefix, settings);
    SignedInAccount::signIn(settings, longName);
    const QString path = collectionCacheFilePath(prefix, settings);
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // 255 bytes is the usual limit for one file name, so the name is shortened to fill exactly
    // that, whatever the length of the prefix.
    EXPECT_EQ(fileName.toUtf8().size(), 255);
    EXPECT_TRUE(fileName.startsWith(prefix + QStringLiteral("xxx")));
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".json")));
    EXPECT_NE(path, other);
    // The path function names a file without needing its folder, so the folder is created before
    // anything is written.
    ASSERT_TRUE(QDir().mkpath(Paths::cachesDirectory()));
    // Writing and reading a real file shows that the file system accepts a name of this length.
    AtomicFile::write(path, "[]");
    EXPECT_EQ(readCollectionCacheFile(path), QByteArray("[]"));
  }
  // Shortening must not touch names that fit, or users would lose sight of the files they already
  // have.
  SignedInAccount::signIn(settings, QStringLiteral("ana"));
  EXPECT_TRUE(collectionCacheFilePath(QLatin1StringView("collection_cards_v2_"), settings)
                  .endsWith("/collection_cards_v2_ana.json"))
      << "short names keep their files";
}

}  // namespace
}  // namespace ostrel
