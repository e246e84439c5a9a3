#pragma once

#include <QLatin1StringView>
#include <QString>
#include <array>
#include <optional>

namespace ostrel {

class AppBundle;

// The walkout videos that reveal a 90+ pull, one per promotional card type. Each is the file
// "<raw value>.mp4" in the bundle folder "90videos".
enum class NinetyPlusVideo {
  timewarp,
  timewarpIcon,
  toty,
  totyIcon,
  winterWildcard,
  futurestarIcon,
  swaps,
};

inline constexpr QLatin1StringView kNinetyPlusVideoFolder{"90videos"};
inline constexpr QLatin1StringView kNinetyPlusVideoExtension{"mp4"};

// Every case, in declaration order.
const std::array<NinetyPlusVideo, 7>& allNinetyPlusVideos();

// The raw value, which is also the file's name ("timewarp_icon" is the one without "90+").
QString ninetyPlusVideoRawValue(NinetyPlusVideo video);
// The case of an exact raw value; none for any other text.
std::optional<NinetyPlusVideo> ninetyPlusVideoFromRawValue(const QString& rawValue);

// The video for a card colour key (trimmed, lower-cased, first matching keyword rule), or none:
// time warp before winter wildcard, future-stars icons, swaps and the TOTY rules; TOTY nominees
// and heroes, future stars without "icon" and every other key get none.
std::optional<NinetyPlusVideo> ninetyPlusVideoForCardColor(const QString& colorKey);

// The path of the case's file in `bundle`, none when the bundle has no such file.
std::optional<QString> ninetyPlusVideoFilePath(NinetyPlusVideo video, const AppBundle& bundle);
std::optional<QString> ninetyPlusVideoFilePath(NinetyPlusVideo video);

}  // namespace ostrel
