#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace ostrel {

// A reaction the trade room wrote into a status text: its time in milliseconds and its emoji.
struct ReactionLine {
  std::int64_t time = 0;
  QString emoji;
  bool operator==(const ReactionLine&) const = default;
};

// The last reaction line of a status text: a line (texts split at every line feed, empty lines
// kept) that, trimmed, starts with ":emoji:", then a signed decimal 64-bit integer up to the next
// ":", then a text that is not empty once trimmed. None when there is no such last line. Pure.
std::optional<ReactionLine> parseReactionLine(const QString& statusText);

// The reaction line of a reaction sent at `timestampMs`: ":emoji:", the decimal milliseconds, ":"
// and the emoji. Pure.
QString composeReactionLine(std::int64_t timestampMs, const QString& emoji);
// The status message that carries a reaction: the stored message without its reaction lines,
// then one line feed and the reaction line; the line alone when nothing else remains. Pure.
QString statusMessageWithReaction(const QString& storedMessage, std::int64_t timestampMs,
                                  const QString& emoji);

// The status text without its reaction lines: the other lines joined by line feeds, trimmed.
// A carriage return before a line feed is no separator. Pure.
QString stripReactionLines(const QString& text);
// The same with white space at either end kept (live editing). Pure.
QString withoutReactionLines(const QString& text);

}  // namespace ostrel
