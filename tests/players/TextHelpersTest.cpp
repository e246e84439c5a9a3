/*
 * Pins down three text helpers with tables of input and exact output: masking mail addresses,
 * shortening a display name and folding text to a search key. The helpers are called independently
 * and share no state. Many rows sit on an edge, such as a one-letter domain ending or a separator
 * that does not separate, so a changed row means changed behaviour for users.
 */
#include <gtest/gtest.h>

#include "players/TextHelpers.h"

namespace ostrel {
namespace {

TEST(MaskEmailAddresses, ReplacesEveryAddress) {
  struct Case {
    QString text;
    QString replacement;
    QString expected;
  };
  const Case cases[] = {
      {"Invite from alex.river@mail.com failed.", "User", "Invite from User failed."},
      {"a@b.cc and x_y+z%1@sub.mail.org!", "", " and !"},
      {"first@one.io,second@two.io", "User", "User,User"},
      {"ALEX@MAIL.COM wrote", "User", "User wrote"},
      {"Mixed Case@Mail.Com", "User", "Mixed User"},
      {"one letter end a@b.c", "User", "one letter end a@b.c"},
      {"no dot a@localhost", "User", "no dot a@localhost"},
      {"no at sign here", "User", "no at sign here"},
      {"", "User", ""},
      {"dashes a-b@my-host.co.uk.", "User", "dashes User."},
      {QString::fromUtf8("Grüße an anna@mail.de ⚽"), "User", QString::fromUtf8("Grüße an User ⚽")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(maskEmailAddresses(c.text, c.replacement), c.expected) << c.text.toStdString();
  }
}

TEST(MakeShortDisplayName, UsesInitialAndLastWord) {
  struct Case {
    QString name;
    QString expected;
  };
  // Space, tab, newline and underscore separate words. With two or more words the middle ones drop
  // out, so four words become "A DARIO". With fewer, the text is upper-cased whole and keeps its
  // outer blanks, while underscores turn into spaces.
  const Case cases[] = {
      {"alex_river", "A RIVER"},
      {"Alex Bruno Caio Dario", "A DARIO"},
      {"marco", "MARCO"},
      {" marco ", " MARCO "},
      {"", ""},
      {"___", "   "},
      {" \t\n", " \t\n"},
      {"alex\triver", "A RIVER"},
      {"alex\nriver", "A RIVER"},
      // A carriage return and a no-break space belong to words.
      {"alex\rriver", "ALEX\rRIVER"},
      {QString::fromUtf8("jörg\u00a0müller"), QString::fromUtf8("JÖRG\u00a0MÜLLER")},
      // The initial is one whole character, marks included; case mapping is full.
      {QString::fromUtf8("e\u0301mile straße"), QString::fromUtf8("E\u0301 STRASSE")},
      {QString::fromUtf8("ṩam  o'neil"), QString::fromUtf8("Ṩ O'NEIL")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeShortDisplayName(c.name), c.expected) << c.name.toStdString();
  }
}

// What a card search types against what it finds: both sides fold to one key.
TEST(TextHelpersTest, SearchKeysFoldCaseAccentsWidthScriptAndPunctuation) {
  struct Case {
    const char* text;
    const char* key;
  };
  // Text made of blanks or dashes folds to an empty key. QString::contains finds an empty string
  // in every name, so a caller has to treat that key separately if it should match nothing.
  const Case cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"---", ""},
      {"id_123-45", "id12345"},
      {"90210", "90210"},
      {"ÉLODIE", "elodie"},
      {"Ｅｌｏｄｉｅ", "elodie"},
      {"o'neil jr", "oneiljr"},
      {"van-dijk", "vandijk"},
      {"Σωκράτης", "sokrates"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldSearchKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
  }
  // A query typed with or without its space finds the name.
  const QString name = foldSearchKey(QStringLiteral("Mo Salahé"));
  // The name folds to "mosalahe"; both queries fold to "mosala", which is a prefix of it.
  EXPECT_TRUE(name.contains(foldSearchKey(QStringLiteral("mo sala"))));
  EXPECT_TRUE(name.contains(foldSearchKey(QStringLiteral("MOSALA"))));
}

}  // namespace
}  // namespace ostrel
