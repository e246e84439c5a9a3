/*
 * Produces what the local game world has to offer: the pack catalogue with its pictures, pack
 * draws, lightning rounds, card swaps and squad building sets. Results follow from the card list
 * and options given at construction and from the time, completions and random source passed in; no
 * call changes the object. The catalogue is built as JSON text, and the pack lookups, the sale
 * check and the draw parse that text again, so they agree with what is served. Rewards and prices
 * are only described here, and nothing is booked to an account.
 */
#include "testing/standalone/GameOffers.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace ostrel::testing {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
// 18 hours and 15 minutes are 1,095 minutes, or 65,700,000 ms after midnight UTC.
constexpr qint64 kDailyRoundOffsetMs = (18LL * 60 + 15) * 60 * 1000;  // 18:15 UTC

const std::string kStarterPack = "starter_pack";
const std::string kBronzePack = "bronze_pack";
const std::string kGoldPack = "gold_pack";
const std::string kRarePlayersPack = "rare_players_pack";
const std::string kIconPick = "icon_player_pick";
const std::string kTotwPack = "totw_pack";
const std::string kWeekendPack = "weekend_pack";
const std::string kWinterPack = "winter_pack";
const std::string kWalkoutPack = "walkout_pack";

// The pictures behind the catalogue's server paths, each a colour of its own.
struct ServedImage {
  const char* path;
  QColor color;
};
// packImage compares whole strings, so a path here must equal the pack's image_url letter for
// letter, or that pack gets no picture.
const ServedImage kServedImages[] = {
    {"packs/starter_pack.png", QColor(70, 160, 110)},
    {"packs/bronze_pack.png", QColor(176, 112, 64)},
    {"packs/totw_pack.png", QColor(200, 160, 40)},
    {"packs/winter_pack.png", QColor(90, 150, 220)},
};

// Addresses the app may not fetch (http) or that lead nowhere (.invalid never resolves).
const std::string kHttpsArtwork = "https://cdn.ostrel.invalid/packs/gold_pack.png";
const std::string kHttpArtwork = "http://cdn.ostrel.invalid/packs/rare_players_pack.png";

// The four figures add up to 100 in each use below, for example 70 + 25 + 4 + 1, so they can be
// read as percentages.
Json rarityWeights(double common, double rare, double epic, double legendary) {
  return {{"common", common}, {"rare", rare}, {"epic", epic}, {"legendary", legendary}};
}

// One group with two conditions, and both must hold: a gold card rated 75 passes, while a gold
// rated 74 and a silver rated 80 do not.
Json goldFilters() {
  return {{"any_of", {{{"rating_min", 75}, {"colors", {"gold", "rare_gold"}}}}}};
}

// Two groups, of which one is enough: a gold rated 84 passes by its rating and an icon rated 80 by
// its colour. Moving both conditions into one group would demand both at once.
Json rareFilters() {
  return {{"any_of", {{{"rating_min", 84}}, {{"colors", {"toty", "icon", "hero"}}}}}};
}

Json goldPack() {
  return {{"id", kGoldPack},
          {"name", "Gold Pack"},
          {"description", "Nine gold players, rated 75 or more."},
          {"image_url", kHttpsArtwork},
          {"count", 9},
          {"price", 750},
          {"rarity_weights", rarityWeights(70, 25, 4, 1)},
          {"filters", goldFilters()}};
}

Json rarePlayersPack() {
  return {{"id", kRarePlayersPack},
          {"name", "Rare Players Pack"},
          {"description", "Five players rated 84 or more, or special cards."},
          {"image_url", kHttpArtwork},
          {"count", 5},
          {"price", 2500},
          {"rarity_weights", rarityWeights(0, 60, 30, 10)},
          {"filters", rareFilters()},
          {"color_weights",
           {{{"color", "gold"}, {"weight", 60}}, {{"color", "rare_gold"}, {"weight", 40}}}}};
}

// A catalogue pack as saved packs and lightning offers describe it; a member the pack lacks
// stays empty.
game::PackSnapshot snapshotOf(const Json& pack, int price) {
  game::PackSnapshot snapshot;
  // at() throws for a pack without an id, while the members read with value() fall back to an
  // empty text or 0.
  snapshot.set_pack_id(pack.at("id").get<std::string>());
  snapshot.set_name(pack.value("name", std::string()));
  snapshot.set_description(pack.value("description", std::string()));
  snapshot.set_image_url(pack.value("image_url", std::string()));
  // The price comes from the caller, not from the pack, so that a lightning offer can differ from
  // the catalogue: the Gold Pack costs 750 there and 375 in a lightning round.
  snapshot.set_price(price);
  snapshot.set_count(pack.value("count", 0));
  // These members travel as JSON text inside the message. The contains() checks are needed,
  // because operator[] on a const object must not be used with a missing key.
  if (pack.contains("filters")) snapshot.set_filters_json(pack["filters"].dump());
  if (pack.contains("rarity_weights")) snapshot.set_rarity_json(pack["rarity_weights"].dump());
  if (pack.contains("color_weights")) snapshot.set_color_weights_json(pack["color_weights"].dump());
  snapshot.set_pick_count(pack.value("pick_count", 0));
  snapshot.set_display_color(pack.value("display_color", std::string()));
  return snapshot;
}

// Rounds down for negative values too, given a positive divisor: floorDiv(-1, 10) is (-1 - 10 + 1)
// / 10 = -1, where plain division gives 0. lightningRound needs this for times before its offset,
// which would otherwise land in the wrong cycle.
qint64 floorDiv(qint64 value, qint64 divisor) {
  return value >= 0 ? value / divisor : (value - divisor + 1) / divisor;
}

void addPack(game::SwapRewards& rewards, const std::string& packId, int count) {
  game::SwapPackReward* pack = rewards.add_packs();
  pack->set_pack_id(packId);
  pack->set_count(count);
}

void addPlayer(game::SwapRewards& rewards, const std::string& cardId, int count) {
  // The id is empty when there are no cards at all and so no best one; the reward is then left out
  // instead of naming no card.
  if (cardId.empty()) return;
  game::SwapPlayerReward* player = rewards.add_players();
  player->set_card_id(cardId);
  player->set_count(count);
}

void addRequirement(game::SwapDefinition& swap, const std::string& cardId, int count) {
  // cardAt gives an empty id past the end of the card list. With three cards served, for instance,
  // the requirements for the fourth and fifth are dropped.
  if (cardId.empty()) return;
  game::SwapCardRequirement* requirement = swap.add_required_cards();
  requirement->set_card_id(cardId);
  requirement->set_count(count);
}

// A uniform index below `bound` (> 0), without modulo bias.
std::size_t uniformIndex(RandomSource& random, std::size_t bound) {
  // The limit is the largest multiple of the bound that fits, and values from there on are drawn
  // again. In 8 bits with bound 10 it would be 255 - 5 = 250: the values 0 to 249 give each
  // remainder 25 times, and 250 to 255 are rejected. A bound of 0 would divide by zero, so callers
  // check for an empty pool or a zero total first.
  const quint64 limit =
      std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % bound;
  quint64 value = 0;
  do {
    random.fill(reinterpret_cast<char*>(&value), sizeof value);
  } while (value >= limit);
  return std::size_t(value % bound);
}

// The conditions present in a group must all hold, and an absent one restricts nothing. Both
// rating limits are inclusive.
bool admitsCard(const Json& group, const GameOffers::Card& card) {
  if (group.contains("rating_min") && card.rating < group["rating_min"].get<qint64>()) return false;
  if (group.contains("rating_max") && card.rating > group["rating_max"].get<qint64>()) return false;
  if (group.contains("colors")) {
    const Json& colors = group["colors"];
    if (std::find(colors.begin(), colors.end(), card.color) == colors.end()) return false;
  }
  return true;
}

// Groups are alternatives, so the first match decides. A pack without filters, or with an empty
// group list, admits every card.
bool filtersAdmit(const Json& pack, const GameOffers::Card& card) {
  if (!pack.contains("filters")) return true;
  const Json& groups = pack["filters"].value("any_of", Json::array());
  if (groups.empty()) return true;
  return std::any_of(groups.begin(), groups.end(),
                     [&](const Json& group) { return admitsCard(group, card); });
}

}  // namespace

GameOffers::GameOffers(std::vector<Card> cards, Options options)
    : cards_(std::move(cards)), options_(options) {}

std::set<std::string> GameOffers::packIds() {
  // Written out by hand, so a pack added to or removed from catalogueDocument has to be changed
  // here too. It also names packs that cannot be bought at the moment, such as the expired one and
  // the player pick.
  return {kStarterPack, kBronzePack,  kGoldPack,   kRarePlayersPack, kIconPick,
          kTotwPack,    kWeekendPack, kWinterPack, kWalkoutPack};
}

QByteArray GameOffers::catalogueDocument(qint64 nowMs) const {
  // Built anew for each call because two packs have an expiry relative to nowMs. The ordered JSON
  // type keeps members in the order written here.
  Json packs = Json::array();
  packs.push_back({{"id", kStarterPack},
                   {"name", "Starter Pack"},
                   {"description", "Three cards to begin with, free."},
                   {"image_url", "packs/starter_pack.png"},
                   {"count", 3},
                   {"price", 0}});
  // Cheap enough that a new account can save one for later (twice its price in hand).
  packs.push_back({{"id", kBronzePack},
                   {"name", "Bronze Pack"},
                   {"description", "Three players to start a collection."},
                   {"image_url", "packs/bronze_pack.png"},
                   {"count", 3},
                   {"price", 250}});
  // This pack and the next come from functions of their own because lightningStatus offers the
  // same two at another price.
  packs.push_back(goldPack());
  packs.push_back(rarePlayersPack());
  // The pick_count of 1 sets this pack apart: isOnSale refuses packs that have one, and drawPack
  // still returns all three cards named by count.
  packs.push_back({{"id", kIconPick},
                   {"name", "Icon Player Pick"},
                   {"description", "Pick one of three icons."},
                   {"count", 3},
                   {"price", 5000},
                   {"pick_count", 1},
                   {"filters", {{"any_of", {{{"colors", {"icon"}}}}}}},
                   {"color_weights", {{{"color", "icon"}, {"weight", 100}}}}});
  // The first group takes team-of-the-week colours at any rating; the rating limit of 75 applies
  // to the gold colours of the second group only.
  packs.push_back({{"id", kTotwPack},
                   {"name", "Team of the Week Pack"},
                   {"description", "One team-of-the-week card and eight golds."},
                   {"image_url", "packs/totw_pack.png"},
                   {"count", 9},
                   {"price", 1500},
                   {"display_color", "totw_gold"},
                   {"rarity_weights", rarityWeights(50, 30, 15, 5)},
                   {"filters",
                    {{"any_of",
                      {{{"colors", {"totw_gold", "totw", "team_of_the_week"}}},
                       {{"rating_min", 75}, {"colors", {"gold", "rare_gold"}}}}}}}});
  // The expiry is counted from the time of the request, so this pack is two days from its end
  // whenever it is asked for, and the next one is a day past it.
  packs.push_back({{"id", kWeekendPack},
                   {"name", "Weekend Pack"},
                   {"description", "On sale for two more days."},
                   {"image_url", ""},
                   {"count", 6},
                   {"price", 1000},
                   {"expires_at", nowMs + 2 * kDayMs},
                   {"filters", goldFilters()}});
  packs.push_back({{"id", kWinterPack},
                   {"name", "Winter Pack"},
                   {"description", "Its sale ended yesterday."},
                   {"image_url", "packs/winter_pack.png"},
                   {"count", 9},
                   {"price", 900},
                   {"expires_at", nowMs - kDayMs}});
  // Only cards rated 90 or more of colours that have a walkout clip, so its one card plays one.
  packs.push_back({{"id", kWalkoutPack},
                   {"name", "Walkout Pack"},
                   {"description", "One special card rated 90 or more, with its walkout."},
                   {"count", 1},
                   {"price", 500},
                   {"filters",
                    {{"any_of",
                      {{{"rating_min", 90},
                        {"colors",
                         {"toty", "toty_icon", "timewarp_icon", "winter_wildcard",
                          "future_stars_icon", "icon_swaps"}}}}}}}});
  const Json document = {{"packs", packs}};
  return QByteArray::fromStdString(document.dump());
}

std::optional<QByteArray> GameOffers::packImage(const std::string& path) const {
  // Only the short server paths are found. A full https or http address from the catalogue matches
  // no entry and gives no value.
  const auto served = std::find_if(std::begin(kServedImages), std::end(kServedImages),
                                   [&](const ServedImage& image) { return path == image.path; });
  if (served == std::end(kServedImages)) return std::nullopt;
  QImage image(300, 400, QImage::Format_ARGB32);
  // A QImage made from a size starts with undefined pixels, so the corners outside the rounded
  // shape have to be cleared.
  image.fill(Qt::transparent);
  {
    // The inner block destroys the painter, which finishes the drawing, before the image is saved
    // below.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(served->color);
    painter.setPen(QPen(Qt::white, 8));
    // The pen is 8 wide and centred on the outline, so it reaches 4 pixels outwards: from 12 - 4 =
    // 8 to 288 + 4 = 292 of the 300 pixels across, and nothing is cut off.
    painter.drawRoundedRect(QRectF(12, 12, 276, 376), 36, 36);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

std::optional<game::PackSnapshot> GameOffers::packSnapshot(const std::string& packId,
                                                           qint64 nowMs) const {
  // Looks through the whole catalogue, whether or not a pack's sale has ended. The snapshot
  // carries no expiry, so a caller who cares must ask isOnSale; an unknown id gives no value.
  const Json catalogue = Json::parse(catalogueDocument(nowMs).toStdString());
  for (const Json& pack : catalogue["packs"]) {
    if (pack["id"] == packId) return snapshotOf(pack, pack.value("price", 0));
  }
  return std::nullopt;
}

GameOffers::Round GameOffers::lightningRound(qint64 nowMs) const {
  // An interval below one minute counts as one, which keeps the period above zero for the division
  // below.
  const qint64 period = options_.lightningEvery
                            ? std::max<qint64>(1, options_.lightningEvery->count()) * 60 * 1000
                            : kDayMs;
  const qint64 offset = options_.lightningEvery ? 0 : kDailyRoundOffsetMs;
  // A round every few minutes lasts half the gap (at least a minute); the daily one 15 minutes.
  const qint64 length = options_.lightningEvery
                            ? std::max<qint64>(60 * 1000, period / 2)
                            : std::chrono::milliseconds(kDailyRoundLength).count();
  // Finds the latest cycle start at or before now. With the daily round, 12:00 belongs to the
  // cycle begun at 18:15 the day before, and 18:20 to the one begun at 18:15 today. With an
  // interval the offset is 0, so rounds line up with the epoch: every 10 minutes means :00, :10
  // and so on.
  const qint64 cycleStart = floorDiv(nowMs - offset, period) * period + offset;
  Round round;
  // The end is exclusive. Taking the smaller of length and period keeps a round from reaching into
  // the next: at an interval of one minute both are 60,000 ms, so one round follows another
  // without a pause.
  round.running = nowMs < cycleStart + std::min(length, period);
  // Between rounds the result describes the coming one: at 12:00 the daily round starts at 18:15
  // today, and nextStartMs is 18:15 tomorrow.
  round.startMs = round.running ? cycleStart : cycleStart + period;
  round.endMs = round.startMs + std::min(length, period);
  round.nextStartMs = round.startMs + period;
  // The start in seconds serves as the id, so it stays the same for the whole round and differs
  // between rounds, whose starts are whole minutes apart.
  round.id = round.startMs / 1000;
  return round;
}

game::GetLightningRoundStatusResponse GameOffers::lightningStatus(qint64 nowMs) const {
  const Round round = lightningRound(nowMs);
  game::GetLightningRoundStatusResponse reply;
  reply.set_enabled(true);
  reply.set_active(round.running);
  reply.set_server_time_ms(nowMs);
  reply.set_round_id(round.id);
  reply.set_round_start_time_ms(round.startMs);
  reply.set_round_end_time_ms(round.endMs);
  // During a pause the round already is the coming one, so its own start is the answer;
  // nextStartMs would skip a round.
  reply.set_next_round_time_ms(round.running ? round.nextStartMs : round.startMs);
  reply.set_total_stock(kLightningStock);
  reply.set_remaining_stock(kLightningStock);
  reply.set_sold_out(false);
  reply.set_active_label(round.running ? "Lightning Round" : "");
  *reply.add_packs()->mutable_pack() = snapshotOf(goldPack(), 375);
  *reply.add_packs()->mutable_pack() = snapshotOf(rarePlayersPack(), 1250);
  return reply;
}

std::vector<std::string> GameOffers::drawPack(const std::string& packId, RandomSource& random,
                                              qint64 nowMs) const {
  // Draws `count` card ids, or none for an unknown pack or an empty card list. The expiry is not
  // checked, so a sale has to be tested with isOnSale beforehand.
  const Json catalogue = Json::parse(catalogueDocument(nowMs).toStdString());
  Json pack;
  for (const Json& offered : catalogue["packs"]) {
    if (offered["id"] == packId) pack = offered;
  }
  // A default-made Json is null, so pack is still null here if no id matched.
  if (pack.is_null() || cards_.empty()) return {};
  std::vector<const Card*> admitted;
  for (const Card& card : cards_) {
    if (filtersAdmit(pack, card)) admitted.push_back(&card);
  }
  // With a short card list a narrow filter may admit nobody, for example rating 90 in a few
  // colours. The draw then uses every card, so that the pack is still filled.
  if (admitted.empty()) {
    for (const Card& card : cards_) admitted.push_back(&card);
  }
  // Colour weights pick a colour first; a colour no admitted card has falls back to all of them.
  std::vector<std::pair<std::string, qint64>> colours;
  qint64 colourTotal = 0;
  for (const Json& entry : pack.value("color_weights", Json::array())) {
    // A negative weight counts as 0. It would otherwise lower the total and upset the walk through
    // the weights below.
    const qint64 weight = std::max<qint64>(0, entry.value("weight", qint64(0)));
    colours.emplace_back(entry.value("color", std::string()), weight);
    colourTotal += weight;
  }
  std::vector<std::string> drawn;
  const int count = pack.value("count", 0);
  for (int i = 0; i < count; ++i) {
    // A fresh copy for each card, because a chosen colour may replace the pool while the next card
    // must start from all admitted ones again.
    std::vector<const Card*> pool = admitted;
    if (colourTotal > 0) {
      // Walks the weights until the number falls inside one. With gold 60 and rare_gold 40 the
      // pick is 0 to 99: 59 is gold, while 75 is not below 60, becomes 15, and 15 is below 40, so
      // rare_gold.
      qint64 pick = qint64(uniformIndex(random, std::size_t(colourTotal)));
      std::string colour;
      for (const auto& [name, weight] : colours) {
        if (pick < weight) {
          colour = name;
          break;
        }
        pick -= weight;
      }
      std::vector<const Card*> ofColour;
      std::copy_if(admitted.begin(), admitted.end(), std::back_inserter(ofColour),
                   [&](const Card* card) { return card->color == colour; });
      if (!ofColour.empty()) pool = std::move(ofColour);
    }
    // Cards are not taken out of the pool, so one pack can hold the same card more than once. The
    // pool has at least one entry here, as uniformIndex requires.
    drawn.push_back(pool[uniformIndex(random, pool.size())]->id);
  }
  return drawn;
}

namespace {

// Returns a copy, since the parsed catalogue ends with this call; an unknown id gives a JSON null,
// which the caller tests with is_null().
Json cataloguePack(const QByteArray& document, const std::string& packId) {
  const Json catalogue = Json::parse(document.toStdString());
  for (const Json& offered : catalogue["packs"]) {
    if (offered["id"] == packId) return offered;
  }
  return nullptr;
}

}  // namespace

bool GameOffers::isOnSale(const std::string& packId, qint64 nowMs) const {
  const Json pack = cataloguePack(catalogueDocument(nowMs), packId);
  // An unknown pack is not on sale, and neither is a player pick, whatever its price.
  if (pack.is_null() || pack.value("pick_count", 0) >= 1) return false;
  const qint64 expiresAt = pack.value("expires_at", qint64(0));
  // A missing expiry reads as 0 and means no end. Otherwise the sale ends at the very millisecond
  // given: with expiresAt equal to nowMs the pack is already off sale.
  return expiresAt <= 0 || expiresAt > nowMs;
}

std::optional<GameOffers::Card> GameOffers::bestCard() const {
  // Of several cards with the highest rating the first in the list wins, so the result is stable
  // for a given list. An empty list gives no value.
  const auto best =
      std::max_element(cards_.begin(), cards_.end(),
                       [](const Card& a, const Card& b) { return a.rating < b.rating; });
  if (best == cards_.end()) return std::nullopt;
  return *best;
}

qint64 GameOffers::ratingOf(const std::string& cardId) const {
  const auto card = std::find_if(cards_.begin(), cards_.end(),
                                 [&](const Card& served) { return served.id == cardId; });
  // An unknown card rates 0, which a caller cannot tell from a card that is really rated 0.
  return card == cards_.end() ? 0 : card->rating;
}

std::string GameOffers::cardAt(std::size_t index) const {
  // An index past the end gives an empty id, which addRequirement then skips, so the swaps can be
  // built from a list of any length.
  return index < cards_.size() ? cards_[index].id : std::string();
}

game::GetSwapsResponse GameOffers::swaps(qint64 nowMs,
                                         const std::map<std::string, qint64>& completions) const {
  const std::string best = bestCard() ? bestCard()->id : std::string();
  game::GetSwapsResponse reply;

  // The starter set holds two of the first and the third card: the first two swaps are ready.
  game::SwapDefinition* extras = reply.add_swaps();
  extras->set_id("swap_duplicate_coins");
  extras->set_name("Duplicate Exchange");
  extras->set_subtitle("Hand in one extra copy for coins");
  extras->set_theme_color("#E8B53A");
  extras->set_required_count(1);
  addRequirement(*extras, cardAt(0), 1);
  extras->mutable_rewards()->set_coins(500);
  extras->mutable_rewards()->set_xp(50);
  // Like the other expiry times here it is counted from the request, so the swap keeps seven days
  // to run however long the server is up.
  extras->set_expires_at(nowMs + 7 * kDayMs);
  extras->set_max_completions_per_user(3);

  game::SwapDefinition* pack = reply.add_swaps();
  pack->set_id("swap_pair_for_pack");
  pack->set_name("Pair for a Pack");
  pack->set_subtitle("Two extras for a Gold Pack");
  pack->set_theme_color("#1E90FF");
  addRequirement(*pack, cardAt(0), 1);
  addRequirement(*pack, cardAt(2), 1);
  addPack(*pack->mutable_rewards(), kGoldPack, 1);
  pack->mutable_rewards()->set_xp(100);
  pack->set_max_completions_per_user(1);

  game::SwapDefinition* player = reply.add_swaps();
  player->set_id("swap_for_a_star");
  player->set_name("Swap for a Star");
  player->set_subtitle("Three extras of one card for the best card there is");
  player->set_theme_color("#9B59B6");
  player->set_required_count(3);
  // One requirement for three copies of the second card, unlike "Double Take" below, which names
  // the first card in two separate requirements.
  addRequirement(*player, cardAt(1), 3);
  addPlayer(*player->mutable_rewards(), best, 1);
  player->set_max_completions_per_user(1);

  // Has no required card, no completion limit and no expiry, and its colour comes without the
  // leading "#", so whoever reads the list has to cope with each of these.
  game::SwapDefinition* noCards = reply.add_swaps();
  noCards->set_id("swap_nothing_asked");
  noCards->set_name("Open Invitation");
  noCards->set_subtitle("");
  noCards->set_theme_color("2ecc71");
  noCards->mutable_rewards()->set_coins(100);

  // Two requirements of the first card: one extra is not enough.
  game::SwapDefinition* twice = reply.add_swaps();
  twice->set_id("swap_double_take");
  twice->set_name("Double Take");
  twice->set_subtitle("The same card twice over");
  twice->set_theme_color("#E74C3C");
  addRequirement(*twice, cardAt(0), 1);
  addRequirement(*twice, cardAt(0), 1);
  twice->mutable_rewards()->set_coins(1500);

  game::SwapDefinition* done = reply.add_swaps();
  // Nothing here marks the swap as done. It shows as completed only when the caller's completions
  // hold an entry under this id.
  done->set_id(kCompletedSwapId);
  done->set_name("Season Opener");
  done->set_subtitle("Once per club");
  done->set_theme_color("#F39C12");
  addRequirement(*done, cardAt(2), 1);
  done->mutable_rewards()->set_coins(250);
  done->set_max_completions_per_user(1);

  game::SwapDefinition* ended = reply.add_swaps();
  ended->set_id("swap_last_season");
  ended->set_name("Last Season");
  ended->set_subtitle("It ended yesterday");
  ended->set_theme_color("#7F8C8D");
  addRequirement(*ended, cardAt(2), 1);
  ended->mutable_rewards()->set_xp(300);
  // An ended swap stays in the reply with an expiry one day back; the reader has to compare the
  // times itself.
  ended->set_expires_at(nowMs - kDayMs);

  game::SwapDefinition* everything = reply.add_swaps();
  everything->set_id("swap_grand_prize");
  everything->set_name("Grand Prize");
  everything->set_subtitle("Coins, XP, packs and a player");
  everything->set_theme_color("not a colour");
  addRequirement(*everything, cardAt(3), 2);
  addRequirement(*everything, cardAt(4), 1);
  everything->mutable_rewards()->set_coins(2500);
  everything->mutable_rewards()->set_xp(400);
  addPack(*everything->mutable_rewards(), kGoldPack, 2);
  addPack(*everything->mutable_rewards(), kRarePlayersPack, 1);
  addPlayer(*everything->mutable_rewards(), best, 1);

  // Runs after all swaps are added, so a new one needs no code of its own to show its count. A
  // swap without an entry keeps 0, and entries for ids not in the list are ignored. The count is
  // narrowed to 32 bits for the message.
  for (game::SwapDefinition& swap : *reply.mutable_swaps()) {
    const auto count = completions.find(swap.id());
    if (count != completions.end()) swap.set_user_completions(static_cast<qint32>(count->second));
  }
  return reply;
}

// Sets that show the list's other faces: one a new account has completed, one half done, one
// ended; banners by server path, by an https address that leads nowhere, by http (refused) and
// none; reward packs of the app's catalogue and of ids it does not know, and a player reward of
// several copies. Their pack rewards are never paid: the squads are done, ended or impossible.
namespace {

void addShowcaseSbcSets(game::GetSbcSetsResponse& reply, qint64 nowMs, const std::string& best) {
  game::SbcSetDefinition* welcome = reply.add_sets();
  // As with the swaps, the set only looks completed once sbcSets finds its squad in the caller's
  // completions.
  welcome->set_id(GameOffers::kCompletedSbcSetId);
  welcome->set_name("Welcome Gift");
  welcome->set_subtitle("Done on your first day \u2022 Console: 1,000 \u2022 PC: 900");
  welcome->set_theme_color("#30D158");
  welcome->set_tile_card_id(best);
  welcome->mutable_set_reward()->set_coins(100);
  addPack(*welcome->mutable_set_reward(), "premium_gold_pack", 2);
  addPack(*welcome->mutable_set_reward(), "sbc_elite_85_plus_pack", 1);
  game::SbcSquadDefinition* handshake = welcome->add_squads();
  handshake->set_id(GameOffers::kCompletedSbcSquadId);
  handshake->set_name("Handshake");
  handshake->set_constraints_json(R"({"squad_size": 1})");
  handshake->mutable_rewards()->set_xp(50);

  game::SbcSetDefinition* halfway = reply.add_sets();
  halfway->set_id(GameOffers::kHalfwaySbcSetId);
  halfway->set_name("Halfway House");
  halfway->set_subtitle("One squad down, one to go");
  halfway->set_theme_color("E0A526");
  halfway->set_banner_image_url("packs/totw_pack.png");
  // Three copies of the best card; with an empty card list the player reward is left out, and so
  // this set has no reward of its own.
  addPlayer(*halfway->mutable_set_reward(), best, 3);
  game::SbcSquadDefinition* first = halfway->add_squads();
  first->set_id(GameOffers::kHalfwayDoneSquadId);
  first->set_name("First Half");
  first->set_constraints_json(R"({"squad_size": 1})");
  addPack(*first->mutable_rewards(), "valuo_pack_promo_bronze", 1);
  game::SbcSquadDefinition* second = halfway->add_squads();
  second->set_id("squad_second_half");
  second->set_name("Second Half");
  second->set_constraints_json(R"({"squad_size": 11, "min_card_rating": 99})");
  addPack(*second->mutable_rewards(), "mystery_mixed_bag", 2);

  game::SbcSetDefinition* ended = reply.add_sets();
  ended->set_id("sbc_last_season");
  ended->set_name("Last Season");
  ended->set_subtitle("It ended yesterday");
  ended->set_theme_color("not a colour");
  ended->set_banner_image_url(kHttpArtwork);
  ended->set_tile_card_id(best);
  ended->set_expires_at(nowMs - kDayMs);
  addPack(*ended->mutable_set_reward(), "valuo_pack_mega_pack", 1);
  game::SbcSquadDefinition* old = ended->add_squads();
  old->set_id("squad_old_guard");
  old->set_name("Old Guard");
  old->set_constraints_json(R"({"squad_size": 11})");
  old->mutable_rewards()->set_coins(400);
}

}  // namespace

std::string GameOffers::sbcSquadKey(const std::string& setId, const std::string& squadId) {
  // Gives for example "sbc_rule_book/squad_colours", the form in which GameAccount keeps its
  // completions. Another form would no longer find the entries already saved. Ids must not contain
  // "/", or "a/b" with "c" and "a" with "b/c" would share one key.
  return setId + "/" + squadId;
}

game::GetSbcSetsResponse GameOffers::sbcSets(
    qint64 nowMs, const std::map<std::string, qint64>& completions) const {
  const std::string best = bestCard() ? bestCard()->id : std::string();
  game::GetSbcSetsResponse reply;

  game::SbcSetDefinition* firstEleven = reply.add_sets();
  firstEleven->set_id("sbc_first_eleven");
  firstEleven->set_name("First Eleven");
  firstEleven->set_subtitle("Two squads of your own");
  firstEleven->set_theme_color("rare_gold");
  firstEleven->set_max_completions_per_user(1);
  firstEleven->mutable_set_reward()->set_coins(1000);
  addPack(*firstEleven->mutable_set_reward(), kRarePlayersPack, 1);
  firstEleven->set_tile_card_id(best);
  firstEleven->set_banner_image_url(kHttpsArtwork);
  game::SbcSquadDefinition* gold = firstEleven->add_squads();
  gold->set_id("squad_gold");
  gold->set_name("Gold Standard");
  gold->set_subtitle("Golds rated 75 or more");
  // Constraints travel as JSON text in one string field, so the compiler does not check them and a
  // typing error shows up only where the text is parsed.
  gold->set_constraints_json(
      R"({"squad_size": 11, "min_card_rating": 75, "allowed_colors": ["gold", "rare_gold"]})");
  gold->mutable_rewards()->set_coins(300);
  game::SbcSquadDefinition* nations = firstEleven->add_squads();
  nations->set_id("squad_nations");
  nations->set_name("Nations United");
  nations->set_subtitle("Five nations at least");
  nations->set_constraints_json(R"({"squad_size": 11, "min_unique_nations": 5})");
  nations->mutable_rewards()->set_xp(200);

  game::SbcSetDefinition* upgrade = reply.add_sets();
  upgrade->set_id("sbc_star_upgrade");
  upgrade->set_name("Star Upgrade");
  upgrade->set_subtitle("A squad rated 84 for the best card");
  upgrade->set_theme_color("icon");
  upgrade->set_expires_at(nowMs + 3 * kDayMs);
  upgrade->set_max_completions_per_user(1);
  addPlayer(*upgrade->mutable_set_reward(), best, 1);
  game::SbcSquadDefinition* top = upgrade->add_squads();
  top->set_id("squad_top");
  top->set_name("Top Table");
  top->set_constraints_json(R"({"squad_size": 11, "min_avg_rating": 84})");
  // A player pick is refused by isOnSale, yet it can be handed out as a reward, as here.
  addPack(*top->mutable_rewards(), kIconPick, 1);

  // Every requirement kind: the five starter cards make the first squad; the last can never be.
  game::SbcSetDefinition* rules = reply.add_sets();
  rules->set_id("sbc_rule_book");
  rules->set_name("Rule Book");
  rules->set_subtitle("Every kind of requirement");
  rules->set_theme_color("#2F9BFF");
  rules->mutable_set_reward()->set_coins(250);
  game::SbcSquadDefinition* five = rules->add_squads();
  five->set_id("squad_starter_five");
  five->set_name("Starter Five");
  // The adjacent literals join into one JSON text, so the commas at the seams matter. The limits
  // fit together: five cards with at most two per nation need at least three nations (2 + 2 + 1),
  // which is the minimum asked.
  five->set_constraints_json(
      R"({"squad_size": 5, "allow_consume_last_copy": true, "min_card_rating": 60,)"
      R"( "min_avg_rating": 65, "min_unique_nations": 3, "max_per_nation": 2,)"
      R"( "max_per_league": 2, "max_per_club": 2, "max_unique_clubs": 5,)"
      R"( "requirements_text": ["Any five cards of your own"]})");
  five->mutable_rewards()->set_coins(500);
  five->mutable_rewards()->set_xp(120);
  addPack(*five->mutable_rewards(), kRarePlayersPack, 1);
  game::SbcSquadDefinition* colours = rules->add_squads();
  colours->set_id("squad_colours");
  colours->set_name("Colour Wheel");
  // Of the three cards one or two must be gold, so at least one has to be rare_gold or silver. The
  // squad also needs two or three leagues and two or three nations, all from the listed ids.
  colours->set_constraints_json(
      R"({"squad_size": 3, "allowed_colors": ["gold", "rare_gold", "silver"],)"
      R"( "allowed_nation_ids": [42, 165, 101], "allowed_league_ids": [60, 22, 59],)"
      R"( "min_unique_leagues": 2, "max_unique_leagues": 3, "min_unique_clubs": 2,)"
      R"( "max_unique_nations": 3, "min_unique_nations": 2,)"
      R"( "counts": [{"field": "color", "value": "gold", "min": 1, "max": 2}]})");
  colours->mutable_rewards()->set_coins(200);
  game::SbcSquadDefinition* chemistry = rules->add_squads();
  chemistry->set_id("squad_chemistry");
  chemistry->set_name("Chemistry Lab");
  // The only squad in the reply that names no squad_size, so a reader of the constraints must not
  // count on finding one.
  chemistry->set_constraints_json(
      R"({"min_total_chemistry": 12, "min_player_chemistry": 1, "max_unique_leagues": 4})");
  chemistry->mutable_rewards()->set_xp(300);
  game::SbcSquadDefinition* impossible = rules->add_squads();
  impossible->set_id("squad_impossible");
  impossible->set_name("Impossible Eleven");
  impossible->set_constraints_json(
      R"({"squad_size": 11, "min_card_rating": 99, "min_avg_rating": 99})");
  impossible->mutable_rewards()->set_coins(99999);

  // Has to come before the loop below, which marks the squads of these sets as well.
  addShowcaseSbcSets(reply, nowMs, best);

  for (game::SbcSetDefinition& set : *reply.mutable_sets()) {
    for (game::SbcSquadDefinition& squad : *set.mutable_squads()) {
      // The presence of the key is enough and its count is not looked at, so an entry with 0 would
      // also mark the squad. Marks go on squads only; nothing is set on the set itself.
      if (completions.contains(sbcSquadKey(set.id(), squad.id()))) squad.set_user_completed(true);
    }
  }
  return reply;
}

}  // namespace ostrel::testing
