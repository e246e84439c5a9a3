/*
 * Tests the settings sheet's model, with its two switches, the optimization note, log out and
 * account deletion, and then the legal texts. The model talks to a scripted server whose
 * DeleteAccount call can be answered at once or held, so a test can act while a deletion is
 * running. Signals from the model are appended to one list, and comparing that list proves their
 * order, such as the dismissal before the sign-out. The legal tests need no server and check
 * headings, bullet lists, the date line and the contact address.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include "app/LegalTexts.h"
#include "app/SettingsKeys.h"
#include "app/SettingsSheetViewModel.h"
#include "net/GameClientFixture.h"
#include "net/GameClientKeys.h"
#include "net/SignedInAccount.h"
#include "platform/PowerState.h"
#include "platform/ReducedEffects.h"

namespace ostrel::testing {
namespace {

using Reply = ScriptedGrpcServer::Reply;

// Serializes a DeleteAccount answer. A refusal is still a successful call that carries ok false;
// the deletion time and the blocked address are filled in only for a success.
std::string deletionReply(bool ok, const std::string& error = {}) {
  game::DeleteAccountResponse reply;
  reply.set_ok(ok);
  reply.set_error(error);
  if (ok) {
    reply.set_deleted_at_ms(1700000000000);
    reply.add_blocked_emails("player@example.com");
  }
  return reply.SerializeAsString();
}

// The settings sheet's model over the game client of a scripted TLS server, with Low Power Mode
// and the device set by the test, and what it handed upward recorded in order.
class SettingsSheetTest : public GameClientFixture {
protected:
  ManualLowPowerMode lowPower_;
  // The default phone gets no note while Low Power Mode is off. The model receives device_ when
  // model() is first called, so a test that wants another device assigns it before that.
  DeviceClass device_{DeviceIdiom::Phone, [] { return QStringLiteral("iPhone15,2"); }};
  std::unique_ptr<SettingsSheetViewModel> model_;
  QStringList events_;

  ~SettingsSheetTest() override {
    // The connected lambdas append to events_, which is declared after model_ and would be
    // destroyed before it. Resetting the model here ends the connections while everything they use
    // still exists.
    model_.reset();
    processPostedEvents();
  }

  // Connects the recorders before the new model is handed out, so no signal it emits is missing
  // from the list.
  SettingsSheetViewModel& model() {
    if (!model_) {
      model_ = std::make_unique<SettingsSheetViewModel>(
          SettingsSheetViewModel::Environment{&service(), &settings_, &lowPower_, device_});
      QObject::connect(model_.get(), &SettingsSheetViewModel::isPresentedChanged, [this] {
        events_.append(model_->isPresented() ? "presented" : "dismissed");
      });
      QObject::connect(model_.get(), &SettingsSheetViewModel::logoutConfirmed,
                       [this] { events_.append("logout"); });
      QObject::connect(model_.get(), &SettingsSheetViewModel::accountDeleted,
                       [this] { events_.append("accountDeleted"); });
    }
    return *model_;
  }

  // Presents the sheet and forgets that event.
  void present() {
    model().present();
    events_.clear();
  }

  static bool eventually(const std::function<bool()>& done) {
    // The ten seconds only bound a hang; a met condition returns early. Posted events are run
    // afterwards so that work queued by the same answer is visible to the checks that follow.
    const bool reached = QTest::qWaitFor(done, 10000);
    processPostedEvents();
    return reached;
  }

  // The empty optional holds the call open until releaseHeld() supplies its answer; waitForHeld()
  // tells when the request has reached the server.
  void holdDeletions() {
    tls_.server.onUnary(gameMethod("DeleteAccount"),
                        [](const auto&) { return std::optional<Reply>(); });
  }

  void answerDeletion(bool ok, const std::string& error = {}) {
    // The bytes are captured by value because the handler runs after this function has returned.
    // Setting a handler again replaces the earlier one, which lets a test refuse first and accept
    // later.
    const std::string bytes = deletionReply(ok, error);
    tls_.server.onUnary(gameMethod("DeleteAccount"),
                        [bytes](const auto&) { return Reply::ok(bytes); });
  }
};

TEST_F(SettingsSheetTest, FreshInstallHasVideosOnAndPerformanceModeOffAndSwitchesWriteAtOnce) {
  EXPECT_TRUE(model().enable90PlusVideos());
  EXPECT_FALSE(model().forceReduceEffects());
  // Reading a default must not store it: the key stays absent until the switch is moved.
  EXPECT_FALSE(settings_.contains(QString(SettingsKey::enable90PlusVideos)));

  model().setEnable90PlusVideos(false);
  model().setForceReduceEffects(true);
  EXPECT_EQ(settings_.boolValue(QString(SettingsKey::enable90PlusVideos)), false);
  EXPECT_EQ(settings_.boolValue(QString(ReducedEffectsKey::forceReduceEffects)), true);

  // Another presentation, or another model, reads what is stored.
  SettingsSheetViewModel other({&service(), &settings_, &lowPower_, device_});
  other.present();
  EXPECT_FALSE(other.enable90PlusVideos());
  EXPECT_TRUE(other.forceReduceEffects());
}

// One device and power state with the note expected for it. `identifier` is what the device
// reports as its model, and `forceReduceEffects` is the stored preference, which must not
// influence the note.
struct NoteCase {
  const char* name;
  bool lowPower;
  DeviceIdiom idiom;
  const char* identifier;
  bool forceReduceEffects;
  bool noteShown;
};

class AutoOptimizationNoteTest : public SettingsSheetTest,
                                 public ::testing::WithParamInterface<NoteCase> {};

TEST_P(AutoOptimizationNoteTest, FollowsLowPowerModeAndOlderIPadsNotThePreference) {
  const NoteCase& c = GetParam();
  lowPower_.setEnabled(c.lowPower);
  const QString identifier = QString::fromLatin1(c.identifier);
  // Replaced before the first model() call, so the model is made with it. The lambda owns a copy
  // of the identifier and can be asked at any later time.
  device_ = {c.idiom, [identifier] { return identifier; }};
  settings_.setValue(QString(ReducedEffectsKey::forceReduceEffects), c.forceReduceEffects);
  model().present();
  EXPECT_EQ(model().showsAutoOptimizationNote(), c.noteShown);
  // The switch keeps showing the stored preference whatever the note says.
  EXPECT_EQ(model().forceReduceEffects(), c.forceReduceEffects);
}

// Low Power Mode shows the note on a phone, a pad and a desktop alike. With it off, only a pad
// with an older identifier does: iPad6,11 yes, iPad8,1 no. The pad identifier iPad7,5 on a phone
// shows none, so the idiom counts as well, and the stored preference on a recent phone changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Devices, AutoOptimizationNoteTest,
    ::testing::Values(
        NoteCase{"LowPowerPhone", true, DeviceIdiom::Phone, "iPhone15,2", false, true},
        NoteCase{"LowPowerRecentPad", true, DeviceIdiom::Pad, "iPad13,4", true, true},
        NoteCase{"LowPowerDesktop", true, DeviceIdiom::Unspecified, "x86_64", false, true},
        NoteCase{"Phone", false, DeviceIdiom::Phone, "iPhone15,2", false, false},
        NoteCase{"PhoneWithPadIdentifier", false, DeviceIdiom::Phone, "iPad7,5", false, false},
        NoteCase{"PerformanceModeOnRecentPhone", false, DeviceIdiom::Phone, "iPhone15,2", true,
                 false},
        NoteCase{"OlderPad", false, DeviceIdiom::Pad, "iPad6,11", false, true},
        NoteCase{"RecentPad", false, DeviceIdiom::Pad, "iPad8,1", false, false},
        NoteCase{"Desktop", false, DeviceIdiom::Unspecified, "x86_64", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning Low Power Mode on while the sheet is open leaves the note hidden; the value is taken in
// present(), so only the next presentation picks the change up.
TEST_F(SettingsSheetTest, NoteIsDecidedWhenTheSheetIsPresented) {
  present();
  EXPECT_FALSE(model().showsAutoOptimizationNote());
  lowPower_.setEnabled(true);
  EXPECT_FALSE(model().showsAutoOptimizationNote());
  model().dismiss();
  present();
  EXPECT_TRUE(model().showsAutoOptimizationNote());
}

TEST_F(SettingsSheetTest, CancelInEitherConfirmationChangesAndSendsNothing) {
  signIn();
  present();
  model().setShowLogoutConfirm(true);
  model().setShowLogoutConfirm(false);
  model().setShowDeleteAccountConfirm(true);
  model().setShowDeleteAccountConfirm(false);
  // Queued signals would arrive here, so the empty list below means that none was emitted.
  processPostedEvents();
  EXPECT_TRUE(model().isPresented());
  EXPECT_TRUE(events_.isEmpty());
  EXPECT_TRUE(received("DeleteAccount").empty());
  EXPECT_TRUE(model().enable90PlusVideos());
  EXPECT_FALSE(model().forceReduceEffects());
}

TEST_F(SettingsSheetTest, LogOutClosesTheSheetFirstAndSendsNothing) {
  signIn();
  // Signing in may already have sent calls, so the check compares with this count instead of zero.
  const std::size_t callsBefore = tls_.server.received().size();
  present();
  model().setShowLogoutConfirm(true);
  model().confirmLogout();
  processPostedEvents();
  EXPECT_EQ(events_, QStringList({"dismissed", "logout"}));
  EXPECT_FALSE(model().isPresented());
  EXPECT_EQ(tls_.server.received().size(), callsBefore);
}

TEST_F(SettingsSheetTest, SuccessfulDeletionClosesTheSheetThenReportsOnce) {
  signIn("tok-del");
  holdDeletions();
  present();
  model().deleteAccount();
  // The flag and the row title change within deleteAccount() itself, before any answer from the
  // server.
  EXPECT_TRUE(model().isDeletingAccount());
  EXPECT_EQ(model().deleteRowTitle(), "Deleting Account...");
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  EXPECT_TRUE(events_.isEmpty());
  tls_.server.releaseHeld(Reply::ok(deletionReply(true)));
  ASSERT_TRUE(eventually([&] { return !events_.isEmpty(); }));
  EXPECT_EQ(events_, QStringList({"dismissed", "accountDeleted"}));
  EXPECT_FALSE(model().isDeletingAccount());
  EXPECT_FALSE(model().showDeleteAccountFailed());
  EXPECT_EQ(lastRequest<game::DeleteAccountRequest>("DeleteAccount").session().session_token(),
            "tok-del");
}

// One way a deletion can fail: the server's reply, the text the alert shows for it, and whether
// the failure also ends the session, which the fixture sees as one entry in invalidations_.
struct FailureCase {
  const char* name;
  bool signedIn;
  std::function<Reply()> reply;
  QString message;
  bool sessionEnds;
};

class DeletionFailureTest : public SettingsSheetTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeletionFailureTest, ShowsTheFailureKeepsTheSheetAndOkReenablesTheRow) {
  const FailureCase& c = GetParam();
  if (c.signedIn) signIn();
  const auto reply = c.reply;
  tls_.server.onUnary(gameMethod("DeleteAccount"), [reply](const auto&) { return reply(); });
  // A value other than the default gives the later check its meaning: a failed deletion must leave
  // the stored switches as they were.
  settings_.setValue(QString(ReducedEffectsKey::forceReduceEffects), true);
  present();
  model().deleteAccount();
  ASSERT_TRUE(eventually([&] { return !model().isDeletingAccount(); }));
  // Lets work that is still queued finish, so that invalidations_ is not counted too early.
  settle();

  EXPECT_TRUE(model().showDeleteAccountFailed());
  EXPECT_EQ(model().deleteAccountFailedMessage(), c.message);
  EXPECT_TRUE(model().isPresented());
  EXPECT_TRUE(events_.isEmpty());
  EXPECT_TRUE(model().enable90PlusVideos());
  EXPECT_TRUE(model().forceReduceEffects());
  EXPECT_EQ(invalidations_.size(), c.sessionEnds ? 1 : 0);

  // "OK": writing true changes nothing, false clears the message for good.
  model().setShowDeleteAccountFailed(true);
  EXPECT_TRUE(model().showDeleteAccountFailed());
  model().setShowDeleteAccountFailed(false);
  EXPECT_FALSE(model().showDeleteAccountFailed());
  EXPECT_FALSE(model().deleteAccountErrorMessage());
  model().setShowDeleteAccountFailed(true);
  EXPECT_FALSE(model().showDeleteAccountFailed());
  EXPECT_EQ(model().deleteRowTitle(), "Delete Account");
  EXPECT_FALSE(model().isDeletingAccount());
}

// A refusal with its own text shows that text, and one without falls back to a fixed sentence.
// Without a session the scripted success plays no part. INTERNAL keeps the status and detail, a
// dropped connection shows the general unavailable text instead of its raw detail, and
// UNAUTHENTICATED is the one case that also invalidates the session.
INSTANTIATE_TEST_SUITE_P(
    Replies, DeletionFailureTest,
    ::testing::Values(
        FailureCase{"RefusedWithoutText", true, [] { return Reply::ok(deletionReply(false)); },
                    "Failed to delete account", false},
        FailureCase{"RefusedWithText", true,
                    [] { return Reply::ok(deletionReply(false, "Try later")); }, "Try later",
                    false},
        FailureCase{"NoSession", false, [] { return Reply::ok(deletionReply(true)); },
                    "Missing session", false},
        FailureCase{"CallFailed", true,
                    [] { return Reply::failure(grpc::StatusCode::INTERNAL, "db down"); },
                    "FAILURE internalError: db down", false},
        FailureCase{"ConnectionDropped", true,
                    [] {
                      return Reply::failure(grpc::StatusCode::UNAVAILABLE,
                                            "recvmsg:Connection reset by peer");
                    },
                    QString(GameText::unavailable), false},
        FailureCase{
            "SessionExpired", true,
            [] { return Reply::failure(grpc::StatusCode::UNAUTHENTICATED, "session expired"); },
            "FAILURE unauthenticated: session expired", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSheetTest, WithoutSessionNothingIsSent) {
  present();
  model().deleteAccount();
  ASSERT_TRUE(eventually([&] { return !model().isDeletingAccount(); }));
  EXPECT_EQ(model().deleteAccountFailedMessage(), "Missing session");
  // The missing session is noticed before a request goes out, so the server has received none.
  EXPECT_TRUE(received("DeleteAccount").empty());
}

TEST_F(SettingsSheetTest, AfterOkAnotherConfirmationSendsAgain) {
  signIn();
  answerDeletion(false);
  present();
  model().deleteAccount();
  ASSERT_TRUE(eventually([&] { return model().showDeleteAccountFailed(); }));
  // Dismissing the alert and changing the scripted answer come before the second attempt. The two
  // received requests show that a refusal does not block another try.
  model().setShowDeleteAccountFailed(false);
  answerDeletion(true);
  model().deleteAccount();
  ASSERT_TRUE(eventually([&] { return events_.contains("accountDeleted"); }));
  EXPECT_EQ(received("DeleteAccount").size(), 2u);
}

TEST_F(SettingsSheetTest, NoSecondRequestWhileOneRunsAlsoFromASheetOpenedAgain) {
  signIn();
  holdDeletions();
  present();
  model().deleteAccount();
  // Comes while the first deletion is in flight and is dropped, so the server holds a single call.
  model().deleteAccount();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  model().dismiss();
  present();  // a new presentation while the request runs
  // The running state belongs to the deletion, not to a presentation, so dismiss() and present()
  // do not reset it as they reset the confirmations and alerts.
  EXPECT_TRUE(model().isDeletingAccount());
  model().deleteAccount();
  processPostedEvents();
  EXPECT_EQ(tls_.server.heldCount(), 1u);
  tls_.server.releaseHeld(Reply::ok(deletionReply(true)));
  ASSERT_TRUE(eventually([&] { return events_.contains("accountDeleted"); }));
  EXPECT_EQ(received("DeleteAccount").size(), 1u);
  EXPECT_EQ(events_.count("accountDeleted"), 1);
}

TEST_F(SettingsSheetTest, LogOutIsOffWhileTheAccountsDeletionRuns) {
  signIn();
  holdDeletions();
  present();
  QSignalSpy state(&model(), &SettingsSheetViewModel::stateChanged);
  // Read by name through the property system, as QML reads it; the spy above shows that a binding
  // is told to read again.
  EXPECT_TRUE(model().property("canLogOut").toBool());
  model().deleteAccount();
  EXPECT_FALSE(model().property("canLogOut").toBool());
  EXPECT_GE(state.count(), 1);
  // Both ways to a log out are closed: asking for the confirmation has no effect, and confirming
  // directly emits nothing.
  model().setShowLogoutConfirm(true);
  EXPECT_FALSE(model().showLogoutConfirm());
  model().confirmLogout();
  processPostedEvents();
  EXPECT_TRUE(events_.isEmpty()) << "no sign-out while the deletion runs";
  EXPECT_TRUE(model().isPresented());
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  tls_.server.releaseHeld(Reply::ok(deletionReply(false, "not now")));
  ASSERT_TRUE(eventually([&] { return !model().isDeletingAccount(); }));
  // A refusal leaves the account in place, so logging out becomes possible again.
  EXPECT_TRUE(model().canLogOut());
}

// A leaves (an expiry, a ban, another way out) while its deletion runs, and B signs in: B's sheet
// starts fresh at once, and A's late answer neither signs B out nor shows B anything.
TEST_F(SettingsSheetTest, ADeletionAnsweredAfterAnotherAccountSignedInDoesNothing) {
  struct Case {
    const char* name;
    std::function<Reply()> answer;
  };
  const Case cases[] = {
      {"deleted", [] { return Reply::ok(deletionReply(true)); }},
      {"refused", [] { return Reply::ok(deletionReply(false, "not now")); }},
      {"failed", [] { return Reply::failure(grpc::StatusCode::UNAVAILABLE, "down"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn("tok-a");
    // The previous round ended with a handler that answers at once, so the holding one has to be
    // set again.
    holdDeletions();
    present();
    model().deleteAccount();
    ASSERT_TRUE(tls_.server.waitForHeld(1));

    QSignalSpy state(&model(), &SettingsSheetViewModel::stateChanged);
    // A's name leaves the settings and B's login brings a new token while A's call is still held.
    // From here the model must no longer treat the running deletion as that of the signed-in
    // account.
    SignedInAccount::signOut(settings_);
    game::LoginResponse login;
    login.set_session_token("tok-b");
    replyTo("Login", login);
    ASSERT_TRUE(valueOf(service().login("bob", "secret")));
    EXPECT_GE(state.count(), 1) << "QML hears that the sheet is another account's";
    present();
    EXPECT_FALSE(model().property("isDeletingAccount").toBool());
    EXPECT_EQ(model().property("deleteRowTitle").toString(), "Delete Account");
    EXPECT_TRUE(model().property("canLogOut").toBool());

    tls_.server.releaseHeld(c.answer());
    // A round trip on the same connection: A's answer has arrived by then.
    answerDeletion(false, "b's own");
    model().deleteAccount();
    ASSERT_TRUE(eventually([&] { return model().showDeleteAccountFailed(); }));
    EXPECT_EQ(model().deleteAccountFailedMessage(), "b's own") << "B's own deletion runs";
    EXPECT_FALSE(events_.contains("accountDeleted")) << "B stays signed in with its files";
    EXPECT_EQ(SignedInAccount::name(settings_), QStringLiteral("bob"));
    EXPECT_EQ(service().sessionToken(), QStringLiteral("tok-b"));
    model().setShowDeleteAccountFailed(false);
  }
}

TEST_F(SettingsSheetTest, ClosingTheSheetDuringDeletionStillReportsTheDeletion) {
  signIn();
  holdDeletions();
  present();
  model().deleteAccount();
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  model().dismiss();  // the close button or a swipe
  // The dismissal is recorded at once and the deletion goes on without the sheet. Its success
  // later adds accountDeleted but no second dismissal.
  EXPECT_EQ(events_, QStringList({"dismissed"}));
  tls_.server.releaseHeld(Reply::ok(deletionReply(true)));
  ASSERT_TRUE(eventually([&] { return events_.contains("accountDeleted"); }));
  EXPECT_EQ(events_, QStringList({"dismissed", "accountDeleted"}));
  EXPECT_FALSE(model().isPresented());
}

TEST_F(SettingsSheetTest, APresentationStartsFromTheInitialViewState) {
  signIn();
  answerDeletion(false, "Nope");
  present();
  model().setShowTermsOfService(true);
  model().setShowPrivacyPolicy(true);
  model().deleteAccount();
  // The failure has to be showing before the dismissal, or its reset by the next presentation
  // would go untested.
  ASSERT_TRUE(eventually([&] { return model().showDeleteAccountFailed(); }));
  model().dismiss();
  present();
  EXPECT_FALSE(model().showTermsOfService());
  EXPECT_FALSE(model().showPrivacyPolicy());
  EXPECT_FALSE(model().showLogoutConfirm());
  EXPECT_FALSE(model().showDeleteAccountConfirm());
  EXPECT_FALSE(model().showDeleteAccountFailed());
}

TEST_F(SettingsSheetTest, FooterIsFixed) {
  EXPECT_EQ(model().texts().value("footer").toString(), "Kickvault v1.0");
}

// The legal texts.

QStringList headingsOf(const std::vector<LegalSection>& sections) {
  QStringList headings;
  for (const LegalSection& section : sections) headings.append(section.heading);
  return headings;
}

// Headings are numbered from one while the vectors count from zero, so "4. User Conduct" is
// terms[3]. The tests below pick sections by index, and a section that is inserted or moved shifts
// those indexes too.
TEST(LegalTexts, TermsOfServiceHeadingsInOrder) {
  EXPECT_EQ(
      headingsOf(termsOfServiceSections("help@example.org")),
      QStringList({"1. Acceptance of Terms", "2. Eligibility", "3. Account", "4. User Conduct",
                   "5. Virtual Items & In-App Currency", "6. Intellectual Property",
                   "7. Third-Party Assets & Disclaimer", "8. Third-Party Services",
                   "9. Disclaimer of Warranties", "10. Limitation of Liability",
                   "11. Modifications", "12. Termination", "13. Governing Law", "14. Contact"}));
}

TEST(LegalTexts, PrivacyPolicyHeadingsInOrder) {
  EXPECT_EQ(headingsOf(privacyPolicySections("help@example.org")),
            QStringList({"1. Introduction", "2. Information We Collect",
                         "3. How We Use Your Information", "4. Data Storage & Security",
                         "5. Third-Party Services", "6. Children's Privacy", "7. Data Sharing",
                         "8. Your Rights", "9. Data Retention", "10. Changes to This Policy",
                         "11. Third-Party Assets Disclaimer", "12. Contact"}));
}

TEST(LegalTexts, ContactAddressEndsTheContactAndRightsSections) {
  const QString address = QStringLiteral("help@example.org");
  const auto terms = termsOfServiceSections(address);
  const auto privacy = privacyPolicySections(address);
  // These are "14. Contact" of the terms, and "8. Your Rights" and "12. Contact" of the privacy
  // policy.
  for (const LegalSection* section : {&terms[13], &privacy[7], &privacy[11]}) {
    EXPECT_TRUE(section->body.endsWith(address + ".")) << qPrintable(section->heading);
  }
  int mentions = 0;
  for (const auto* sections : {&terms, &privacy}) {
    for (const LegalSection& section : *sections) mentions += section.body.count(address);
  }
  // Three sections end with the address and there are three mentions in total, so it occurs
  // nowhere else in either text.
  EXPECT_EQ(mentions, 3);
}

TEST(LegalTexts, ListsKeepTheirBulletLinesAfterABlankLine) {
  const auto terms = termsOfServiceSections("a@b.example");
  const auto privacy = privacyPolicySections("a@b.example");
  const struct {
    const LegalSection& section;
    int bullets;
  } lists[] = {{terms[3], 5}, {privacy[2], 6}, {privacy[4], 2}, {privacy[7], 4}};
  for (const auto& list : lists) {
    const QStringList lines = list.section.body.split('\n');
    // Counts lines that have a bullet, one space and then text, so an empty bullet or a doubled
    // space makes the number fall short.
    EXPECT_EQ(lines.filter(QRegularExpression("^• \\S")).size(), list.bullets)
        << qPrintable(list.section.heading);
    // Here indexOf() matches a whole list entry, while filter() accepts a partial match, hence the
    // trailing ".*".
    const qsizetype first = lines.indexOf(QRegularExpression("^•.*"));
    // Rules out a text without bullets (-1) and a bullet on the very first line (0), since
    // lines[first - 1] needs a line before it.
    ASSERT_GT(first, 0);
    EXPECT_TRUE(lines[first - 1].isEmpty()) << qPrintable(list.section.heading);
  }
}

TEST(LegalTexts, BothScreensShareTheDateLine) {
  LegalTexts texts;
  EXPECT_EQ(texts.dateLine(), "Last updated: 17 February 2026");
  EXPECT_EQ(texts.termsOfService().size(), 14);
  EXPECT_EQ(texts.privacyPolicy().size(), 12);
}

TEST(LegalTexts, ContactAddressComesFromTheConfiguration) {
  const auto configured = AppConfiguration::fromJson(
      QJsonDocument(QJsonObject{{"SupportEmailAddress", " help@club.example "}}).toJson());
  EXPECT_EQ(supportEmailAddress(configured), "help@club.example");
  // A missing key falls back to a fixed address, and the built-in configuration file leads to the
  // same one.
  const auto unset = AppConfiguration::fromJson("{}");
  EXPECT_EQ(supportEmailAddress(unset), "support@kickvault.example");
  EXPECT_EQ(supportEmailAddress(AppConfiguration::fromFile(AppConfiguration::builtInPath)),
            "support@kickvault.example");
}

}  // namespace
}  // namespace ostrel::testing
