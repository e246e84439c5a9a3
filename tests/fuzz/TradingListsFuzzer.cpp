// Hostile server replies and typed text through the trading lists' rules: invite rows from a
// ListInvites reply, the status editor's cleaning, custom badges, rating bounds, card keys and the
// add screen's filters over a GetWishlist reply's ids.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "messages/trading.pb.h"
#include "players/TextHelpers.h"
#include "trading/common/ReactionLines.h"
#include "trading/invites/InviteRules.h"
#include "trading/profile/TradingProfileEditors.h"
#include "trading/wishlist/WishlistRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  // The same bytes are used three ways: as an invites reply, as a wishlist reply and as plain
  // text. A failed parse skips only its own block.
  const QByteArray bytes = fuzz::bytesOf(data, size);

  trading::ListInvitesResponse invites;
  if (invites.ParseFromArray(bytes.constData(), int(bytes.size()))) {
    // The address of the list tells the two directions apart, so the row controls are asked for
    // with the flag matching the list the invite came from.
    for (const auto* list : {&invites.incoming(), &invites.outgoing()}) {
      for (const trading::Invite& invite : *list) {
        const QString status = QString::fromStdString(invite.status());
        (void)inviteStatusText(status);
        (void)inviteRowControls(invite, list == &invites.outgoing(), {});
        (void)inviteRelativeTime(invite.created_at(), 1'700'000'000);
        (void)inviteInitials(QString::fromStdString(invite.from_display_name()));
      }
    }
    fuzz::require(inviteCountBadgeText(invites.incoming_size()).size() <= 2);
  }

  trading::GetWishlistResponse wishlist;
  if (wishlist.ParseFromArray(bytes.constData(), int(bytes.size()))) {
    QStringList ids;
    std::vector<PlayerRecord> players;
    for (const trading::WishlistItem& item : wishlist.items()) {
      ids.append(QString::fromStdString(item.card_id()));
      // The untrusted card id doubles as the colour, and the desired count as the rating, so the
      // filters also meet odd colour texts and ratings outside the usual range.
      PlayerRecord& player = players.emplace_back();
      player.id = item.card_id();
      player.color = item.card_id();
      player.rating = item.desired_count();
    }
    fuzz::require(uniqueSortedCardIds(ids).size() <= ids.size());
    WishlistAddFilters filters;
    // Eight raw bytes may end inside a UTF-8 sequence; fromUtf8 then puts a replacement character
    // there, and the search must cope with it.
    filters.searchText = QString::fromUtf8(bytes.left(8));
    fuzz::require(filteredWishlistPlayers(players, {}, filters).size() <= 200);
    (void)wishlistColorOptions(players);
  }

  const QString text = QString::fromUtf8(bytes);
  const QString cleaned = withoutReactionLines(text);
  // Cleaning may only remove text. This compares UTF-16 units, while the limits of 40 and 4 below
  // are measured by characterCount.
  fuzz::require(cleaned.size() <= text.size());
  fuzz::require(characterCount(leadingCharacters(cleaned, 40)) <= 40);
  fuzz::require(characterCount(customBadgeFromText(text)) <= 4);
  (void)inviteInitials(text);
  (void)parseRatingBound(text);
  (void)wishlistPickerCardKey(text);
  (void)wishlistColorChipImageKey(text);
  return 0;
}
