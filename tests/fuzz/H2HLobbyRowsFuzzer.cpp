// The lobby's rows from hostile replies: the first byte picks the invites or the matches reply,
// the rest is its wire encoding. Every invite becomes a row with a sender that is never blank
// nor an e-mail address, the sort keeps every invite, and every match gets a letter and a time
// text; names become marker lines of at most 11 characters.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "h2h/H2HLobbyRules.h"
#include "messages/RecordModel.h"
#include "messages/games.pb.h"
#include "platform/EmailAddresses.h"
#include "players/UnicodeText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ostrel;
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::viewOf(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    games::ListH2HInvitesResponse reply;
    if (mergeWireBytes(reply, bytes)) return 0;
    std::vector<games::H2HInvite> invites(reply.incoming().begin(), reply.incoming().end());
    sortInvitesNewestFirst(invites);
    fuzz::require(invites.size() == static_cast<std::size_t>(reply.incoming_size()));
    for (std::size_t i = 1; i < invites.size(); ++i) {
      fuzz::require(invites[i - 1].created_at() >= invites[i].created_at());
    }
    for (const games::H2HInvite& invite : invites) {
      const QString sender = inviteRowValues(invite, false).value("senderName").toString();
      fuzz::require(!sender.isEmpty() && !looksLikeEmailAddress(sender));
      PlayerRecord record;
      record.name = invite.from_display_name();
      const QString label = markerNameLabel(&record, QString::fromStdString(invite.status()));
      fuzz::require(!label.isEmpty());
    }
  } else {
    games::ListH2HMatchesResponse reply;
    if (mergeWireBytes(reply, bytes)) return 0;
    for (const games::H2HMatchResult& match : reply.matches()) {
      const QVariantMap row = archiveRowValues(match, QString::fromStdString(match.home_user_id()),
                                               QStringLiteral("en_US"), "UTC");
      fuzz::require(!row.value("letter").toString().isEmpty());
      fuzz::require(!row.value("timeText").toString().isEmpty());
      PlayerRecord record;
      // Valid UTF-8, so that the count below sees the characters the label saw.
      record.name = QString::fromStdString(match.man_of_the_match()).toStdString();
      const std::string label = markerNameLabel(&record, std::nullopt).toStdString();
      fuzz::require(unicode::graphemeClusters(label).size() <= 11 || label == "-");
    }
  }
  return 0;
}
