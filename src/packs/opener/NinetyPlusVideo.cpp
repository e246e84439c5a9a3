/*
 * Picks the walkout video for a card colour key and finds its file in the app bundle. The key is
 * matched against keyword rules tried from top to bottom, and the first that fits decides, so
 * their order is part of the result. The chosen case becomes a raw value, which serves both as the
 * file name and as the text that can be turned back into the case.
 */
#include "packs/opener/NinetyPlusVideo.h"

#include <initializer_list>

#include "platform/AppBundle.h"
#include "platform/TextMatching.h"

namespace ostrel {

namespace {

bool containsBoth(const QString& text, QLatin1StringView first, QLatin1StringView second) {
  return text.contains(first) && text.contains(second);
}

}  // namespace

const std::array<NinetyPlusVideo, 7>& allNinetyPlusVideos() {
  // The lookup by raw value walks this list, so a case left out of it cannot be found from its
  // text. The array size is written in the return type as well and must change with it.
  static constexpr std::array<NinetyPlusVideo, 7> all{
      NinetyPlusVideo::timewarp, NinetyPlusVideo::timewarpIcon,   NinetyPlusVideo::toty,
      NinetyPlusVideo::totyIcon, NinetyPlusVideo::winterWildcard, NinetyPlusVideo::futurestarIcon,
      NinetyPlusVideo::swaps,
  };
  return all;
}

QString ninetyPlusVideoRawValue(NinetyPlusVideo video) {
  switch (video) {
    case NinetyPlusVideo::timewarp:
      return QStringLiteral("timewarp90+");
    case NinetyPlusVideo::timewarpIcon:
      return QStringLiteral("timewarp_icon");
    case NinetyPlusVideo::toty:
      return QStringLiteral("toty90+");
    case NinetyPlusVideo::totyIcon:
      return QStringLiteral("toty_icon90+");
    case NinetyPlusVideo::winterWildcard:
      return QStringLiteral("winterwildcard90+");
    case NinetyPlusVideo::futurestarIcon:
      return QStringLiteral("futurestar_icon90+");
    case NinetyPlusVideo::swaps:
      return QStringLiteral("swaps90+");
  }
  return {};
}

std::optional<NinetyPlusVideo> ninetyPlusVideoFromRawValue(const QString& rawValue) {
  for (const NinetyPlusVideo video : allNinetyPlusVideos()) {
    // The comparison is exact and case-sensitive: "toty90+" is found, "TOTY90+" is not.
    if (ninetyPlusVideoRawValue(video) == rawValue) return video;
  }
  return std::nullopt;
}

std::optional<NinetyPlusVideo> ninetyPlusVideoForCardColor(const QString& colorKey) {
  const QString t = colorKey.trimmed().toLower();
  using L = QLatin1StringView;
  if (containsAny(t, {L("timewarp_icon"), L("timewarp_icons"), L("timewarpicon"), L("time_warp"),
                      L("timewarp"), L("time-warp")})) {
    // One rule serves both time warp videos: "timewarp_icon" gives the icon one, "time_warp" the
    // plain one.
    return t.contains(L("icon")) ? NinetyPlusVideo::timewarpIcon : NinetyPlusVideo::timewarp;
  }
  if (containsAny(t, {L("winterwildcard"), L("winter_wildcard"), L("winter-wildcard")})) {
    return NinetyPlusVideo::winterWildcard;
  }
  if (containsAny(t, {L("future_stars_icon"), L("future_starsicons"), L("futurestars_icon"),
                      L("futurestarsicon"), L("futurestar_icon"), L("futurestar icons"),
                      L("futurestaricon")}) ||
      containsBoth(t, L("futurestars"), L("icon")) || containsBoth(t, L("futurestar"), L("icon"))) {
    return NinetyPlusVideo::futurestarIcon;
  }
  // Tested before the TOTY rules, and the short "swap" matches inside longer words, so
  // "toty_icon_swaps" ends here and not at the TOTY icon.
  if (containsAny(t, {L("icon_swaps"), L("swaps_icon"), L("swapsicon"), L("swaps"), L("swap")})) {
    return NinetyPlusVideo::swaps;
  }
  // Must precede the plain "toty" test below, which every one of these keywords would also
  // satisfy.
  if (containsAny(
          t, {L("toty_icons"), L("toty_icon"), L("totyicon"), L("toty icon"), L("toty-icon")})) {
    return NinetyPlusVideo::totyIcon;
  }
  // The exclusions have to come before the general "toty" rule: "toty_nominee" contains "nom" and
  // leaves here without a video.
  if (containsBoth(t, L("toty"), L("nom"))) return std::nullopt;
  if (t.contains(L("toty_heroes"))) return std::nullopt;
  if (containsBoth(t, L("toty"), L("nominee")) || t.contains(L("toty_nominee"))) {
    return std::nullopt;
  }
  if (t.contains(L("toty"))) return NinetyPlusVideo::toty;
  return std::nullopt;
}

std::optional<QString> ninetyPlusVideoFilePath(NinetyPlusVideo video, const AppBundle& bundle) {
  return bundle.path(ninetyPlusVideoRawValue(video), QString(kNinetyPlusVideoExtension),
                     QString(kNinetyPlusVideoFolder));
}

std::optional<QString> ninetyPlusVideoFilePath(NinetyPlusVideo video) {
  return ninetyPlusVideoFilePath(video, AppBundle::main());
}

}  // namespace ostrel
