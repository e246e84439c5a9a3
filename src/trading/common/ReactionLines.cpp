/*
 * Reads, writes and removes reaction lines inside a status text, each made of a marker, a
 * timestamp, a colon and an emoji. Writing first strips the earlier reaction lines and puts the
 * new one last, where reading starts its search. Reading and removing share one strict line
 * parser, so a malformed marker line is neither returned nor removed.
 */
#include "trading/common/ReactionLines.h"

#include <QStringList>
#include <charconv>

#include "players/TextHelpers.h"
#include "trading/common/TradingKeys.h"

namespace ostrel {

namespace {

// Lines split at line feeds that are not the second half of a CR LF pair.
QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != QLatin1Char('\n')) continue;
    // A CR LF pair does not split: "a\r\nb" stays one line, and a marker after it starts no line
    // of its own.
    if (i > 0 && text.at(i - 1) == QLatin1Char('\r')) continue;
    lines.append(text.mid(start, i - start));
    start = i + 1;
  }
  // The rest is added even when empty, so joining the lines with line feeds gives back the exact
  // text.
  lines.append(text.mid(start));
  return lines;
}

// The reaction of one line, or none when it is no reaction line.
std::optional<ReactionLine> reactionOfLine(const QString& line) {
  const QString trimmed = trimmedText(line);
  if (!trimmed.startsWith(TradingKeys::reactionLineMarker)) return std::nullopt;
  const QString rest = trimmed.mid(TradingKeys::reactionLineMarker.size());
  const qsizetype colon = rest.indexOf(QLatin1Char(':'));
  // Covers a missing colon (-1) and an empty number (0), which makes `number.front()` valid below.
  if (colon <= 0) return std::nullopt;
  const QString number = rest.left(colon);
  // Only an optional sign and ASCII digits: std::from_chars takes no "+", so it is dropped here.
  qsizetype digitsStart =
      (number.front() == QLatin1Char('+') || number.front() == QLatin1Char('-'));
  // A sign without digits is no number.
  if (digitsStart >= number.size()) return std::nullopt;
  for (qsizetype i = digitsStart; i < number.size(); ++i) {
    const char16_t c = number.at(i).unicode();
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Only ASCII is left here, so the conversion loses nothing: "+12" becomes "12" and "-12" keeps
  // its sign.
  const QByteArray ascii = (number.front() == QLatin1Char('+') ? number.mid(1) : number).toLatin1();
  std::int64_t value = 0;
  const auto [end, error] =
      std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
  // With the digits already checked, this catches values beyond 64 bits.
  if (error != std::errc() || end != ascii.constData() + ascii.size()) return std::nullopt;
  // Only the first colon separates, so later ones stay in the emoji text.
  const QString emoji = trimmedText(rest.mid(colon + 1));
  if (emoji.isEmpty()) return std::nullopt;
  return ReactionLine{value, emoji};
}

}  // namespace

std::optional<ReactionLine> parseReactionLine(const QString& statusText) {
  const QStringList lines = splitLines(statusText);
  for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
    if (!trimmedText(*it).startsWith(TradingKeys::reactionLineMarker)) continue;
    // The last marker line decides alone: if it is malformed the result is none, even when an
    // earlier line is valid.
    return reactionOfLine(*it);
  }
  return std::nullopt;
}

QString composeReactionLine(std::int64_t timestampMs, const QString& emoji) {
  return QString(TradingKeys::reactionLineMarker) + QString::number(timestampMs) +
         QLatin1Char(':') + emoji;
}

QString statusMessageWithReaction(const QString& storedMessage, std::int64_t timestampMs,
                                  const QString& emoji) {
  // The base comes back trimmed, so exactly one line feed joins it to the new line, and an empty
  // base adds none.
  const QString base = stripReactionLines(storedMessage);
  const QString line = composeReactionLine(timestampMs, emoji);
  return base.isEmpty() ? line : base + QLatin1Char('\n') + line;
}

QString withoutReactionLines(const QString& text) {
  QStringList kept;
  for (const QString& line : splitLines(text)) {
    if (!reactionOfLine(line)) kept.append(line);
  }
  return kept.join(QLatin1Char('\n'));
}

// Also trims the outer whitespace, which `withoutReactionLines` leaves in place.
QString stripReactionLines(const QString& text) {
  return trimmedText(withoutReactionLines(text));
}

}  // namespace ostrel
