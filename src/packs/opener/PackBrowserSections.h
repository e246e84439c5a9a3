#pragma once

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "messages/game.pb.h"
#include "packs/PackCatalogue.h"
#include "packs/StoreRules.h"

namespace ostrel {

// The opener's tabs, by their raw values "PACKS", "PICKS" and "MY PACKS". The screen never
// shows `picks`: choosing it ends on `packs`.
enum class PackTab { packs, picks, myPacks };
QString packTabRawValue(PackTab tab);
std::optional<PackTab> packTabFromRawValue(const QString& rawValue);

// The keyword buckets the opener lists catalogue packs in, by raw value 0 to 3.
enum class PackBrowserBucket { base = 0, upgrades = 1, special = 2, guarantee = 3 };

// The bucket of a raw value; none from 4 up (or below 0).
std::optional<PackBrowserBucket> packBrowserBucketFromRawValue(int rawValue);
// "BASE PACKS", "", "SPECIALS", "".
QString packBrowserBucketSectionTitle(PackBrowserBucket bucket);

// A titled list of packs of one tab, identified by `id`.
struct PackBrowserSection {
  QString id;
  QString title;
  std::vector<PackDefinition> packs;

  bool operator==(const PackBrowserSection&) const = default;
};

// A pack's `name` when present and not empty, else its `id`.
QString packDisplayName(const PackDefinition& pack);
// An id beginning with "empty_": the stand-in of an empty tab, never opened or warmed.
bool isPlaceholderPack(const PackDefinition& pack);
bool isPlaceholderPackId(const QString& packId);

// By keywords in the lower-cased id, display name and description: a "\b\d{2}\+\b" match or a
// guarantee word first, then the upgrade words, the metals, "players pack", else `special`.
PackBrowserBucket classifyPackBrowserBucket(const PackDefinition& pack);

// Whether `a` lists before `b`: by pick count (larger first) in pick order; else by bucket,
// price and card count (absent counts as largest); then by display name, localized and
// case-insensitive.
bool comparePackDefinitionsForBrowser(const PackDefinition& a, const PackDefinition& b,
                                      bool pickOrder);
// Stable.
void sortPackDefinitionsForBrowser(std::vector<PackDefinition>& packs, bool pickOrder);
std::map<PackBrowserBucket, std::vector<PackDefinition>> groupPacksByBrowserBucket(
    const std::vector<PackDefinition>& packs);

// Two texts in the user's locale, ignoring case: below, equal or above 0.
int compareLocalizedCaseInsensitive(const QString& a, const QString& b);

// The opener's saved-pack groups: one per pack id (ascending) with entries, larger quantities
// first, equal ones by display name (snapshot name, else the id), stable.
std::vector<OwnedPackGroup> packOpenerOwnedPackGroups(const std::vector<game::OwnedPack>& owned);
// One free pack row per group: the snapshot's name (else its pack id), description, artwork and
// card count, price 0 and nothing else.
std::vector<PackDefinition> ownedPackRows(const std::vector<OwnedPackGroup>& groups);

// The stand-in pack of an empty tab ("empty_packs", "empty_picks", "empty_owned").
PackDefinition emptyTabPlaceholder(PackTab tab);

// The sections of a tab from its sorted packs (see PackOpenerViewModel): the buckets with packs
// on `packs`, one section on the others, a placeholder section when there are none.
std::vector<PackBrowserSection> packBrowserSections(PackTab tab,
                                                    const std::vector<PackDefinition>& sorted);

// What the opener lists on one tab: its sections, and their packs in display order.
struct PackBrowser {
  std::vector<PackBrowserSection> sections;
  std::vector<PackDefinition> visible;
};
// The packs of `tab`, sorted (the catalogue's without or with the picks, or one free row per
// saved group), in sections.
PackBrowser makePackBrowser(PackTab tab, const std::vector<PackDefinition>& catalogue,
                            const std::vector<OwnedPackGroup>& groups);

// The opener's accent: by the pack's resolved display colour (icon, toty or blue, green), else
// by its bucket.
QColor packOpenerAccentColor(const PackDefinition& pack);

}  // namespace ostrel
