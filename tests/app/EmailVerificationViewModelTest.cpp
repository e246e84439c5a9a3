/*
 * Drives the email verification screen's view model against a scripted server and checks the state
 * it leaves in the root model: message, code, server times, loading flag and session. A test opens
 * the verification state, scripts or holds the replies, starts a call, waits for loading to end or
 * a message to appear, and then reads the model. Timer ticks, pauses and deadlines follow the
 * test's clock, so tests advance it and call settle() before reading what came of it. The later
 * tests leave the screen while a call or a pause is still running and check that nobody gets
 * signed in.
 */
#include <gtest/gtest.h>

#include "SignInFixture.h"
#include "app/SignInKeys.h"
#include "net/CallDeadline.h"
#include "net/GameClientKeys.h"

#include <QSignalSpy>

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

class VerificationTest : public SignInFixture {
protected:
  // Success needs both flags: ok without verified is a refusal too. With an empty error the screen
  // falls back to its own text.
  void answerVerify(bool ok, bool verified, const std::string& error = {}) {
    game::VerifyEmailCodeResponse reply;
    reply.set_ok(ok);
    reply.set_verified(verified);
    reply.set_error(error);
    replyTo("VerifyEmailCode", reply);
  }

  void answerResend(bool ok, bool sent, const std::string& error = {}) {
    game::ResendEmailVerificationCodeResponse reply;
    reply.set_ok(ok);
    reply.set_sent(sent);
    reply.set_error(error);
    // ResendOutcomes would see this value if the screen took its times from this reply; it expects
    // those of the status call instead.
    reply.set_resend_available_at_ms(999999);  // never used
    replyTo("ResendEmailVerificationCode", reply);
  }

  // Returns while the call is still running, so callers wait for loading to end or for a message
  // before they read the outcome. The code lives in the root model, and verifyEmailCode() takes it
  // from there.
  void enterCode(const QString& code) {
    model().setVerificationCode(code);
    verification().verifyEmailCode();
  }
};

TEST_F(VerificationTest, CountdownFollowsTheServerTimesAndTheTimer) {
  struct Case {
    qint64 difference;
    QString title;
    bool enabled;
    double opacity;
  };
  // The difference is the time left until a resend is allowed. The title shows whole seconds
  // rounded down, so 1500 ms reads as 1s; a time already past gives no count and an enabled
  // button.
  for (const Case& c :
       {Case{1500, "Resend Code (1s)", false, 0.4}, Case{-500, "Resend Code", true, 1.0},
        Case{-5000, "Resend Code", true, 1.0}}) {
    model().setVerificationTimes(10'000, 10'000 + c.difference);
    EXPECT_EQ(verification().resendTitle(), c.title) << c.difference;
    EXPECT_EQ(verification().resendEnabled(), c.enabled) << c.difference;
    EXPECT_EQ(verification().resendOpacity(), c.opacity) << c.difference;
  }
  // One tick takes the server time from 10'000 to 11'000 and leaves 500 ms. That is zero whole
  // seconds, so the button is already enabled and the title has no count.
  model().setVerificationTimes(10'000, 11'500);
  verification().startTimer();
  // The tick comes after a full second: 999 ms must change nothing, and the next millisecond
  // brings it.
  clock_.advance(999ms);
  settle();
  EXPECT_EQ(model().verificationServerTimeMs(), 10'000);
  clock_.advance(1ms);
  settle();
  EXPECT_EQ(model().verificationServerTimeMs(), 11'000);
  EXPECT_EQ(verification().resendTitle(), "Resend Code");
  EXPECT_TRUE(verification().resendEnabled());
  model().setLoading(true);
  EXPECT_FALSE(verification().resendEnabled());
  model().setLoading(false);
  // The screen goes: the timer stops (a stop during the sleep still counts that second).
  verification().stopTimer();
  settle();
  const qint64 stoppedAt = model().verificationServerTimeMs();
  EXPECT_LE(stoppedAt, 12'000);
  // A timer still running would move the server time on during these five seconds.
  clock_.advance(5s);
  settle();
  EXPECT_EQ(model().verificationServerTimeMs(), stoppedAt);
  EXPECT_FALSE(verification().isTimerRunning());
}

TEST_F(VerificationTest, CodeIsSentTrimmedAndOnlyWhenComplete) {
  openVerification();
  // A refusal keeps the form open for the next case; an accepted code would sign in and end the
  // loop's setup.
  answerVerify(false, false, "Wrong code");
  struct Case {
    QString typed;
    bool complete;
    std::string sent;
  };
  // The length is judged after trimming and must be exactly six. Letters count as well as digits.
  for (const Case& c : {Case{" 123456 \n", true, "123456"}, Case{"abcdef", true, "abcdef"},
                        Case{"1234567", false, {}}, Case{"12345", false, {}}}) {
    // Requests add up over the cases, so an incomplete code is checked against the count before
    // it.
    const std::size_t before = received("VerifyEmailCode").size();
    model().setVerificationCode(c.typed);
    EXPECT_EQ(verification().codeComplete(), c.complete) << c.typed.toStdString();
    EXPECT_EQ(verification().verifyEnabled(), c.complete);
    EXPECT_EQ(verification().verifyOpacity(), c.complete ? 1.0 : 0.5);
    verification().verifyEmailCode();
    if (!c.complete) {
      EXPECT_FALSE(model().isLoading());
      // Gives a wrongly sent request time to arrive; checked at once, the count could look
      // unchanged.
      settle();
      EXPECT_EQ(received("VerifyEmailCode").size(), before);
      continue;
    }
    EXPECT_EQ(verification().verifyTitle(), "Verifying...");
    ASSERT_TRUE(loadingEnds());
    EXPECT_EQ(lastRequest<game::VerifyEmailCodeRequest>("VerifyEmailCode").code(), c.sent);
  }
}

// A server that goes quiet holds the form at "Verifying..." only until the call's deadline: the
// form then shows the unavailable text with its buttons back, and the session stays.
TEST_F(VerificationTest, AVerificationThatIsNeverAnsweredEndsAtItsDeadline) {
  openVerification();
  // Puts call deadlines on the test's clock and has to exist before the call starts, or advancing
  // clock_ would not end it.
  const ScopedCallDeadlineClock deadlines(clock_);
  holdMethod("VerifyEmailCode");
  QSignalSpy changes(&model(), &ContentViewModel::stateChanged);
  enterCode(QStringLiteral("123456"));
  // The call must be on its way, with its deadline set, before the clock moves. A call started
  // after the advance would get a deadline that is still ahead.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  settle();
  // Read by property name, the way QML reads it, so this also covers the property and not just the
  // getter.
  EXPECT_TRUE(model().property("isLoading").toBool());
  clock_.advance(kUnaryCallDeadline);
  ASSERT_TRUE(loadingEnds());
  EXPECT_FALSE(model().property("isLoading").toBool());
  EXPECT_GT(changes.count(), 0);
  EXPECT_EQ(model().verificationMessage(), QString(GameText::unavailable));
  EXPECT_TRUE(verification().verifyEnabled());
  EXPECT_TRUE(model().pendingVerification());
  EXPECT_TRUE(service().sessionToken());
  // The ended call must be gone on the server's side too, not just in the form.
  EXPECT_TRUE(tls_.server.waitUntilNoneHeld());
}

TEST_F(VerificationTest, VerifiedHoldsItsTextForPointFourSecondsThenSignsIn) {
  openVerification();
  answerVerify(true, true);
  enterCode("123456");
  // Loading lasts through the pause, so the message is what shows that the reply has arrived. The
  // clock moves after that: 399 ms must not sign in, and the 400th must.
  ASSERT_TRUE(eventually([&] { return model().verificationMessage() == "Verified!"; }));
  EXPECT_FALSE(model().verificationIsError());
  clock_.advance(399ms);
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_TRUE(model().isLoading());
  clock_.advance(1ms);
  settle();
  EXPECT_TRUE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_TRUE(model().isPreparingPostLoginUI());
  EXPECT_FALSE(model().isLoading());
}

struct RefusalCase {
  // Becomes part of the test's name, where gtest accepts letters, digits and underscores.
  const char* name;
  std::function<void(VerificationTest&)> script;
  QString message;
};

// The scripts are lambdas outside the class and cannot call protected members. The using
// declarations make these two public, and the scripts cast down to reach them; the cast holds
// because the test passes itself.
class VerifyRefusalTest : public VerificationTest,
                          public ::testing::WithParamInterface<RefusalCase> {
public:
  using VerificationTest::answerVerify;
  using VerificationTest::failWith;
};

TEST_P(VerifyRefusalTest, ShowsTheTextInRedAndKeepsTheCode) {
  openVerification();
  GetParam().script(*this);
  enterCode(" 654321 ");
  ASSERT_TRUE(loadingEnds());
  EXPECT_TRUE(model().verificationIsError());
  // Compares the start, so text may follow the expected message. Leading spaces from the server
  // must still be gone, or "  Wrong code" would not match.
  EXPECT_TRUE(model().verificationMessage().startsWith(GetParam().message))
      << model().verificationMessage().toStdString();
  // The field keeps the code as typed, spaces included; trimming applies to what is sent.
  EXPECT_EQ(model().verificationCode(), " 654321 ");
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_TRUE(model().pendingVerification());
}

INSTANTIATE_TEST_SUITE_P(
    Verification, VerifyRefusalTest,
    ::testing::Values(RefusalCase{"server_text",
                                  [](VerificationTest& t) {
                                    static_cast<VerifyRefusalTest&>(t).answerVerify(
                                        false, false, "  Wrong code\n");
                                  },
                                  "Wrong code"},
                      RefusalCase{"no_text",
                                  [](VerificationTest& t) {
                                    // No server text and ok set: the missing verified flag alone
                                    // makes this a refusal.
                                    static_cast<VerifyRefusalTest&>(t).answerVerify(true, false);
                                  },
                                  QString(VerificationText::verificationFailed)},
                      RefusalCase{"call_fails",
                                  [](VerificationTest& t) {
                                    static_cast<VerifyRefusalTest&>(t).failWith(
                                        "VerifyEmailCode", grpc::StatusCode::UNAVAILABLE, "down");
                                  },
                                  QString(GameText::unavailable)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerificationTest, ResendOutcomes) {
  struct Case {
    const char* name;
    bool resendOk;
    std::string error;
    bool statusAnswers;
    QString message;
    bool isError;
    qint64 serverTime;
    qint64 resendAt;
  };
  // A successful resend is followed by a status call that brings the new times, here 7000 and
  // 37000, a wait of 30 s. If that call fails, the resend still counts as sent and the old times
  // stay. In the refused cases the status call would answer 7000, so times still at 1000 show that
  // its answer was not applied.
  const Case cases[] = {
      {"refused with text", false, "Please wait 12 s before requesting another code.", true,
       "Please wait 12 s before requesting another code.", true, 1000, 1000},
      {"refused without text", false, "", true, QString(VerificationText::failedToResend), true,
       1000, 1000},
      {"sent, status read", true, "", true, QString(VerificationText::codeResent), false, 7000,
       37000},
      {"sent, status unavailable", true, "", false, QString(VerificationText::codeResent), false,
       1000, 1000},
  };
  for (const Case& c : cases) {
    // Starts each case from the same times, so that values from the case before cannot pass for
    // this one's.
    openVerification(1000, 1000);
    answerResend(c.resendOk, c.resendOk, c.error);
    if (c.statusAnswers) {
      answerStatus(false, "", 7000, 37000);
    } else {
      failWith("GetEmailVerificationStatus", grpc::StatusCode::UNAVAILABLE, "down");
    }
    // An old message has to be there for the check after the call to show that starting a resend
    // clears it.
    model().setVerificationMessage(QStringLiteral("Code sent to someone"));
    verification().resendVerificationCode();
    EXPECT_TRUE(model().verificationMessage().isEmpty()) << c.name;
    EXPECT_FALSE(verification().resendEnabled());
    ASSERT_TRUE(loadingEnds()) << c.name;
    EXPECT_EQ(model().verificationMessage(), c.message) << c.name;
    EXPECT_EQ(model().verificationIsError(), c.isError) << c.name;
    EXPECT_EQ(model().verificationServerTimeMs(), c.serverTime) << c.name;
    EXPECT_EQ(model().verificationResendAvailableAtMs(), c.resendAt) << c.name;
  }
}

TEST_F(VerificationTest, BackToLoginKeepsTheEmailAndPopupTextsAndDropsTheSession) {
  openVerification();
  model().setErrorMessage(QStringLiteral("an error"));
  model().setInfoMessage(QStringLiteral("an info"));
  model().setVerificationCode(QStringLiteral("12"));
  model().setVerificationMessage(QStringLiteral("Code sent to Player@Gmail.com"));
  verification().backToLogin();
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_EQ(model().usernameDraft(), "Player@Gmail.com");
  EXPECT_TRUE(model().password().isEmpty());
  EXPECT_TRUE(model().verificationCode().isEmpty());
  EXPECT_TRUE(model().verificationMessage().isEmpty());
  EXPECT_EQ(model().errorMessage(), "an error");
  EXPECT_EQ(model().infoMessage(), "an info");
  EXPECT_FALSE(service().sessionToken());
  // That nothing was posted can be judged once pending work has had its chance to run.
  settle();
  EXPECT_TRUE(invalidations_.isEmpty());  // a local sign-out posts nothing
}

// A call of the verification screen, answered with success once the screen was left.
struct LateCall {
  const char* name;
  const char* method;
  // A pointer to a member function, so one test body can start either call.
  void (EmailVerificationViewModel::*start)();
  // A function and not the bytes, so that the message is built when the test runs and not while
  // lateCalls is initialised.
  std::string (*reply)();
};

std::string acceptedVerify() {
  game::VerifyEmailCodeResponse reply;
  reply.set_ok(true);
  reply.set_verified(true);
  return reply.SerializeAsString();
}

std::string acceptedResend() {
  game::ResendEmailVerificationCodeResponse reply;
  reply.set_ok(true);
  reply.set_sent(true);
  return reply.SerializeAsString();
}

const LateCall lateCalls[] = {
    {"verify", "VerifyEmailCode", &EmailVerificationViewModel::verifyEmailCode, acceptedVerify},
    {"resend", "ResendEmailVerificationCode", &EmailVerificationViewModel::resendVerificationCode,
     acceptedResend},
};

// How the screen is left while the call is on its way.
struct LeaveCase {
  const char* name;
  // Takes both objects because the ways out differ: the user leaves through the screen, an expired
  // session through the root model.
  std::function<void(ContentViewModel&, EmailVerificationViewModel&)> leave;
};

const LeaveCase leaveCases[] = {
    {"back_to_login",
     [](ContentViewModel&, EmailVerificationViewModel& screen) { screen.backToLogin(); }},
    {"session_expired",
     [](ContentViewModel& root, EmailVerificationViewModel&) {
       root.invalidateSession(QStringLiteral("Your session expired. Please sign in again."));
     }},
};

class LateReplyTest : public VerificationTest,
                      public ::testing::WithParamInterface<std::tuple<LateCall, LeaveCase>> {};

// A reply that arrives after the screen was left does not sign in the user who left, and writes
// nothing onto a screen that is gone: no status line, no server times.
TEST_P(LateReplyTest, ChangesNothingButTheBusyFlag) {
  const auto& [call, leaving] = GetParam();
  openVerification(1000, 1000);
  holdMethod(call.method);
  // Makes a wrong follow-up visible: if the late resend went on to apply the status, the server
  // time would become 7000 and not stay at 1000.
  answerStatus(false, "", 7000, 37000);
  // A complete code, as verifyEmailCode() sends nothing otherwise.
  model().setVerificationCode(QStringLiteral("123456"));
  (verification().*call.start)();
  // Leaving must happen while the server holds the call; without this wait the screen could be
  // left before the call arrives.
  ASSERT_TRUE(tls_.server.waitForHeld(1));
  leaving.leave(model(), verification());
  tls_.server.releaseHeld(ScriptedGrpcServer::Reply::ok(call.reply()));
  ASSERT_TRUE(loadingEnds());
  // Longer than the 400 ms pause after an accepted code, so a sign-in merely delayed by it would
  // show up below.
  clock_.advance(1s);
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().pendingVerification());
  EXPECT_TRUE(model().verificationMessage().isEmpty());
  EXPECT_EQ(model().verificationServerTimeMs(), 1000);
}

INSTANTIATE_TEST_SUITE_P(Verification, LateReplyTest,
                         ::testing::Combine(::testing::ValuesIn(lateCalls),
                                            ::testing::ValuesIn(leaveCases)),
                         [](const auto& info) {
                           // Two calls and two ways to leave give four tests, such as
                           // verify_back_to_login.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_F(VerificationTest, BackToLoginDuringTheVerifiedPauseDoesNotSignIn) {
  openVerification();
  answerVerify(true, true);
  enterCode("123456");
  ASSERT_TRUE(eventually([&] { return model().verificationMessage() == "Verified!"; }));
  // The code is already accepted here and just the pause is left, so leaving must cancel the
  // sign-in that waits at its end. The 400 ms below run that pause out in full.
  verification().backToLogin();
  clock_.advance(400ms);
  settle();
  EXPECT_FALSE(model().isLoggedIn());
  EXPECT_FALSE(model().isLoading());
}

}  // namespace
}  // namespace ostrel::testing
