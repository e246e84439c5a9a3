// Text from a server, a file or another player is drawn as plain text: a QML text item in src/ that
// shows anything but a literal must say its text format, or Qt detects markup by itself and draws
// (and fetches) it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

// Line ends are tokens of their own because they can end a QML statement. The offset points into
// the source text, from which the line number is worked out later.
struct Token {
  enum Kind { Word, String, NewLine, Punct } kind;
  QString text;
  qsizetype offset;
};

// Comments leave no token and a string is a single one, so brackets inside either cannot upset the
// depth counts made on the result.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    // Stops in front of the line end, which the next round then records as a token.
    if (s.mid(i, 2) == u"//") {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    if (s.mid(i, 2) == u"/*") {
      // A comment that is never closed swallows the rest of the text.
      const qsizetype end = s.indexOf(u"*/", i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    if (c == u'"' || c == u'\'' || c == u'`') {
      // A backslash takes the next character with it, so an escaped quote does not close the
      // string. Without a closing quote `j` ends at or past the end; mid() cuts the text there and
      // the loop stops.
      qsizetype j = i + 1;
      while (j < n && s[j] != c) j += s[j] == u'\\' ? 2 : 1;
      out.push_back({Token::String, s.mid(i, j + 1 - i), i});
      i = j + 1;
      continue;
    }
    // The dot counts as part of a word, so `Text.PlainText` is one token and cannot be taken for
    // the type `Text`.
    if (c.isLetterOrNumber() || c == u'_' || c == u'.') {
      qsizetype j = i;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'.')) ++j;
      out.push_back({Token::Word, s.mid(i, j - i), i});
      i = j;
      continue;
    }
    if (c == u'\n')
      out.push_back({Token::NewLine, QString(c), i});
    else if (!c.isSpace())
      out.push_back({Token::Punct, QString(c), i});
    ++i;
  }
  return out;
}

bool opens(const Token& t) {
  return t.kind == Token::Punct && QStringLiteral("{[(").contains(t.text);
}
bool closes(const Token& t) {
  return t.kind == Token::Punct && QStringLiteral("}])").contains(t.text);
}

// The tokens of each property bound directly on the object whose `{` is at `open`.
QHash<QString, std::vector<Token>> ownProperties(const std::vector<Token>& toks, size_t open) {
  QHash<QString, std::vector<Token>> props;
  // Becomes 1 at the opening brace itself. Properties of the object are at depth 1, those of its
  // children deeper.
  int depth = 0;
  for (size_t j = open; j < toks.size(); ++j) {
    if (opens(toks[j])) {
      ++depth;
      continue;
    }
    if (closes(toks[j])) {
      if (--depth == 0) break;
      continue;
    }
    // toks[j - 1] exists here, since the token at `open` is a bracket and has already been passed
    // over.
    const bool startsStatement =
        toks[j - 1].kind == Token::NewLine || toks[j - 1].text == u"{" || toks[j - 1].text == u";";
    // The check for a statement start keeps out other words before a colon, such as `b` in `a ? b
    // : c`.
    if (depth != 1 || toks[j].kind != Token::Word || !startsStatement || j + 1 >= toks.size() ||
        toks[j + 1].text != u":")
      continue;
    std::vector<Token> value;
    int nested = 0;
    // The value runs to a line end or semicolon outside brackets, or to the bracket that closes
    // the object. Line ends before its first token are skipped, so a value may start on the next
    // line, and a `{ ... }` block is read to its end.
    for (size_t m = j + 2; m < toks.size(); ++m) {
      if (opens(toks[m])) ++nested;
      if (closes(toks[m]) && nested-- == 0) break;
      const bool ends = toks[m].kind == Token::NewLine || toks[m].text == u";";
      if (nested == 0 && ends && !value.empty()) break;
      if (toks[m].kind != Token::NewLine) value.push_back(toks[m]);
    }
    props.insert(toks[j].text, value);
  }
  return props;
}

// Looks at the tokens, not at what the expression could yield: `on ? "A" : "B"` already fails at
// `on`, although both results are literals.
bool literalOnly(const std::vector<Token>& value) {
  static const QSet<QString> glue{QStringLiteral("+"), QStringLiteral("qsTr"), QStringLiteral("("),
                                  QStringLiteral(")")};
  for (const Token& t : value)
    if (t.kind != Token::String && !glue.contains(t.text)) return false;
  return true;
}

// Lines of text items that show a non-literal text (a binding, or an alias to their `text` from
// outside) without saying their text format.
std::vector<int> unformattedTextLines(const QString& qml) {
  static const QSet<QString> textTypes{QStringLiteral("Text"), QStringLiteral("Label"),
                                       QStringLiteral("TextEdit"), QStringLiteral("TextArea")};
  // Captures the id in front of `.text`: from `property alias text: label.text` it takes `label`.
  // Such an item may have no text binding of its own and still show whatever is assigned from
  // outside.
  static const QRegularExpression aliasToText(QStringLiteral(R"(alias\s+\w+\s*:\s*(\w+)\.text\b)"));
  QSet<QString> aliased;
  for (const auto& match : aliasToText.globalMatch(qml)) aliased.insert(match.captured(1));

  const std::vector<Token> toks = tokenize(qml);
  std::vector<int> lines;
  // Written as k + 1 because size() - 1 would wrap around for an empty token list.
  for (size_t k = 0; k + 1 < toks.size(); ++k) {
    if (toks[k].kind != Token::Word || !textTypes.contains(toks[k].text) ||
        toks[k + 1].text != u"{")
      continue;
    const auto props = ownProperties(toks, k + 1);
    // Any stated format is enough. The rule asks for a decision, not for one particular value.
    if (props.contains(QStringLiteral("textFormat"))) continue;
    const auto id = props.value(QStringLiteral("id"));
    // An item without an id yields an empty vector, on which front() must not be called.
    const bool isAliased = !id.empty() && aliased.contains(id.front().text);
    const auto text = props.find(QStringLiteral("text"));
    const bool boundText = text != props.end() && !literalOnly(*text);
    // Counted in the source text and not in the tokens, as line ends inside block comments have no
    // token.
    if (isAliased || boundText) lines.push_back(int(qml.left(toks[k].offset).count(u'\n')) + 1);
  }
  return lines;
}

TEST(PlainTextRule, FindsTextItemsThatShowOutsideTextWithoutAFormat) {
  struct Case {
    const char* name;
    const char* qml;
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"literal", "Text {\n text: \"Done\"\n}", {}},
      {"literal pieces", "Text { text: qsTr(\"A\") + \" b\" }", {}},
      {"bound", "Text {\n text: model.name\n}", {1}},
      {"bound with a format", "Text {\n text: model.name\n textFormat: Text.PlainText\n}", {}},
      {"format before the text", "Text { textFormat: Text.PlainText; text: a }", {}},
      {"label and text area", "Label { text: a }\nTextArea {\n text: b\n}", {1, 2}},
      {"no text", "Text { color: \"red\" }", {}},
      {"ternary of literals is still bound", "Text { text: on ? \"A\" : \"B\" }", {1}},
      {"format of a child does not count",
       "Text {\n text: a\n Item { textFormat: Text.PlainText }\n}",
       {1}},
      {"nested in a delegate",
       "ListView {\n delegate: Item {\n  Text {\n   text: modelData\n  }\n }\n}",
       {3}},
      {"multi-line binding",
       "Text {\n text: {\n  return a\n }\n}\nText {\n text: x +\n  \"}\"\n textFormat: "
       "Text.PlainText\n}",
       {1}},
      {"braces in strings and comments",
       "Text { // {\n text: \"{\" /* } */\n}\nText { text: b }",
       {4}},
      {"aliased from outside",
       "Item {\n property alias text: label.text\n Text { id: label }\n}",
       {3}},
      {"other types", "TextInput { text: a }\nMyText { text: c }", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(unformattedTextLines(QString::fromUtf8(c.qml)), c.lines) << c.name;
}

TEST(PlainTextRule, EveryQmlFileInSourcesSaysTheFormatOfOutsideText) {
  QStringList offenders;
  int files = 0;
  QDirIterator it(QStringLiteral(OSTREL_SOURCE_DIR "/src"), {QStringLiteral("*.qml")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // A file that cannot be read fails the test instead of passing as one without offenders.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    // sizeof counts the terminating null of the directory string, which here makes up for the
    // slash after it, so the reported path begins with "src/".
    for (int line : unformattedTextLines(QString::fromUtf8(file.readAll())))
      offenders << path.mid(qsizetype(sizeof(OSTREL_SOURCE_DIR))) + u':' + QString::number(line);
  }
  // With a wrong directory the loop would find nothing and the list of offenders would be empty,
  // which would look like success.
  ASSERT_GT(files, 0) << "no QML files under " OSTREL_SOURCE_DIR "/src";
  EXPECT_TRUE(offenders.isEmpty())
      << "text items without textFormat (Text.PlainText for outside text):\n"
      << offenders.join(u'\n').toStdString();
}

}  // namespace
