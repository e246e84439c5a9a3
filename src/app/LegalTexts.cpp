/*
 * Builds the terms of service and the privacy policy as ordered lists of headed sections and hands
 * them out as variant lists, with the titles and the date line that go with them. The contact
 * address is settled once, when a LegalTexts is made, from the app configuration or a built-in
 * default. Each request for a text then builds its sections anew with that address and turns them
 * into maps. The two statements that both texts share are kept once, so an edit to either reaches
 * both.
 */
#include "app/LegalTexts.h"

#include <QVariantMap>

#include "app/SettingsKeys.h"
#include "platform/AppConfiguration.h"

namespace ostrel {

namespace {

// The independence and ownership statement that both texts carry; the terms add the purpose.
const QString independence = QStringLiteral(
    "Kickvault is an independent app. It is not affiliated with, endorsed by or sponsored by any "
    "publisher of football video games, any governing body of football, the players' "
    "association, or any club or league. Player names, likenesses, club badges, logos and "
    "emblems are the property of their respective owners");
// Built at start-up, like independence, as a namespace-scope object. Static initialisers in other
// source files must not call the section functions, because the order of initialisation across
// files is not fixed and these strings might still be empty.
const QString rightsHolders = QStringLiteral(
    "All trademarks, copyrights and similar rights belong to their respective holders.");

// Turns each section into a map with the keys heading and body, in the order given, since the
// order is that of the document. Whoever shows the texts reads them by these two names, so a
// changed key must change there as well. An empty list gives an empty list.
QVariantList toVariantList(const std::vector<LegalSection>& sections) {
  QVariantList list;
  for (const LegalSection& section : sections) {
    list.append(QVariantMap{{QStringLiteral("heading"), section.heading},
                            {QStringLiteral("body"), section.body}});
  }
  return list;
}

}  // namespace

// The address goes into section 14 just as it is passed, with a full stop put straight after it,
// so it should come trimmed and without punctuation of its own.
std::vector<LegalSection> termsOfServiceSections(const QString& contactEmail) {
  // The number is part of each heading's text and nothing counts the entries, so a section put in
  // or taken out means renumbering the later ones by hand. In section 7 the shared statement runs
  // on: it ends at "respective owners" without a full stop, and the text added here begins with a
  // comma, making one sentence.
  return {
      {QStringLiteral("1. Acceptance of Terms"),
       QStringLiteral("By downloading, installing or using Kickvault (the \"App\"), you agree to "
                      "be bound by these Terms of Service. If you do not agree to them, do not "
                      "use the App.")},
      {QStringLiteral("2. Eligibility"),
       QStringLiteral("You must be at least 13 years old to create an account. If you are under "
                      "18, you confirm that a parent or legal guardian has reviewed and accepted "
                      "these terms.")},
      {QStringLiteral("3. Account"),
       QStringLiteral("You are responsible for keeping your login credentials confidential and "
                      "for giving accurate information. Tell us at once about any unauthorised "
                      "use of your account. We may suspend or close accounts that break these "
                      "terms.")},
      {QStringLiteral("4. User Conduct"),
       QStringLiteral("You agree not to:\n"
                      "\n"
                      "• Use offensive, hateful or inappropriate usernames or content\n"
                      "• Exploit bugs, or use cheats, bots, automation or any other "
                      "manipulation\n"
                      "• Harass, disrupt or interfere with other players\n"
                      "• Reverse engineer, decompile or tamper with the App\n"
                      "• Create several accounts to gain an unfair advantage")},
      {QStringLiteral("5. Virtual Items & In-App Currency"),
       QStringLiteral("Coins, packs and player cards have no value outside the App and cannot be "
                      "exchanged for real money. They are licensed to you, not sold; the licence "
                      "is limited, non-transferable and revocable.\n"
                      "\n"
                      "We may change, withdraw or rebalance virtual items at any time without "
                      "notice.")},
      {QStringLiteral("6. Intellectual Property"),
       QStringLiteral("The App's original content, including its designs, text, sounds and code, "
                      "is owned by or licensed to Kickvault. You may not reproduce or distribute "
                      "it, or create derivative works from it, without our written "
                      "permission.")},
      {QStringLiteral("7. Third-Party Assets & Disclaimer"),
       independence +
           QStringLiteral(", and are used for informational and entertainment purposes only.\n"
                          "\n") +
           rightsHolders},
      {QStringLiteral("8. Third-Party Services"),
       QStringLiteral("The App may use third-party services, such as the AdMob advertising "
                      "network for advertising and an outside provider for authentication and "
                      "analytics. Their own terms and privacy policies apply to your use of "
                      "them.")},
      {QStringLiteral("9. Disclaimer of Warranties"),
       QStringLiteral("The App is provided \"as is\" and \"as available\", without warranties of "
                      "any kind. We do not guarantee that it will be uninterrupted, free of "
                      "errors, or free of viruses or other harmful components.")},
      {QStringLiteral("10. Limitation of Liability"),
       QStringLiteral("To the fullest extent permitted by law, Kickvault and its developer are "
                      "not liable for any indirect, incidental, special or consequential damages "
                      "of any kind arising from your use of the App.")},
      {QStringLiteral("11. Modifications"),
       QStringLiteral("We may change these terms at any time. If you keep using the App after a "
                      "change, you accept the changed terms. We encourage you to read them again "
                      "from time to time.")},
      {QStringLiteral("12. Termination"),
       QStringLiteral("We may suspend or end your access to the App at our discretion and "
                      "without notice, for conduct that breaks these terms or harms other players "
                      "or the App.")},
      {QStringLiteral("13. Governing Law"),
       QStringLiteral("These terms are governed by the laws of the United Kingdom, without regard "
                      "to conflict-of-law rules.")},
      {QStringLiteral("14. Contact"),
       QStringLiteral("If you have any questions about these terms, contact us at ") +
           contactEmail + QStringLiteral(".")},
  };
}

// Takes the address in two places, the rights in section 8 and the contact in section 12, each
// followed directly by a full stop.
std::vector<LegalSection> privacyPolicySections(const QString& contactEmail) {
  // Some sections lean on others. Section 7 speaks of the two service providers named above, which
  // are the two entries listed in section 5, so a third entry there changes this wording too.
  // Section 10 points to the "Last updated" date above, which is not in this list but comes from
  // dateLine(), so the view has to show that line over the sections. Section 11 closes the shared
  // statement with a full stop, where the terms carry it on.
  return {
      {QStringLiteral("1. Introduction"),
       QStringLiteral("Kickvault (\"we\", \"us\", \"our\") is committed to protecting your "
                      "privacy. This policy explains what information we collect, how we use it "
                      "and what rights you have when you use our mobile app (the \"App\").")},
      {QStringLiteral("2. Information We Collect"),
       QStringLiteral("Account information: your email address, a securely stored password and a "
                      "display name that other players can see.\n"
                      "\n"
                      "Gameplay data: your coin balance, cards, packs, SBC progress, trade "
                      "history, leaderboard scores and daily login streaks.\n"
                      "\n"
                      "Device and usage information: your device model, operating system version "
                      "and usage analytics collected through our analytics service and the "
                      "advertising network.\n"
                      "\n"
                      "Advertising data: device identifiers and ad interactions, used to show "
                      "personalised or contextual ads. You can adjust ad personalisation in your "
                      "device settings.")},
      {QStringLiteral("3. How We Use Your Information"),
       QStringLiteral("We use your information to:\n"
                      "\n"
                      "• Operate, maintain and improve the App\n"
                      "• Authenticate you and protect your account\n"
                      "• Show your username on leaderboards and in trades\n"
                      "• Serve ads through AdMob\n"
                      "• Analyse usage to fix bugs and improve performance\n"
                      "• Tell you about important changes")},
      {QStringLiteral("4. Data Storage & Security"),
       QStringLiteral("Your data is stored on secure servers. Passwords are hashed and never "
                      "stored in plain text. We use industry-standard security measures, but no "
                      "system is completely secure, and we cannot guarantee absolute "
                      "security.")},
      {QStringLiteral("5. Third-Party Services"),
       QStringLiteral("The App uses these third-party services:\n"
                      "\n"
                      "• An outside provider for authentication, database and analytics\n"
                      "• The AdMob advertising network for advertising\n"
                      "\n"
                      "We encourage you to read their privacy policies.")},
      {QStringLiteral("6. Children's Privacy"),
       QStringLiteral("The App is not directed at children under 13. If we learn that we hold "
                      "personal data of a child under 13, we delete it. Parents or guardians who "
                      "believe this has happened may contact us.")},
      {QStringLiteral("7. Data Sharing"),
       QStringLiteral("We never sell your personal data. We share limited data with the two "
                      "service providers named above, only as needed to run the App. We disclose "
                      "data where the law requires it or to protect our users.")},
      {QStringLiteral("8. Your Rights"),
       QStringLiteral("Depending on where you live, you may have the right to:\n"
                      "\n"
                      "• Access the personal data we hold about you\n"
                      "• Correct or delete your data\n"
                      "• Object to or restrict its processing\n"
                      "• Withdraw your consent\n"
                      "\n"
                      "To exercise these rights, contact us at ") +
           contactEmail + QStringLiteral(".")},
      {QStringLiteral("9. Data Retention"),
       QStringLiteral("We keep your data while your account is active and remove it within a "
                      "reasonable time after the account is deleted, unless the law requires us "
                      "to keep it.")},
      {QStringLiteral("10. Changes to This Policy"),
       QStringLiteral("We announce changes to this policy by updating the \"Last updated\" date "
                      "above. If you keep using the App after a change, you accept the changed "
                      "policy.")},
      {QStringLiteral("11. Third-Party Assets Disclaimer"),
       independence + QStringLiteral(".\n\n") + rightsHolders},
      {QStringLiteral("12. Contact"),
       QStringLiteral("If you have any questions about this policy, contact us at ") +
           contactEmail + QStringLiteral(".")},
  };
}

// Prefers the configured address and falls back to the built-in one, so the texts have a contact
// even when the configuration holds none. The value is used as text and is not checked for the
// form of an e-mail address.
QString supportEmailAddress(const AppConfiguration& configuration) {
  const QString configured =
      configuration.value(QString(kSupportEmailConfigKey)).toString().trimmed();
  // Tested after trimming, so a value of blanks alone counts as not set: "   " becomes "" and the
  // default is taken, while " a " is used as "a".
  return configured.isEmpty() ? QString(kSupportEmailDefault) : configured;
}

// The configuration is read here and not again: a support address that changes later reaches only
// a LegalTexts made after the change. Both texts of one object therefore name the same contact.
LegalTexts::LegalTexts(QObject* parent)
    : QObject(parent), contactEmail_(supportEmailAddress(AppConfiguration::shared())) {}

// A fixed text, not worked out from the sections: an edit to the terms or the policy leaves the
// date as it is, so the constant has to be changed along with them. Both documents share this one
// line.
QString LegalTexts::dateLine() const {
  return QString(SettingsText::lastUpdated);
}

QString LegalTexts::termsTitle() const {
  return QString(SettingsText::termsOfService);
}

QString LegalTexts::privacyTitle() const {
  return QString(SettingsText::privacyPolicy);
}

QString LegalTexts::doneTitle() const {
  return QString(SettingsText::done);
}

// The whole list is built again on each call, as nothing is kept but the address. A caller that
// needs it often does better to hold on to the result.
QVariantList LegalTexts::termsOfService() const {
  return toVariantList(termsOfServiceSections(contactEmail_));
}

// Uses the same stored address and the same map keys as termsOfService(), so one view can show
// either text.
QVariantList LegalTexts::privacyPolicy() const {
  return toVariantList(privacyPolicySections(contactEmail_));
}

}  // namespace ostrel
