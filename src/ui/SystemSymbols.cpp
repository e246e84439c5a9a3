/*
 * Maps system symbol names to icon font code points through a fixed table compiled into the
 * program. The first lookup builds a hash from name to table row, and later lookups reuse it. The
 * code point and letter functions both go through `findSystemSymbol`, so they agree on which names
 * are known, and each has its own answer for a miss. A new symbol needs only a new row. Several
 * names may share one glyph, as "paperplane" and "paperplane.fill" do, so a code point can't be
 * traced back to a single name.
 */
#include "ui/SystemSymbols.h"

#include <QHash>
#include <array>

namespace ostrel {
namespace {

// Every system symbol name the screens use, with the Material Icons glyph drawn in its place.
// The Material name is kept beside the code point so that the table can be read and checked.
constexpr std::array symbolTable = std::to_array<SymbolGlyph>({
    {"applelogo", "apple", 0xea80},
    {"arrow.clockwise", "refresh", 0xe5d5},
    {"arrow.counterclockwise", "replay", 0xe042},
    {"arrow.left", "arrow_back", 0xe5c4},
    {"arrow.left.arrow.right", "swap_horiz", 0xe8d4},
    {"arrow.left.arrow.right.circle", "swap_horizontal_circle", 0xe933},
    {"arrow.right", "arrow_forward", 0xe5c8},
    {"arrow.triangle.2.circlepath", "sync", 0xe627},
    {"arrow.up.arrow.down", "swap_vert", 0xe8d5},
    {"arrow.up.arrow.down.circle.fill", "swap_vertical_circle", 0xe8d6},
    {"arrow.up.left.and.arrow.down.right", "open_in_full", 0xf1ce},
    {"at", "alternate_email", 0xe0e6},
    {"bell", "notifications_none", 0xe7f5},
    {"bell.fill", "notifications", 0xe7f4},
    {"bitcoinsign.circle.fill", "currency_bitcoin", 0xebc5},
    {"bolt.circle.fill", "offline_bolt", 0xe932},
    {"bolt.fill", "bolt", 0xea0b},
    {"bolt.slash.fill", "flash_off", 0xe3e6},
    {"bookmark.fill", "bookmark", 0xe866},
    {"c.circle.fill", "copyright", 0xe90c},
    {"cart.fill", "shopping_cart", 0xe8cc},
    {"chart.bar.fill", "bar_chart", 0xe26b},
    {"checkmark", "check", 0xe5ca},
    {"checkmark.circle.fill", "check_circle", 0xe86c},
    {"checkmark.seal.fill", "verified", 0xef76},
    {"checkmark.shield.fill", "verified_user", 0xe8e8},
    {"chevron.down", "expand_more", 0xe5cf},
    {"chevron.left", "chevron_left", 0xe5cb},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"chevron.up", "expand_less", 0xe5ce},
    {"circle.dashed", "radio_button_unchecked", 0xe836},
    {"clock", "schedule", 0xe8b5},
    {"clock.arrow.circlepath", "history", 0xe889},
    {"clock.fill", "watch_later", 0xe924},
    {"creditcard.fill", "credit_card", 0xe870},
    {"cross.case.fill", "medical_services", 0xf109},
    {"dollarsign.circle.fill", "monetization_on", 0xe263},
    {"doc.text.fill", "description", 0xe873},
    {"dot.radiowaves.left.and.right", "sensors", 0xe51e},
    {"ellipsis", "more_horiz", 0xe5d3},
    {"envelope", "mail_outline", 0xe0e1},
    {"envelope.fill", "mail", 0xe158},
    {"exclamationmark.shield.fill", "gpp_maybe", 0xf014},
    {"exclamationmark.triangle", "warning_amber", 0xf083},
    {"exclamationmark.triangle.fill", "warning", 0xe002},
    {"face.smiling.fill", "emoji_emotions", 0xea22},
    {"figure.soccer", "directions_run", 0xe566},
    {"figure.walk", "directions_walk", 0xe536},
    {"flag.checkered", "sports_score", 0xf06e},
    {"flag.fill", "flag", 0xe153},
    {"flame", "local_fire_department", 0xef55},
    {"flame.fill", "local_fire_department", 0xef55},
    {"g.circle.fill", "circle", 0xef4a, u'G'},
    {"gearshape.fill", "settings", 0xe8b8},
    {"gift.fill", "card_giftcard", 0xe8f6},
    {"hand.raised.fill", "pan_tool", 0xe925},
    {"hand.thumbsup", "thumb_up_off_alt", 0xe9f3},
    {"hand.thumbsup.fill", "thumb_up", 0xe8dc},
    {"heart.fill", "favorite", 0xe87d},
    {"hourglass", "hourglass_empty", 0xe88b},
    {"house.fill", "home", 0xe88a},
    {"info", "info_outline", 0xe88f},
    {"info.circle.fill", "info", 0xe88e},
    {"line.3.horizontal", "menu", 0xe5d2},
    {"list.bullet", "format_list_bulleted", 0xe241},
    {"list.bullet.clipboard.fill", "assignment", 0xe85d},
    {"lock.fill", "lock", 0xe897},
    {"lock.shield.fill", "admin_panel_settings", 0xef3d},
    {"magnifyingglass", "search", 0xe8b6},
    {"number", "tag", 0xe9ef},
    {"paintpalette.fill", "palette", 0xe40a},
    {"paperplane", "send", 0xe163},
    {"paperplane.fill", "send", 0xe163},
    {"pause.fill", "pause", 0xe034},
    {"pencil", "edit", 0xe3c9},
    {"person.2", "people_outline", 0xe7fc},
    {"person.2.crop.square.stack.fill", "recent_actors", 0xe03f},
    {"person.2.fill", "people", 0xe7fb},
    {"person.3.fill", "groups", 0xf233},
    {"person.crop.rectangle", "account_box", 0xe851},
    {"person.crop.rectangle.stack.fill", "recent_actors", 0xe03f},
    {"person.crop.square.fill", "account_box", 0xe851},
    {"person.fill", "person", 0xe7fd},
    {"photo", "image", 0xe3f4},
    {"play.fill", "play_arrow", 0xe037},
    {"play.rectangle.fill", "smart_display", 0xf06a},
    {"plus", "add", 0xe145},
    {"plus.circle.fill", "add_circle", 0xe147},
    {"questionmark", "question_mark", 0xeb8b},
    {"rectangle.on.rectangle.slash", "hide_source", 0xf023},
    {"rectangle.portrait.and.arrow.right", "logout", 0xe9ba},
    {"rectangle.portrait.fill", "crop_portrait", 0xe3c5},
    {"rectangle.stack", "style", 0xe41d},
    {"shield.fill", "shield", 0xe9e0},
    {"shield.lefthalf.filled", "security", 0xe32a},
    {"shippingbox.fill", "inventory_2", 0xe1a1},
    {"shuffle", "shuffle", 0xe043},
    {"slider.horizontal.3", "tune", 0xe429},
    {"soccerball", "sports_soccer", 0xea2f},
    {"sparkles", "auto_awesome", 0xe65f},
    {"sportscourt", "stadium", 0xeb90},
    {"sportscourt.fill", "stadium", 0xeb90},
    {"square.and.arrow.up", "ios_share", 0xe6b8},
    {"square.grid.2x2.fill", "grid_view", 0xe9b0},
    {"square.grid.3x3.middle.filled", "apps", 0xe5c3},
    {"star.fill", "star", 0xe838},
    {"tag.fill", "local_offer", 0xe54e},
    {"trash", "delete_outline", 0xe92e},
    {"trash.fill", "delete", 0xe872},
    {"tray", "inbox", 0xe156},
    {"tray.full.fill", "all_inbox", 0xe97f},
    {"trophy.fill", "emoji_events", 0xea23},
    {"wifi.slash", "wifi_off", 0xe648},
    {"wind", "air", 0xefd8},
    {"xmark", "close", 0xe5cd},
    {"xmark.circle", "highlight_off", 0xe888},
    {"xmark.circle.fill", "cancel", 0xe5c9},
    {"xmark.octagon.fill", "dangerous", 0xe99a},
});

// The hash holds pointers into `symbolTable`, not copies of its rows. The table has static storage
// and is constant, so the pointers stay valid for the whole run.
const QHash<QString, const SymbolGlyph*>& symbolIndex() {
  // A local static is initialised once, on the first call, even if several threads arrive
  // together. After that the hash is const and only read, so lookups need no lock.
  static const QHash<QString, const SymbolGlyph*> index = [] {
    QHash<QString, const SymbolGlyph*> built;
    // The loop variable must stay a reference: its address goes into the hash, and the address of
    // a copy would dangle after each pass. Names must be unique, because inserting a name again
    // replaces the earlier row in the hash, while `systemSymbolTable()` would still list both.
    for (const SymbolGlyph& glyph : symbolTable)
      built.insert(QLatin1String(glyph.systemName), &glyph);
    return built;
  }();
  return index;
}

}  // namespace

// A view of the table itself, in the order the rows are written. Nothing is copied and the caller
// owns nothing; `Symbols::knownNames()` takes its order from here.
std::span<const SymbolGlyph> systemSymbolTable() {
  return symbolTable;
}

// Returns the row for a name, or null when there is none, so callers must test the result. The
// pointer stays valid and must not be deleted.
const SymbolGlyph* findSystemSymbol(const QString& systemName) {
  // Spaces around the name are ignored, but otherwise the match is exact, including case and
  // suffix: " bell " finds "bell", whereas "Bell" finds nothing. "heart" finds nothing either,
  // since the table has only "heart.fill".
  return symbolIndex().value(systemName.trimmed(), nullptr);
}

// The result is a single UTF-16 unit, and `Symbols::glyph()` makes its string from just that one.
// Every glyph in the table must therefore have a code point no higher than 0xFFFF.
char16_t symbolCodepoint(const QString& systemName) {
  const SymbolGlyph* glyph = findSystemSymbol(systemName);
  // An unknown name still yields something to draw: "heart" gives the code point of
  // `fallbackSymbol`.
  return glyph ? glyph->codepoint : fallbackSymbol.codepoint;
}

char16_t symbolCutOutLetter(const QString& systemName) {
  const SymbolGlyph* glyph = findSystemSymbol(systemName);
  // "g.circle.fill" gives 'G', the letter that goes with its plain circle glyph. An unknown name
  // gives 0, which `Symbols::cutOutLetter()` turns into an empty string, so the fallback glyph
  // gets no letter.
  return glyph ? glyph->cutOutLetter : 0;
}

}  // namespace ostrel
