/*
 * Builds owned packs with and without a pack snapshot and checks that grouping by pack id keeps
 * list order within each group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packs/OwnedPackGrouping.h"

namespace ostrel {
namespace {

// A null packId leaves the snapshot unset, while an empty one creates a snapshot with an empty id;
// the test needs both kinds.
game::OwnedPack owned(const std::string& ownedId, const char* packId, int quantity) {
  game::OwnedPack pack;
  pack.set_owned_id(ownedId);
  if (packId) pack.mutable_pack()->set_pack_id(packId);
  pack.set_quantity(quantity);
  return pack;
}

std::vector<std::string> ownedIdsOf(const std::vector<game::OwnedPack>& group) {
  std::vector<std::string> ids;
  for (const game::OwnedPack& pack : group) ids.push_back(pack.owned_id());
  return ids;
}

TEST(OwnedPackGroupingTest, GroupsBySnapshotPackIdKeepingListOrder) {
  const std::vector<game::OwnedPack> packs = {
      owned("a1", "gold", 1),  owned("b1", "silver", 4), owned("a2", "gold", 2),
      owned("n1", nullptr, 1), owned("e1", "", 3),       owned("a3", "gold", 1),
  };
  const auto groups = groupOwnedPacksByPackID(packs);
  ASSERT_EQ(groups.size(), 3u);
  // gold entries are interleaved with others in the list, so this fails if a group is reordered.
  EXPECT_EQ(ownedIdsOf(groups.at("gold")), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(ownedIdsOf(groups.at("silver")), (std::vector<std::string>{"b1"}));
  // No snapshot and an empty pack id fall into one group.
  EXPECT_EQ(ownedIdsOf(groups.at("")), (std::vector<std::string>{"n1", "e1"}));
  EXPECT_EQ(groups.at("gold")[1].quantity(), 2);
  EXPECT_TRUE(groupOwnedPacksByPackID({}).empty());
}

}  // namespace
}  // namespace ostrel
