/*
 * Turns the pack catalogue and the owned pack groups into the sections of the browser's three
 * tabs. makePackBrowser is the way through: it selects and sorts the tab's packs, cuts them into
 * sections and joins those into one flat list. Packs on the packs tab are ordered and sectioned by
 * a bucket worked out from keywords in their text, and the accent colour falls back on the same
 * bucket. Names are compared with an ICU collator, with Qt's comparison as the substitute when ICU
 * fails. The collator and the regular expression are built on first use and shared by later calls.
 */
#include "packs/opener/PackBrowserSections.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QLocale>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>

#include "packs/OwnedPackGrouping.h"
#include "packs/opener/PackOpenerKeys.h"
#include "platform/TextMatching.h"
#include "ui/ShownListLimit.h"

namespace ostrel {

namespace {

// Wraps the string's own UTF-16 buffer without copying it. The result is valid only while the text
// lives and stays unchanged, so use it for a local or a full expression and do not store it. The
// false says that ICU must go by the given length and not expect a terminator.
icu::UnicodeString aliasOf(const QString& text) {
  return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

// Compiled once; null when ICU refuses it (the rule then never matches).
const icu::RegexPattern* guaranteePattern() {
  static const std::unique_ptr<icu::RegexPattern> pattern = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString(u"\\b\\d{2}\\+\\b"), 0, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
  }();
  return pattern.get();
}

bool matchesGuaranteePattern(const QString& text) {
  const icu::RegexPattern* pattern = guaranteePattern();
  if (!pattern) return false;
  // The matcher refers to this string instead of copying it, so it has to be a named local that
  // outlives the matcher; a temporary would leave the matcher dangling.
  const icu::UnicodeString input = aliasOf(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
  if (U_FAILURE(status)) return false;
  const bool found = matcher->find(status);
  return U_SUCCESS(status) && found;
}

// The collator of the user's locale at secondary strength: case is ignored, accents are not.
// The C locale takes the root order (ICU's POSIX one would put every capital first).
const icu::Collator* caseInsensitiveCollator() {
  // Built from the default locale at the first comparison and kept for the life of the process, so
  // a later change of QLocale's default does not alter the order. Null when ICU cannot make one.
  static const std::unique_ptr<icu::Collator> collator = [] {
    const QString name = QLocale().name();
    const QByteArray id = name == QLatin1String("C") ? QByteArray() : name.toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale(id.constData()), status));
    if (U_FAILURE(status) || !made) return std::unique_ptr<icu::Collator>();
    made->setStrength(icu::Collator::SECONDARY);
    return made;
  }();
  return collator.get();
}

// The name that owned groups are sorted by; a group whose pack has no name is sorted by its group
// id.
QString snapshotDisplayName(const OwnedPackGroup& group) {
  const QString name = QString::fromStdString(group.pack.name());
  return name.isEmpty() ? group.id : name;
}

}  // namespace

QString packTabRawValue(PackTab tab) {
  switch (tab) {
    case PackTab::packs:
      return QStringLiteral("PACKS");
    case PackTab::picks:
      return QStringLiteral("PICKS");
    case PackTab::myPacks:
      return QStringLiteral("MY PACKS");
  }
  return {};
}

std::optional<PackTab> packTabFromRawValue(const QString& rawValue) {
  for (const PackTab tab : {PackTab::packs, PackTab::picks, PackTab::myPacks}) {
    if (packTabRawValue(tab) == rawValue) return tab;
  }
  return std::nullopt;
}

std::optional<PackBrowserBucket> packBrowserBucketFromRawValue(int rawValue) {
  // Rejects out-of-range numbers before the cast, which would accept them unchecked: -1 and 4 give
  // none.
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<PackBrowserBucket>(rawValue);
}

QString packBrowserBucketSectionTitle(PackBrowserBucket bucket) {
  switch (bucket) {
    case PackBrowserBucket::base:
      return QStringLiteral("BASE PACKS");
    case PackBrowserBucket::special:
      return QStringLiteral("SPECIALS");
    // These two buckets still form sections, only with an empty title.
    case PackBrowserBucket::upgrades:
    case PackBrowserBucket::guarantee:
      return {};
  }
  return {};
}

QString packDisplayName(const PackDefinition& pack) {
  return pack.name && !pack.name->isEmpty() ? *pack.name : pack.id;
}

bool isPlaceholderPackId(const QString& packId) {
  return packId.startsWith(PackOpenerKeys::placeholderPrefix);
}

bool isPlaceholderPack(const PackDefinition& pack) {
  return isPlaceholderPackId(pack.id);
}

// Matches keywords as substrings of the lower-cased id, name and description together, so a word
// in the description alone can decide the bucket. The first matching test wins: "Rare Gold Pack"
// is an upgrade because "rare" is tried before "gold", and adding "icon" to its description would
// move it to the guarantee bucket.
PackBrowserBucket classifyPackBrowserBucket(const PackDefinition& pack) {
  using L = QLatin1StringView;
  const QString text = (pack.id + QLatin1Char(' ') + packDisplayName(pack) + QLatin1Char(' ') +
                        pack.description.value_or(QString()))
                           .toLower();
  if (matchesGuaranteePattern(text)) return PackBrowserBucket::guarantee;
  if (containsAny(text,
                  {L("guarantee"), L("icon"), L("hero"), L("campaign"), L("prism"), L("mix")})) {
    return PackBrowserBucket::guarantee;
  }
  if (containsAny(text,
                  {L("rare"), L("mega"), L("ultimate"), L("jumbo"), L("prime"), L("small")})) {
    return PackBrowserBucket::upgrades;
  }
  if (containsAny(text, {L("bronze"), L("silver"), L("gold")})) return PackBrowserBucket::base;
  // Comes after the metals on purpose of order: "gold players pack" has already returned as base,
  // and only a players pack without an earlier keyword gets here.
  if (text.contains(L("players pack"))) return PackBrowserBucket::upgrades;
  return PackBrowserBucket::special;
}

int compareLocalizedCaseInsensitive(const QString& a, const QString& b) {
  const icu::Collator* collator = caseInsensitiveCollator();
  // Without a collator the order is still case-insensitive, but follows character codes and not
  // the rules of the locale.
  if (!collator) return QString::compare(a, b, Qt::CaseInsensitive);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compare(aliasOf(a), aliasOf(b), status);
  if (U_FAILURE(status)) return QString::compare(a, b, Qt::CaseInsensitive);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

// True when a belongs before b. In pick order the larger pick count leads, then the name.
// Otherwise bucket, price and card count ascend in that order before the name decides.
// sortPackDefinitionsForBrowser repeats these rules on precomputed keys, so a change to one has to
// be made in the other too.
bool comparePackDefinitionsForBrowser(const PackDefinition& a, const PackDefinition& b,
                                      bool pickOrder) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  if (pickOrder) {
    const std::int64_t pa = a.pickCount.value_or(0);
    const std::int64_t pb = b.pickCount.value_or(0);
    if (pa != pb) return pa > pb;
  } else {
    const int ba = static_cast<int>(classifyPackBrowserBucket(a));
    const int bb = static_cast<int>(classifyPackBrowserBucket(b));
    if (ba != bb) return ba < bb;
    // A missing price reads as the largest number and so sorts last in its bucket: 7500 comes
    // before no price, and a price of 0 before both. The count below works the same way.
    const std::int64_t priceA = a.price.value_or(largest);
    const std::int64_t priceB = b.price.value_or(largest);
    if (priceA != priceB) return priceA < priceB;
    const std::int64_t countA = a.count.value_or(largest);
    const std::int64_t countB = b.count.value_or(largest);
    if (countA != countB) return countA < countB;
  }
  return compareLocalizedCaseInsensitive(packDisplayName(a), packDisplayName(b)) < 0;
}

void sortPackDefinitionsForBrowser(std::vector<PackDefinition>& packs, bool pickOrder) {
  // Each pack's bucket and name are worked out once, not at every comparison.
  struct Keyed {
    int bucket;
    QString name;
    // Points into the caller's vector, which must not grow, shrink or be reordered until the packs
    // are moved out below.
    PackDefinition* pack;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(packs.size());
  for (PackDefinition& pack : packs) {
    // Pick order does not look at the bucket, so the classification is skipped and 0 stands in for
    // it.
    keyed.push_back({pickOrder ? 0 : static_cast<int>(classifyPackBrowserBucket(pack)),
                     packDisplayName(pack), &pack});
  }
  static constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  // Only the small keyed entries move during the sort. It is stable, so packs equal in every key,
  // names differing only in case included, keep the order they came in.
  std::stable_sort(keyed.begin(), keyed.end(), [pickOrder](const Keyed& a, const Keyed& b) {
    if (pickOrder) {
      const std::int64_t pa = a.pack->pickCount.value_or(0);
      const std::int64_t pb = b.pack->pickCount.value_or(0);
      if (pa != pb) return pa > pb;
    } else {
      if (a.bucket != b.bucket) return a.bucket < b.bucket;
      const std::int64_t priceA = a.pack->price.value_or(largest);
      const std::int64_t priceB = b.pack->price.value_or(largest);
      if (priceA != priceB) return priceA < priceB;
      const std::int64_t countA = a.pack->count.value_or(largest);
      const std::int64_t countB = b.pack->count.value_or(largest);
      if (countA != countB) return countA < countB;
    }
    return compareLocalizedCaseInsensitive(a.name, b.name) < 0;
  });
  std::vector<PackDefinition> sorted;
  sorted.reserve(packs.size());
  // Each entry points to a different pack, so none is moved from twice. The emptied originals are
  // then replaced as a whole.
  for (Keyed& entry : keyed) sorted.push_back(std::move(*entry.pack));
  packs = std::move(sorted);
}

std::map<PackBrowserBucket, std::vector<PackDefinition>> groupPacksByBrowserBucket(
    const std::vector<PackDefinition>& packs) {
  std::map<PackBrowserBucket, std::vector<PackDefinition>> groups;
  // Packs keep their input order within a bucket, so a sorted list gives sorted groups. A bucket
  // gets an entry only when a pack falls in it, and the map hands the buckets out in ascending
  // order.
  for (const PackDefinition& pack : packs) groups[classifyPackBrowserBucket(pack)].push_back(pack);
  return groups;
}

std::vector<OwnedPackGroup> packOpenerOwnedPackGroups(const std::vector<game::OwnedPack>& owned) {
  std::vector<OwnedPackGroup> groups = collectOwnedPackGroups(owned, kShownListLimit);
  // The id settles equal names as the ascending walk of ids did.
  std::sort(groups.begin(), groups.end(), [](const OwnedPackGroup& a, const OwnedPackGroup& b) {
    // The groups held in the greatest number come first: three of "Zeta" stand before one of
    // "Alpha".
    if (a.quantity != b.quantity) return a.quantity > b.quantity;
    const int byName =
        compareLocalizedCaseInsensitive(snapshotDisplayName(a), snapshotDisplayName(b));
    if (byName != 0) return byName < 0;
    return a.id < b.id;
  });
  return groups;
}

std::vector<PackDefinition> ownedPackRows(const std::vector<OwnedPackGroup>& groups) {
  std::vector<PackDefinition> rows;
  rows.reserve(groups.size());
  for (const OwnedPackGroup& group : groups) {
    PackDefinition row;
    // The row carries the group's id, not the pack's, so an action on a row can be traced back to
    // its group. The order of the groups is kept.
    row.id = group.id;
    const QString name = QString::fromStdString(group.pack.name());
    row.name = name.isEmpty() ? QString::fromStdString(group.pack.pack_id()) : name;
    row.description = QString::fromStdString(group.pack.description());
    row.imageUrl = QString::fromStdString(group.pack.image_url());
    // This is the count stored in the pack itself; the number of copies owned, group.quantity, is
    // not carried into the row.
    row.count = group.pack.count();
    row.price = 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

PackDefinition emptyTabPlaceholder(PackTab tab) {
  PackDefinition pack;
  pack.count = 0;
  pack.price = 0;
  switch (tab) {
    case PackTab::packs:
      pack.id = QString(PackOpenerKeys::emptyPacksId);
      pack.name = QString(PackOpenerKeys::emptyPacksName);
      pack.description = QString(PackOpenerKeys::emptyPacksDescription);
      break;
    case PackTab::picks:
      pack.id = QString(PackOpenerKeys::emptyPicksId);
      pack.name = QString(PackOpenerKeys::emptyPicksName);
      pack.description = QString(PackOpenerKeys::emptyPicksDescription);
      break;
    case PackTab::myPacks:
      pack.id = QString(PackOpenerKeys::emptyOwnedId);
      pack.name = QString(PackOpenerKeys::emptyOwnedName);
      pack.description = QString(PackOpenerKeys::emptyOwnedDescription);
      break;
  }
  return pack;
}

// Expects the packs in their final order and does not sort them. An empty list still gives one
// section holding a placeholder pack, so a tab has a row to show.
std::vector<PackBrowserSection> packBrowserSections(PackTab tab,
                                                    const std::vector<PackDefinition>& sorted) {
  if (sorted.empty()) {
    const std::vector<PackDefinition> placeholder{emptyTabPlaceholder(tab)};
    switch (tab) {
      case PackTab::packs:
        return {{QStringLiteral("empty-packs"), QStringLiteral("PACKS"), placeholder}};
      case PackTab::picks:
        return {{QStringLiteral("empty-picks"), QStringLiteral("PICKS"), placeholder}};
      case PackTab::myPacks:
        return {{QStringLiteral("empty-owned"), QStringLiteral("MY PACKS"), placeholder}};
    }
  }
  switch (tab) {
    case PackTab::packs: {
      std::vector<PackBrowserSection> sections;
      // The temporary map lives until the loop ends, so its vectors can be moved into the
      // sections. The bucket number makes the section id: bucket 2 becomes "packs-2".
      for (auto& [bucket, packs] : groupPacksByBrowserBucket(sorted)) {
        sections.push_back({QStringLiteral("packs-") + QString::number(static_cast<int>(bucket)),
                            packBrowserBucketSectionTitle(bucket), std::move(packs)});
      }
      return sections;
    }
    case PackTab::picks:
      return {{QStringLiteral("picks"), QStringLiteral("PLAYER PICKS"), sorted}};
    case PackTab::myPacks:
      return {{QStringLiteral("owned"), QStringLiteral("MY PACKS"), sorted}};
  }
  return {};
}

namespace {

std::vector<PackDefinition> packBrowserPacks(PackTab tab,
                                             const std::vector<PackDefinition>& catalogue,
                                             const std::vector<OwnedPackGroup>& groups) {
  std::vector<PackDefinition> list;
  switch (tab) {
    case PackTab::packs:
      // The packs and picks tabs filter by the same test with opposite signs, so a catalogue pack
      // appears in exactly one of them.
      std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(list),
                   [](const PackDefinition& pack) { return !isPlayerPickPack(pack); });
      sortPackDefinitionsForBrowser(list, false);
      break;
    case PackTab::picks:
      std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(list),
                   [](const PackDefinition& pack) { return isPlayerPickPack(pack); });
      sortPackDefinitionsForBrowser(list, true);
      break;
    case PackTab::myPacks:
      // Not sorted here: the rows follow the order in which the caller passes the groups, and the
      // catalogue plays no part.
      list = ownedPackRows(groups);
      break;
  }
  return list;
}

}  // namespace

PackBrowser makePackBrowser(PackTab tab, const std::vector<PackDefinition>& catalogue,
                            const std::vector<OwnedPackGroup>& groups) {
  PackBrowser browser;
  browser.sections = packBrowserSections(tab, packBrowserPacks(tab, catalogue, groups));
  // The flat list repeats the sections' packs in the order they are shown, so a position in it
  // counts across section borders. With two packs in the first section, index 2 is the first pack
  // of the second. An empty tab's placeholder is in it as well.
  for (const PackBrowserSection& section : browser.sections) {
    browser.visible.insert(browser.visible.end(), section.packs.begin(), section.packs.end());
  }
  return browser;
}

QColor packOpenerAccentColor(const PackDefinition& pack) {
  if (const std::optional<QString> color = pack.resolvedDisplayColor()) {
    const QString c = color->toLower();
    // The pack's own colour is tried first, and "icon" before "toty", so "toty_icon" gets the gold
    // tone and not the blue. A colour that fits no keyword here, like a pack without one, takes
    // the colour of its bucket below.
    if (c.contains(QLatin1String("icon"))) return QColor::fromRgbF(0.93f, 0.76f, 0.28f);
    if (c.contains(QLatin1String("toty")) || c.contains(QLatin1String("blue"))) {
      return QColor::fromRgbF(0.28f, 0.67f, 0.98f);
    }
    if (c.contains(QLatin1String("green"))) return QColor::fromRgbF(0.29f, 0.80f, 0.56f);
  }
  switch (classifyPackBrowserBucket(pack)) {
    case PackBrowserBucket::base:
      return QColor::fromRgbF(0.53f, 0.71f, 0.83f);
    case PackBrowserBucket::upgrades:
      return QColor::fromRgbF(0.33f, 0.79f, 0.95f);
    case PackBrowserBucket::special:
      return QColor::fromRgbF(0.66f, 0.45f, 0.95f);
    case PackBrowserBucket::guarantee:
      return QColor::fromRgbF(0.94f, 0.76f, 0.23f);
  }
  return {};
}

}  // namespace ostrel
