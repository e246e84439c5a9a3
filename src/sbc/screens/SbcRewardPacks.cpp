/*
 * Turns the pack ids of SBC rewards into names and artwork URLs, and builds short texts from them.
 * An id is first normalized, which may swap it for an alias's target, then looked up in the
 * catalogue; an id that is not there gets a name and a picture derived from its own words. The
 * summary of several packs takes its labels from the same lookup. The subtitle cleaner at the end
 * stands apart and only strips price parts from a text.
 */
#include "sbc/screens/SbcRewardPacks.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

#include "platform/AppConfiguration.h"
#include "players/TextHelpers.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// Cut off before the alias lookup and from fallback names, so it must stay in lower case like the
// ids it is compared with.
constexpr QLatin1StringView kValuoPrefix{"valuo_pack_"};

// The key is a lower-case id without the prefix, and the id is what replaces it. Replacement
// happens once, so an id that is itself a key would not be followed further.
struct Alias {
  QLatin1StringView key;
  QLatin1StringView id;
};

// Several keys may share one target. Each target here has a catalogue entry; one without would end
// in the fallback name and artwork.
constexpr std::array kAliases{
    Alias{QLatin1StringView("gold_pack"), QLatin1StringView("gold")},
    Alias{QLatin1StringView("premium_gold_pack"), QLatin1StringView("rare")},
    Alias{QLatin1StringView("gold_players_pack"), QLatin1StringView("rare")},
    Alias{QLatin1StringView("x2_players_pack"), QLatin1StringView("explosive")},
    Alias{QLatin1StringView("jumbo_rare_players_pack"), QLatin1StringView("ultimate")},
    Alias{QLatin1StringView("mega_pack"), QLatin1StringView("ultimate")},
    Alias{QLatin1StringView("small_electrum_players_pack"), QLatin1StringView("rainbow")},
    Alias{QLatin1StringView("small_prime_electrum_players_pack"), QLatin1StringView("rainbow")},
    Alias{QLatin1StringView("premium_electrum_players_pack"), QLatin1StringView("rainbow")},
    Alias{QLatin1StringView("small_prime_mixed_players_pack"), QLatin1StringView("rainbow")},
    Alias{QLatin1StringView("premium_mixed_players_pack"), QLatin1StringView("rainbow")},
    Alias{QLatin1StringView("small_rare_mixed_players_pack"), QLatin1StringView("rainbow")},
};

// The id must be in lower case, because it is compared exactly with a normalized one. The path
// starts with a slash, because the base URL has lost its own by the time the two are joined.
struct CatalogueEntry {
  QLatin1StringView id;
  QLatin1StringView name;
  QLatin1StringView path;
};

constexpr std::array kCatalogue{
    CatalogueEntry{QLatin1StringView("gold"), QLatin1StringView("Gold Pack"),
                   QLatin1StringView("/packs/pack_gold_v12.png")},
    CatalogueEntry{QLatin1StringView("silver"), QLatin1StringView("Silver Pack"),
                   QLatin1StringView("/packs/pack_silver_v12.png")},
    CatalogueEntry{QLatin1StringView("rare"), QLatin1StringView("Rare Pack"),
                   QLatin1StringView("/packs/pack_rare_v12.png")},
    CatalogueEntry{QLatin1StringView("ultimate"), QLatin1StringView("Ultimate Pack"),
                   QLatin1StringView("/packs/pack_ultimate_v12.png")},
    CatalogueEntry{QLatin1StringView("explosive"), QLatin1StringView("Explosive Pack"),
                   QLatin1StringView("/packs/pack_explosive_v13.png")},
    CatalogueEntry{QLatin1StringView("rainbow"), QLatin1StringView("Rainbow Pack"),
                   QLatin1StringView("/packs/pack_rainbow_v13.png")},
    CatalogueEntry{QLatin1StringView("sbc_starter_upgrade_pack"),
                   QLatin1StringView("Starter Upgrade Pack"),
                   QLatin1StringView("/packs/pack_bg_1.png")},
    CatalogueEntry{QLatin1StringView("sbc_prime_gold_upgrade_pack"),
                   QLatin1StringView("Prime Gold Upgrade Pack"),
                   QLatin1StringView("/packs/pack_bg_3.png")},
    CatalogueEntry{QLatin1StringView("sbc_elite_85_plus_pack"), QLatin1StringView("Elite 85+ Pack"),
                   QLatin1StringView("/packs/pack_bg_4.png")},
    CatalogueEntry{QLatin1StringView("sbc_87_plus_campaign_pack"),
                   QLatin1StringView("87+ Campaign Pack"),
                   QLatin1StringView("/packs/pack_bg_83.png")},
    CatalogueEntry{QLatin1StringView("sbc_89_plus_icon_hero_mix_pack"),
                   QLatin1StringView("89+ Icon/Hero Mix Pack"),
                   QLatin1StringView("/packs/pack_bg_105.png")},
    CatalogueEntry{QLatin1StringView("sbc_major_completion_pack"),
                   QLatin1StringView("Major Completion Pack"),
                   QLatin1StringView("/packs/pack_bg_15.png")},
    CatalogueEntry{QLatin1StringView("sbc_84x10_completion_pack"),
                   QLatin1StringView("84x10 Completion Pack"),
                   QLatin1StringView("/packs/pack_bg_30.png")},
    CatalogueEntry{QLatin1StringView("sbc_86x8_completion_pack"),
                   QLatin1StringView("86x8 Completion Pack"),
                   QLatin1StringView("/packs/pack_bg_42.png")},
    CatalogueEntry{QLatin1StringView("sbc_87_plus_icon_hero_pick"),
                   QLatin1StringView("87+ Icon/Hero Pick"),
                   QLatin1StringView("/packs/pack_bg_87.png")},
    CatalogueEntry{QLatin1StringView("sbc_90_plus_icon_hero_pick"),
                   QLatin1StringView("90+ Icon/Hero Pick"),
                   QLatin1StringView("/packs/pack_bg_106.png")},
};

// Removes every slash at the end, so that joining with a path gives exactly one. An empty URL
// stays empty.
QString withoutTrailingSlashes(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

QString fallbackName(const QString& normalizedId) {
  QString name = normalizedId;
  if (name.startsWith(kValuoPrefix)) name = name.mid(kValuoPrefix.size());
  // Must come before the word pattern below: an underscore counts as a word character, so the
  // pattern would find no word boundary next to one.
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  static const QRegularExpression valuoWord(QStringLiteral("\\bvaluo\\b"),
                                            QRegularExpression::UseUnicodePropertiesOption);
  name.remove(valuoWord);
  name = trimmedText(name);
  // Nothing is left when the id was empty or held only the prefix, so a general name stands in.
  if (name.isEmpty()) return QStringLiteral("Reward Pack");
  return capitalizedWords(name);
}

// The first match wins, so the order matters: an id with both "silver" and "mixed" gets the
// rainbow picture. An id with none of these words gets the gold one.
QLatin1StringView fallbackArtwork(const QString& normalizedId) {
  if (normalizedId.contains(QLatin1StringView("electrum")) ||
      normalizedId.contains(QLatin1StringView("mixed")))
    return QLatin1StringView("/packs/pack_rainbow_v13.png");
  if (normalizedId.contains(QLatin1StringView("silver")))
    return QLatin1StringView("/packs/pack_silver_v12.png");
  if (normalizedId.contains(QLatin1StringView("bronze")))
    return QLatin1StringView("/packs/pack_bg_1.png");
  return QLatin1StringView("/packs/pack_gold_v12.png");
}

}  // namespace

QString normalizeSbcRewardPackId(const QString& packId) {
  const QString lowered = trimmedText(packId).toLower();
  // The shortened key serves the alias lookup only. With the prefix or without it, "mega_pack"
  // becomes "ultimate", while an id that has no alias is returned trimmed and in lower case with
  // its prefix still on.
  const QString key = lowered.startsWith(kValuoPrefix) ? lowered.mid(kValuoPrefix.size()) : lowered;
  for (const Alias& alias : kAliases) {
    if (key == alias.key) return QString(alias.id);
  }
  return lowered;
}

SBCRewardPackInfo sbcRewardPackInfo(const QString& packId, const QString& cdnBaseUrl) {
  const QString id = normalizeSbcRewardPackId(packId);
  const QString base = withoutTrailingSlashes(cdnBaseUrl);
  for (const CatalogueEntry& entry : kCatalogue) {
    if (id == entry.id) return {id, QString(entry.name), base + entry.path};
  }
  // The returned id is the normalized one, not the caller's spelling, here as in a catalogue
  // match.
  return {id, fallbackName(id), base + fallbackArtwork(id)};
}

SBCRewardPackInfo sbcRewardPackInfo(const QString& packId) {
  return sbcRewardPackInfo(packId, AppConfiguration::shared().imageCdnBaseUrl());
}

// With a limit of 2, a Gold Pack, three Rare Packs and a Silver Pack give "Gold Pack • Rare Pack
// x3 • +1 more". No value comes back when no pack has a usable id. Entries with the same id are
// not merged; each takes its own label.
std::optional<QString> sbcRewardPackSummary(
    const google::protobuf::RepeatedPtrField<game::SwapPackReward>& packs, int limit) {
  std::vector<std::pair<QString, std::int32_t>> kept;
  for (const game::SwapPackReward& pack : packs) {
    const QString id = trimmedText(QString::fromStdString(pack.pack_id()));
    // Blank ids are dropped before anything is counted, so they neither use up the limit nor
    // appear in the "more" number. A count below 1 is taken as 1.
    if (!id.isEmpty()) kept.emplace_back(id, std::max(pack.count(), 1));
  }
  if (kept.empty()) return std::nullopt;
  // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned number and label every pack.
  const std::size_t labelled = std::min(kept.size(), static_cast<std::size_t>(std::max(limit, 0)));
  QStringList labels;
  for (std::size_t i = 0; i < labelled; ++i) {
    QString label = sbcRewardPackInfo(kept[i].first).name;
    if (kept[i].second >= 2) label += QStringLiteral(" x") + countText(kept[i].second);
    labels.append(label);
  }
  QString summary = labels.join(QStringLiteral(" \u2022 "));
  if (kept.size() > labelled) {
    const QString more = QStringLiteral("+") +
                         countText(static_cast<std::int64_t>(kept.size() - labelled)) +
                         QStringLiteral(" more");
    // With a limit of 0 there are no labels, so the "more" part stands alone without a leading
    // bullet.
    summary = summary.isEmpty() ? more : summary + QStringLiteral(" \u2022 ") + more;
  }
  return summary;
}

// "Two squads • Console: 12,000 • PC: 15,500" becomes "Two squads". Both patterns need the bullet
// in front, so a price that opens the subtitle stays.
QString cleanSbcSubtitle(const QString& subtitle) {
  static const QRegularExpression consoleAndPc(
      QStringLiteral("\\s*\u2022\\s*Console:\\s*[\\d,]+(?:\\s*\u2022\\s*PC:\\s*[\\d,]+)?"),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression pcOnly(QStringLiteral("\\s*\u2022\\s*PC:\\s*[\\d,]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QString cleaned = subtitle;
  cleaned.remove(consoleAndPc);
  // Catches a PC price with no console price directly before it; the first pattern takes the PC
  // part only together with the console one.
  cleaned.remove(pcOnly);
  return trimmedText(cleaned);
}

}  // namespace ostrel
