// The SBC sets cache keeps the wire bytes of a GetSbcSetsResponse across launches: what one build
// wrote must decode in the next, unknown fields included.
#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include "WireBytes.h"
#include "messages/GameRecords.h"

namespace ostrel {
namespace {

using testing::bytesFromHex;
using testing::hexOf;

void addUnknownFields(google::protobuf::Message& record, std::string_view hex) {
  ASSERT_FALSE(mergeWireBytes(record, bytesFromHex(hex)).has_value());
}

// The reply that the checked-in fixture holds; its unknown fields stand for fields that a newer
// server adds.
Game_GetSbcSetsResponse storedReply() {
  Game_GetSbcSetsResponse reply;
  Game_SbcSetDefinition* set = reply.add_sets();
  set->set_id("set-icons");
  set->set_name("Icon Swap \xE2\x80\x93 \xC3\x89lite");
  set->set_subtitle("Hand in two squads");
  set->set_theme_color("#FFD700");
  set->set_banner_image_url("https://cdn.example.com/sbc/icons.png");
  set->set_expires_at(1767225600000);
  set->set_max_completions_per_user(1);
  set->set_user_completions(0);
  set->mutable_set_reward()->set_coins(25000);
  set->mutable_set_reward()->set_xp(500);
  Game_SwapPackReward* pack = set->mutable_set_reward()->add_packs();
  pack->set_pack_id("rare_gold");
  pack->set_count(2);
  Game_SwapPlayerReward* player = set->mutable_set_reward()->add_players();
  player->set_card_id("icon_10");
  player->set_count(1);

  Game_SbcSquadDefinition* first = set->add_squads();
  first->set_id("squad-1");
  first->set_name("Eighty-Plus");
  first->set_constraints_json(R"({"min_rating":80,"players":11})");
  first->mutable_rewards()->set_coins(1000);
  first->set_user_completed(true);
  Game_SbcSquadDefinition* second = set->add_squads();
  second->set_id("squad-2");
  second->set_constraints_json("{}");
  second->mutable_rewards();
  set->set_tile_card_id("icon_10");

  Game_SbcSetDefinition* expired = reply.add_sets();
  expired->set_id("set-old");
  expired->set_expires_at(-1);

  // A field 12 in a set, a field 7 in a squad's rewards, and a field 2 of the reply.
  addUnknownFields(*set, "60 01");
  addUnknownFields(*first->mutable_rewards(), "3A 03 6E 65 77");
  addUnknownFields(reply, "12 04 08 01 10 02");
  return reply;
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

std::string_view viewOf(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(SbcSetsStoredReply, TheFileOfAnEarlierBuildDecodesToTheSameReply) {
  const QByteArray stored =
      readFile(QStringLiteral(OSTREL_MESSAGES_FIXTURES "/sbc_sets_reply_v1.pb"));
  ASSERT_FALSE(stored.isEmpty()) << "expected bytes: " << hexOf(encodeWireBytes(storedReply()));

  const auto reply = decodeWireBytes<Game_GetSbcSetsResponse>(viewOf(stored));
  EXPECT_EQ(reply, storedReply());
  EXPECT_EQ(reply.sets(0).squads(0).rewards().coins(), 1000);
  // Written again, the reply is the same file: the unknown fields came back where they were.
  EXPECT_EQ(hexOf(encodeWireBytes(reply)), hexOf(viewOf(stored)));
}

TEST(SbcSetsStoredReply, AWrittenFileDecodesInAFreshDecoding) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const QString path = directory.filePath(QStringLiteral("sbc_sets"));
  {
    const std::string bytes = encodeWireBytes(storedReply());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    ASSERT_TRUE(file.commit());
  }
  const QByteArray read = readFile(path);
  EXPECT_EQ(decodeWireBytes<Game_GetSbcSetsResponse>(viewOf(read)), storedReply());

  // A file cut short is an error, not a partial reply.
  EXPECT_THROW(decodeWireBytes<Game_GetSbcSetsResponse>(viewOf(read.left(read.size() - 3))),
               AppError);
}

}  // namespace
}  // namespace ostrel
