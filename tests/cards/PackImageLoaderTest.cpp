/*
 * Tests how pack pictures are loaded and how the pack catalogue is read. A picture reference is
 * trimmed and then sorted: an https address is fetched from the web, played by a local server, an
 * address of another scheme is refused, and the rest goes as a path to fetchFromServer, which the
 * fixture answers while recording what was asked. Pictures are cached under a prefix plus the
 * trimmed reference. The catalogue tests hand fetchPackDefinitions a call, a decoder and a virtual
 * clock, then check which packs remain, which errors come through and on which thread decoding
 * ran.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "CardTestSupport.h"
#include "cards/PackImageLoader.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"

namespace ostrel {
namespace {

using testing::awaitTask;
using testing::ManualEvent;
using testing::TaskOutcome;
using testing::TaskWatcher;

class PackImageLoaderTest : public testing::CardLoaderFixture {
protected:
  // Paths in the order asked, repeats included, so its size tells a new request from an answer the
  // loader already had.
  QStringList serverPaths_;
  // While set, server calls throw this error.
  std::optional<AppError> serverFailure_;
  // Not owned: it points at an event local to a test. While it is null, calls are answered without
  // waiting.
  ManualEvent* serverGate_ = nullptr;
  std::unique_ptr<PackImageLoader> packs_;

  void SetUp() override {
    CardLoaderFixture::SetUp();
    PackImageLoader::Options options;
    options.trustRootsFile = caPath_;
    options.cache = &cache_;
    options.fetchFromServer = [this](QString path) { return serveFromServer(path); };
    packs_ = std::make_unique<PackImageLoader>(options);
  }

  // The path comes by value because a coroutine keeps its own copy across the wait, while a
  // reference could outlive the caller's string. It is recorded before the wait, so a call held at
  // the gate already counts; the failure is read after it, so the value at release time applies.
  QCoro::Task<QByteArray> serveFromServer(QString path) {
    serverPaths_.append(path);
    if (serverGate_) co_await serverGate_->wait();
    if (serverFailure_) throw *serverFailure_;
    co_return "server image of " + path.toUtf8();
  }

  QString address(const QString& path) const { return cdn_.baseUrl() + path; }

  static void expectUrlError(const TaskOutcome<QByteArray>& outcome, UrlErrorCode code) {
    ASSERT_TRUE(outcome.error) << "expected an error";
    EXPECT_EQ(outcome.error->domain(), QStringLiteral("URL"));
    EXPECT_EQ(outcome.error->code(), static_cast<int>(code));
  }
};

TEST_F(PackImageLoaderTest, AWebAddressWithOrWithoutBlanksSharesOneKeyAndFile) {
  cdn_.setResponse(QStringLiteral("/packs/gold.png"), {200, "gold pack"});
  const QString plain = address(QStringLiteral("/packs/gold.png"));
  EXPECT_EQ(awaitTask(packs_->image(QStringLiteral("  ") + plain + QStringLiteral("\n"))).value,
            "gold pack");
  EXPECT_EQ(awaitTask(packs_->image(plain)).value, "gold pack");
  // One request for two loads: the second was answered from the entry kept under the trimmed
  // address.
  EXPECT_EQ(cdn_.requestedTargets().size(), 1);
  EXPECT_EQ(cached(QStringLiteral("packImageRemote:") + plain), QByteArray("gold pack"));
  EXPECT_TRUE(serverPaths_.isEmpty());
}

TEST_F(PackImageLoaderTest, RemoteAnswersOutside2xxAreRefused) {
  cdn_.setResponse(QStringLiteral("/packs/none.png"), {204, {}});
  cdn_.setResponse(QStringLiteral("/packs/same.png"), {304, {}});
  const QString empty = address(QStringLiteral("/packs/none.png"));
  EXPECT_EQ(awaitTask(packs_->image(empty)).value, QByteArray()) << "an empty 2xx is a picture";
  EXPECT_EQ(cached(QStringLiteral("packImageRemote:") + empty), QByteArray());

  // 304 lies outside 200 to 299, so it is an error although it is no failure in HTTP terms.
  expectUrlError(awaitTask(packs_->image(address(QStringLiteral("/packs/same.png")))),
                 UrlErrorCode::BadServerResponse);
  expectUrlError(awaitTask(packs_->image(address(QStringLiteral("/packs/missing.png")))),
                 UrlErrorCode::BadServerResponse);
  // A refused answer must leave no entry, or later loads would take it for a picture.
  EXPECT_FALSE(cached(QStringLiteral("packImageRemote:") + address("/packs/missing.png")));
}

TEST_F(PackImageLoaderTest, OnlyHttpsAddressesAreFetched) {
  const QString insecure = QStringLiteral("http://localhost:%1/packs/gold.png").arg(cdn_.port());
  expectUrlError(awaitTask(packs_->image(insecure)), UrlErrorCode::UnsupportedUrl);
  // Only outer blanks are trimmed. A blank inside the host, like a missing host, makes a bad
  // address, which is a different error from an unsupported scheme.
  expectUrlError(awaitTask(packs_->image(QStringLiteral("https://exa mple.test/p.png"))),
                 UrlErrorCode::BadUrl);
  expectUrlError(awaitTask(packs_->image(QStringLiteral("https://"))), UrlErrorCode::BadUrl);
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
  EXPECT_TRUE(serverPaths_.isEmpty());
  EXPECT_FALSE(cached(QStringLiteral("packImageRemote:") + insecure));
}

TEST_F(PackImageLoaderTest, AnythingElseIsAServerPath) {
  struct Case {
    QString reference;
    QString path;
  };
  // The colon in packs/a:b.png follows a slash, so it ends no scheme. Dots are passed on
  // unchanged, and a reference of blanks only becomes an empty path that is still asked for.
  const std::vector<Case> cases = {
      {QStringLiteral(" packs/gold.png "), QStringLiteral("packs/gold.png")},
      {QStringLiteral("packs/a:b.png"), QStringLiteral("packs/a:b.png")},
      {QStringLiteral("../../etc/passwd"), QStringLiteral("../../etc/passwd")},
      {QStringLiteral(" \n"), QString()},
  };
  for (const Case& c : cases) {
    serverPaths_.clear();
    const auto outcome = awaitTask(packs_->image(c.reference));
    EXPECT_EQ(outcome.value, "server image of " + c.path.toUtf8());
    EXPECT_EQ(serverPaths_, QStringList{c.path});
    EXPECT_EQ(cached(QStringLiteral("packImage:") + c.path), outcome.value);
  }
}

TEST_F(PackImageLoaderTest, AnAddressOfAnotherSchemeIsAskedOfNobody) {
  // The blank before javascript: is trimmed before the scheme is looked at. Only lower-case https
  // is fetched: the HTTPS address is refused like the other schemes and is not taken for a server
  // path either.
  const QString references[] = {QStringLiteral("file:///etc/passwd"),
                                QStringLiteral(" javascript:alert(1)"),
                                QStringLiteral("data:image/png;base64,iVBORw0KGgo="),
                                QStringLiteral("FILE:///etc/passwd"),
                                QStringLiteral("HTTPS://cdn.example/p.png"),
                                QStringLiteral("ftp://cdn.example/p.png")};
  for (const QString& reference : references) {
    SCOPED_TRACE(reference.toStdString());
    // Five attempts are one more than the four downloads allowed at once, so refusals that kept
    // their slots would leave a later attempt waiting.
    for (int attempt = 0; attempt < 5; ++attempt) {
      expectUrlError(awaitTask(packs_->image(reference)), UrlErrorCode::UnsupportedUrl);
    }
  }
  EXPECT_TRUE(serverPaths_.isEmpty());
  EXPECT_TRUE(cdn_.requestedTargets().isEmpty());
}

TEST_F(PackImageLoaderTest, ServerFailuresPassThroughAndAreNotCached) {
  serverFailure_ =
      AppError(QStringLiteral("FAILURE"), 14, QStringLiteral("FAILURE unavailable: x"));
  const auto outcome = awaitTask(packs_->image(QStringLiteral("packs/a.png")));
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(*outcome.error, *serverFailure_);

  serverFailure_.reset();
  EXPECT_TRUE(awaitTask(packs_->image(QStringLiteral("packs/a.png"))).succeeded());
  // Two requests show that the second load asked again instead of repeating the earlier failure.
  EXPECT_EQ(serverPaths_.size(), 2);
}

TEST_F(PackImageLoaderTest, APathTheServerRefusedIsNotAskedForAgain) {
  struct Case {
    int code;
    const char* statusMessage;
    bool askedAgain;
  };
  // Codes 3, 5, 7, 9 and 11 are remembered as a refusal of the path, unless the message points to
  // the session, in any letter case. Three attempts with code 7 and "not allowed" make one
  // request, but with "bad token" they make three. The other codes listed are asked again whatever
  // the path.
  const Case cases[] = {
      {3, "bad path", false},
      {5, "no such image", false},
      {7, "not allowed", false},
      {9, "not yet", false},
      {11, "out of range", false},
      {4, "deadline", true},
      {13, "internal", true},
      {14, "down", true},
      {16, "unauthenticated", true},
      // The session ended, not the path: the next session is asked anew.
      {7, "auth required", true},
      {7, "Session Expired", true},
      {7, "bad token", true},
      {5, "invalid session", true},
      {3, "missing session", true},
  };
  int index = 0;
  for (const Case& c : cases) {
    const QString message = QStringLiteral("FAILURE x: ") + QLatin1String(c.statusMessage);
    SCOPED_TRACE(message.toStdString());
    // Each case needs a new path, since a refusal remembered from one case would answer the next.
    const QString path = QStringLiteral("packs/%1.png").arg(++index);
    serverPaths_.clear();
    serverFailure_ = AppError(QStringLiteral("FAILURE"), c.code, message);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto outcome = awaitTask(packs_->image(path));
      ASSERT_TRUE(outcome.error);
      // A remembered refusal has to give the caller the same error as the first answer did.
      EXPECT_EQ(*outcome.error, *serverFailure_);
    }
    EXPECT_EQ(serverPaths_.size(), c.askedAgain ? 3 : 1);
  }
  // Another path is asked for as before.
  serverFailure_.reset();
  EXPECT_TRUE(awaitTask(packs_->image(QStringLiteral("packs/other.png"))).succeeded());
}

TEST_F(PackImageLoaderTest, RefusalsAreForgottenWithTheAccount) {
  const QString refused = QStringLiteral("packs/refused.png");
  const QString late = QStringLiteral("packs/late.png");
  serverFailure_ = AppError(QStringLiteral("FAILURE"), 7, QStringLiteral("not allowed"));
  ASSERT_TRUE(awaitTask(packs_->image(refused)).error);
  // A refusal that arrives after the sign-out was asked by the account that left.
  ManualEvent gate;
  serverGate_ = &gate;
  TaskWatcher<QByteArray> pending(packs_->image(late));
  // The request must have reached the server before the account is forgotten; otherwise no answer
  // would be under way across the sign-out.
  ASSERT_TRUE(testing::waitUntil([&] { return gate.waiterCount() == 1; }));
  packs_->forgetAccount();
  // Opened only after forgetAccount, so that the refusal arrives late.
  gate.open();
  pending.wait();
  ASSERT_TRUE(pending.outcome().error);
  serverGate_ = nullptr;

  serverPaths_.clear();
  serverFailure_.reset();
  EXPECT_TRUE(awaitTask(packs_->image(refused)).succeeded());
  EXPECT_TRUE(awaitTask(packs_->image(late)).succeeded());
  // Both paths were asked for again: the early refusal was dropped by forgetAccount, and the late
  // one was not kept when it arrived.
  EXPECT_EQ(serverPaths_, QStringList({refused, late}));
}

TEST_F(PackImageLoaderTest, AtMostFourPackDownloadsRunAtOnce) {
  ManualEvent gate;
  serverGate_ = &gate;
  std::vector<std::unique_ptr<TaskWatcher<QByteArray>>> loads;
  for (int i = 0; i < 5; ++i) {
    loads.push_back(std::make_unique<TaskWatcher<QByteArray>>(
        packs_->image(QStringLiteral("packs/%1.png").arg(i))));
  }
  // Waits for the fifth load to queue. Counting requests alone could pass before that load had
  // even tried to start.
  ASSERT_TRUE(testing::waitUntil([&] { return packs_->loads().semaphore().waiterCount() == 1; }));
  EXPECT_EQ(serverPaths_.size(), 4);

  gate.open();
  for (const auto& load : loads) EXPECT_TRUE(load->wait().succeeded());
  EXPECT_EQ(serverPaths_.size(), 5);
  // The load that had to queue was the last one begun, and it ran once a slot came free.
  EXPECT_EQ(serverPaths_.last(), QStringLiteral("packs/4.png"));
}

// The least a pack needs for the catalogue filter. expiresAt is in milliseconds since the epoch,
// and no value means that the offer does not end.
struct TestPack {
  QString id;
  std::optional<std::int64_t> expiresAt;
};

// Throws only when the payload is no JSON object. A missing or mistyped "packs" gives an empty
// list, and a missing id an empty string.
std::vector<TestPack> decodeTestPacks(const QByteArray& payload) {
  const QJsonDocument document = QJsonDocument::fromJson(payload);
  if (!document.isObject()) throw AppError(QStringLiteral("Decoding"), 1, QStringLiteral("bad"));
  std::vector<TestPack> packs;
  for (const QJsonValue& value : document.object().value(QStringLiteral("packs")).toArray()) {
    const QJsonObject object = value.toObject();
    TestPack pack{object.value(QStringLiteral("id")).toString(), std::nullopt};
    // toInteger() gives 0 for a missing key, so this check is what keeps an absent expiry apart
    // from an expiry of 0.
    if (object.contains(QStringLiteral("expires_at"))) {
      pack.expiresAt = object.value(QStringLiteral("expires_at")).toInteger();
    }
    packs.push_back(pack);
  }
  return packs;
}

class PackCatalogueTest : public ::testing::Test {
protected:
  VirtualClock clock_;
  // Read from clock_, which must therefore be declared first.
  std::int64_t now_ = clock_.now().toMSecsSinceEpoch();
  QByteArray payload_;
  std::optional<AppError> callFailure_;

  // As a coroutine, it hands its error to whoever awaits the task, just as a failed remote call
  // would.
  QCoro::Task<QByteArray> getPacks() {
    if (callFailure_) throw *callFailure_;
    co_return payload_;
  }

  TaskOutcome<std::vector<TestPack>> fetch() {
    // A local is enough here, because awaitTask returns only once the task has its outcome.
    PackCatalogueFetch call = [this] { return getPacks(); };
    return awaitTask(fetchPackDefinitions<TestPack>(call, decodeTestPacks, &clock_));
  }

  static QStringList ids(const std::vector<TestPack>& packs) {
    QStringList out;
    for (const TestPack& pack : packs) out.append(pack.id);
    return out;
  }
};

// An offer that ends exactly now is already over, while one ending a millisecond later stays. Zero
// and negative times mean no end, not an end long ago.
TEST_F(PackCatalogueTest, PacksWhoseOfferEndedAreDropped) {
  payload_ = QStringLiteral(R"({"packs":[{"id":"open"},{"id":"zero","expires_at":0},
      {"id":"negative","expires_at":-5},{"id":"now","expires_at":%1},
      {"id":"later","expires_at":%2},{"id":"earlier","expires_at":%3}]})")
                 .arg(now_)
                 .arg(now_ + 1)
                 .arg(now_ - 1)
                 .toUtf8();
  const auto outcome = fetch();
  ASSERT_TRUE(outcome.value);
  EXPECT_EQ(ids(*outcome.value), (QStringList{"open", "zero", "negative", "later"}));
}

TEST_F(PackCatalogueTest, AllExpiredIsAnEmptyCatalogue) {
  // Unlike 0, an expiry of 1 is a real time long past. Dropping the last pack still gives a value,
  // an empty list, and no error.
  payload_ = QStringLiteral(R"({"packs":[{"id":"a","expires_at":1}]})").toUtf8();
  const auto outcome = fetch();
  ASSERT_TRUE(outcome.value);
  EXPECT_TRUE(outcome.value->empty());
}

TEST_F(PackCatalogueTest, CallAndDecodingErrorsReachTheCaller) {
  payload_ = "not json";
  auto outcome = fetch();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->domain(), QStringLiteral("Decoding"));

  // The payload is still not JSON, so getting the call's own error shows that the decoder was not
  // reached.
  callFailure_ = AppError(QStringLiteral("GRPCLoginService"), -1, QStringLiteral("unavailable"));
  outcome = fetch();
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(*outcome.error, *callFailure_);
}

// A catalogue of server length is decoded off the main thread, with the same outcome.
TEST_F(PackCatalogueTest, ALargeCatalogueIsDecodedOnAnotherThread) {
  // The padding alone is kInPlaceWorkBytes long, so with the JSON around it the payload is over
  // that size. The decoder ignores the "pad" key.
  QByteArray large = R"({"packs":[{"id":"a","pad":")";
  large += QByteArray(static_cast<qsizetype>(kInPlaceWorkBytes), 'x') + R"("}]})";
  struct Case {
    const char* name;
    QByteArray payload;
    bool offThread;
    bool decodes;
  };
  // Chopping the final brace leaves the payload above the limit but no longer valid JSON, so the
  // error has to cross back from the other thread.
  const Case cases[] = {
      {"small", R"({"packs":[{"id":"a"}]})", false, true},
      {"large", large, true, true},
      {"large, not json", large.chopped(1), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    payload_ = c.payload;
    // Starts empty so that a decoder that never ran matches neither expected value.
    std::optional<bool> decodedOnMain;
    std::function<std::vector<TestPack>(const QByteArray&)> decode = [&](const QByteArray& bytes) {
      decodedOnMain = QThread::currentThread() == qApp->thread();
      return decodeTestPacks(bytes);
    };
    PackCatalogueFetch call = [this] { return getPacks(); };
    const auto outcome = awaitTask(fetchPackDefinitions<TestPack>(call, decode, &clock_));
    // Read only after the task has finished, as the decoder may write it from another thread.
    EXPECT_EQ(decodedOnMain, !c.offThread);
    if (c.decodes) {
      ASSERT_TRUE(outcome.value);
      EXPECT_EQ(ids(*outcome.value), QStringList{"a"});
    } else {
      ASSERT_TRUE(outcome.error);
      EXPECT_EQ(outcome.error->domain(), QStringLiteral("Decoding"));
    }
  }
}

}  // namespace
}  // namespace ostrel
