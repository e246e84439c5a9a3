/*
 * Runs a player pick from face-down cards to a confirmed one. Appearing starts the image loads and
 * the reveal side by side; the reveal ends in the choosing phase, where taps set the selection and
 * a confirmation sends it to the game server. The reply either moves the phase to confirmed or
 * leaves it at choosing with an error text, so the player can try again. State changes go through
 * small setters that emit only on a real change and also announce the values derived from it. The
 * image loads and the confirmation can outlast the object, so they look at a QPointer after
 * waiting, before they touch it.
 */
#include "packs/results/PlayerPickViewModel.h"

#include <exception>
#include <utility>

#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/ImageDownsampling.h"
#include "messages/game.pb.h"
#include "net/GRPCLoginService.h"
#include "packs/results/PlayerPickKeys.h"
#include "packs/results/PlayerPickRules.h"
#include "platform/AppError.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/ReducedEffects.h"
#include "platform/Settings.h"
#include "players/TextHelpers.h"
#include "ui/NumberRangeTexts.h"

namespace ostrel {

namespace {

// Turns a failed load into an empty result, so one bad card cannot end the loop that awaits them
// all. The loader and the id are taken by value because the coroutine keeps using them after the
// caller's own variables have moved on.
QCoro::Task<std::optional<QByteArray>> loadOneImage(PlayerPickViewModel::CardImageLoad load,
                                                    QString cardId) {
  try {
    const QByteArray bytes = co_await load(std::move(cardId));
    co_return bytes;
  } catch (...) {
    // A card whose image cannot be had keeps its placeholder.
  }
  co_return std::nullopt;
}

// Works on its argument alone and touches no member, which lets loadCardImages run it in the
// background. Bytes that do not decode are left out, so the result can have fewer entries than the
// input.
QHash<QString, QImage> decodeImages(const QHash<QString, QByteArray>& data) {
  QHash<QString, QImage> images;
  for (auto it = data.begin(); it != data.end(); ++it) {
    std::optional<QImage> image = makeDownsampledImage(it.value());
    if (image && !image->isNull()) images.insert(it.key(), std::move(*image));
  }
  return images;
}

QVariantMap candidateRow(const PackCardDisplay& card) {
  QVariantMap row{{QStringLiteral("id"), card.id},
                  {QStringLiteral("rating"), static_cast<qint64>(card.rating.value_or(0))},
                  {QStringLiteral("ratingText"), ratingText(card.rating)},
                  {QStringLiteral("isNew"), card.isNew},
                  {QStringLiteral("hasItem"), card.item.has_value()}};
  // Without an item the row ends here, so readers must test hasItem before using any of the review
  // keys.
  if (!card.item) return row;
  const PlayerFaceItem& item = *card.item;
  // The item's own rating wins; the pack card's rating is only the fallback for an item that has
  // none.
  row.insert(QStringLiteral("reviewRating"), ratingText(item.rating ? item.rating : card.rating));
  row.insert(QStringLiteral("reviewPosition"),
             item.position.isEmpty() ? QString(PlayerPickText::missingPosition) : item.position);
  row.insert(QStringLiteral("reviewName"), makeShortDisplayName(item.name).toUpper());
  QVariantList stats;
  for (const ReviewStatInfo& stat : reviewStatInfos(item)) {
    stats.append(QVariantMap{{QStringLiteral("id"), stat.id},
                             {QStringLiteral("label"), stat.label},
                             {QStringLiteral("valueText"), stat.valueText}});
  }
  row.insert(QStringLiteral("reviewStats"), stats);
  return row;
}

}  // namespace

PlayerPickViewModel::PlayerPickViewModel(QString packName, QString pickSessionId,
                                         std::vector<PackCardDisplay> candidates,
                                         Environment environment, Callbacks callbacks,
                                         QObject* parent)
    : QObject(parent),
      packName_(std::move(packName)),
      pickSessionId_(std::move(pickSessionId)),
      candidates_(std::move(candidates)),
      env_(std::move(environment)),
      callbacks_(std::move(callbacks)) {
  if (!env_.loadCardImage) {
    env_.loadCardImage = [](QString cardId) {
      return CardImageLoader::shared().loadCardImage(std::move(cardId));
    };
  }
  // Read once and kept, in line with the CONSTANT property: a later change of the effect setting
  // does not alter a pick already on screen.
  reduceEffects_ = env_.reduceEffects ? env_.reduceEffects() : shouldReduceEffects();
  Settings& settings = env_.settings ? *env_.settings : Settings::standard();
  reviewPlaceholderMode_ = settings.boolValue(kReviewPlaceholderModeKey).value_or(false);
  // With `this` as the context object the connection ends with the view model, so the lambda
  // cannot run on a destroyed one. The new value is compared first because a write may leave the
  // effective value as it was, for example false stored where nothing was stored before.
  connect(&settings, &Settings::valueChanged, this, [this, &settings](const QString& key) {
    if (key != kReviewPlaceholderModeKey) return;
    const bool on = settings.boolValue(kReviewPlaceholderModeKey).value_or(false);
    if (on == reviewPlaceholderMode_) return;
    reviewPlaceholderMode_ = on;
    Q_EMIT reviewPlaceholderModeChanged();
  });
}

PlayerPickViewModel::~PlayerPickViewModel() = default;

Clock& PlayerPickViewModel::clock() const {
  return env_.clock ? *env_.clock : Clock::shared();
}

QString PlayerPickViewModel::title() const {
  switch (phase_) {
    case faceDown:
    case revealing:
      return QString(PlayerPickText::revealingTitle);
    case choosing:
      return QString(PlayerPickText::choosingTitle);
    case confirmed:
      return QString(PlayerPickText::confirmedTitle);
  }
  return {};
}

QStringList PlayerPickViewModel::titles() {
  return {QString(PlayerPickText::revealingTitle), QString(PlayerPickText::choosingTitle),
          QString(PlayerPickText::confirmedTitle)};
}

QVariantMap PlayerPickViewModel::texts() {
  return {{QStringLiteral("continueTitle"), QString(PlayerPickText::continueTitle)},
          {QStringLiteral("newBadge"), QString(PlayerPickText::newBadge)}};
}

// Any result other than -1 is a valid position in candidates_; complete() indexes the vector on
// the strength of that. The range is tested here because setSelectedIndex stores whatever it is
// given.
int PlayerPickViewModel::confirmedIndex() const {
  if (phase_ != confirmed || !selectedIndex_) return -1;
  if (*selectedIndex_ < 0 || *selectedIndex_ >= candidateCount()) return -1;
  return *selectedIndex_;
}

// Derived from three fields, so each setter of one of them compares this value before and after
// its write and emits canConfirmChanged itself. A new condition here needs the same care in the
// setter of its field.
bool PlayerPickViewModel::canConfirm() const {
  return phase_ == choosing && selectedIndex_.has_value() && !isConfirming_;
}

QString PlayerPickViewModel::chooseButtonText() const {
  return QString(selectedIndex_ ? PlayerPickText::choosePlayer : PlayerPickText::tapACard);
}

QVariantList PlayerPickViewModel::candidateRows() const {
  QVariantList rows;
  for (const PackCardDisplay& card : candidates_) rows.append(candidateRow(card));
  return rows;
}

QVariantList PlayerPickViewModel::rowsVariant() const {
  QVariantList rows;
  for (const std::vector<int>& row : playerPickRows(candidateCount())) {
    QVariantList indexes;
    for (int index : row) indexes.append(index);
    // The explicit QVariant keeps each row as a nested list. Appending the bare list would pick
    // the overload that joins lists, and {0, 1}, {2} would arrive as 0, 1, 2.
    rows.append(QVariant(indexes));
  }
  return rows;
}

QVariantList PlayerPickViewModel::revealedIndicesVariant() const {
  QVariantList indexes;
  for (int index : revealed_) indexes.append(index);
  return indexes;
}

QVariantMap PlayerPickViewModel::cardImagesVariant() const {
  QVariantMap images;
  for (auto it = cardImages_.begin(); it != cardImages_.end(); ++it) {
    images.insert(it.key(), it.value());
  }
  return images;
}

QVariantMap PlayerPickViewModel::cardMetrics(double width) {
  const PlayerPickCardSize size = playerPickCardSize(width);
  return {{QStringLiteral("width"), size.width},
          {QStringLiteral("height"), size.height},
          {QStringLiteral("gridHeight"), playerPickGridHeight(size)},
          {QStringLiteral("confirmedScale"), playerPickConfirmedScale(size)}};
}

void PlayerPickViewModel::appear() {
  // A repeated call must not start a second reveal or load the images again.
  if (appeared_) return;
  appeared_ = true;
  life_.spawn([this](std::stop_token) -> TaskBody { co_await loadCardImages(); });
  startReveal();
}

void PlayerPickViewModel::startReveal() {
  // With reduced effects everything happens within this call: the cards are face up before the
  // choosing phase is announced, the revealing phase is skipped and no timer task is made.
  if (reduceEffects_) {
    revealAll();
    setPhase(choosing);
    return;
  }
  reveal_ = CancellableTask(
      [this](std::stop_token stop) -> TaskBody { co_await runReveal(std::move(stop)); });
}

// Each step waits for its own deadline from the moment the reveal began, so the steps keep the
// same spacing on any clock. A gone screen cancels the waits; nothing after them runs then.
TaskBody PlayerPickViewModel::runReveal(std::stop_token stop) {
  Clock& time = clock();
  co_await time.sleep(kRevealDelay, stop);
  setPhase(revealing);
  const int count = candidateCount();
  // An empty pick stays in the revealing phase; its way out is showsContinueButton(), which is
  // true without candidates in whatever phase.
  if (count == 0) co_return;
  const std::chrono::nanoseconds flipsBegan = time.monotonicNow();
  for (int index = 0; index < count; ++index) {
    // Counting from flipsBegan keeps lateness from adding up. Card 3 is due at 660 ms; if card 2
    // turned at 450 instead of 440 ms, the wait is 210 ms, not 220.
    const std::chrono::nanoseconds due = flipsBegan + index * kFlipStagger;
    co_await time.sleep(due - time.monotonicNow(), stop);
    flipCard(index);
  }
  // Leaves the last card its 450 ms turn plus 150 ms of rest. With five cards and no lateness,
  // choosing begins 600 + 4 * 220 + 600 = 2080 ms after the start.
  const std::chrono::nanoseconds choosingDue = time.monotonicNow() + kFlipDuration + kChoosingDelay;
  co_await time.sleep(choosingDue - time.monotonicNow(), stop);
  setPhase(choosing);
}

void PlayerPickViewModel::flipCard(int index) {
  if (!revealed_.insert(index).second) return;
  Q_EMIT revealedChanged();
}

void PlayerPickViewModel::revealAll() {
  const std::size_t before = revealed_.size();
  for (int index = 0; index < candidateCount(); ++index) revealed_.insert(index);
  // Indexes are only ever added, so an equal size means nothing changed; otherwise one signal
  // covers all the cards.
  if (revealed_.size() != before) Q_EMIT revealedChanged();
}

// The derived values are taken before the write and compared after it, and the new phase is stored
// before the first signal, so handlers already read the new state. Going from choosing to
// confirmed with card 1 selected moves confirmedIndex from -1 to 1 and canConfirm from true to
// false.
void PlayerPickViewModel::setPhase(PickPhase phase) {
  if (phase_ == phase) return;
  const int confirmedBefore = confirmedIndex();
  const bool couldConfirm = canConfirm();
  phase_ = phase;
  Q_EMIT phaseChanged();
  if (confirmedIndex() != confirmedBefore) Q_EMIT confirmedIndexChanged();
  if (canConfirm() != couldConfirm) Q_EMIT canConfirmChanged();
}

void PlayerPickViewModel::setSelectedIndex(std::optional<int> index) {
  if (selectedIndex_ == index) return;
  const bool couldConfirm = canConfirm();
  selectedIndex_ = index;
  Q_EMIT selectionChanged();
  // Moving the choice from card 0 to card 2 emits selectionChanged alone, since canConfirm stays
  // true; only gaining or losing a selection changes it.
  if (canConfirm() != couldConfirm) Q_EMIT canConfirmChanged();
}

void PlayerPickViewModel::setConfirming(bool confirming) {
  if (isConfirming_ == confirming) return;
  const bool couldConfirm = canConfirm();
  isConfirming_ = confirming;
  Q_EMIT confirmingChanged();
  if (canConfirm() != couldConfirm) Q_EMIT canConfirmChanged();
}

void PlayerPickViewModel::setConfirmError(std::optional<QString> error) {
  // No error and an empty error text count as different here, because hasConfirmError() asks
  // whether a text is present, not whether it has characters.
  if (confirmError_ == error) return;
  confirmError_ = std::move(error);
  Q_EMIT confirmErrorChanged();
}

void PlayerPickViewModel::toggleSelection(int index) {
  // While the server decides on the card that was sent, the choice stays as it was sent.
  if (phase_ != choosing || isConfirming_) return;
  if (index < 0 || index >= candidateCount()) return;
  // Tapping the selected card again clears the selection; tapping another card moves it there.
  setSelectedIndex(selectedIndex_ == index ? std::nullopt : std::optional<int>(index));
}

void PlayerPickViewModel::confirmSelection() {
  if (!canConfirm() || *selectedIndex_ < 0 || *selectedIndex_ >= candidateCount()) return;
  // Set before the request is spawned, so that a second tap fails canConfirm() and cannot send the
  // pick twice.
  setConfirming(true);
  // Clearing the old error first also means that the same failure text coming back is a change
  // again and is signalled.
  setConfirmError(std::nullopt);
  GRPCLoginService* client = env_.gameClient ? env_.gameClient : &GRPCLoginService::shared();
  const QPointer<PlayerPickViewModel> self = this;
  // Made before the request goes out, so that the check after the reply concerns the account that
  // sent it.
  AccountScope account(env_.settings ? *env_.settings : Settings::standard(), client);
  life_.spawn([self, client, account = std::move(account), session = pickSessionId_,
               cardId = candidates_[static_cast<std::size_t>(*selectedIndex_)].id](
                  std::stop_token) -> TaskBody {
    co_await runConfirmation(self, client, account, session, cardId);
  });
}

// Static and fed by value, so the coroutine has no hidden `this`: the model is reached only
// through the QPointer, and the ids stay valid in the coroutine's own frame however long the reply
// takes.
QCoro::Task<void> PlayerPickViewModel::runConfirmation(QPointer<PlayerPickViewModel> model,
                                                       GRPCLoginService* client,
                                                       AccountScope account, QString pickSessionId,
                                                       QString cardId) {
  std::optional<bool> accepted;
  QString error;
  try {
    const game::ConfirmPlayerPickResponse reply =
        co_await client->confirmPlayerPick(std::move(pickSessionId), std::move(cardId));
    accepted = reply.ok();
    error = QString::fromStdString(reply.error());
  } catch (const AppError& failure) {
    error = failure.message();
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  // The screen may have gone during the call; nothing above this line uses the model.
  if (!model) co_return;
  // A card confirmed for an account that signed out meanwhile is not shown as this one's.
  if (!account.isCurrent()) {
    model->setConfirming(false);
    co_return;
  }
  model->finishConfirmation(accepted, error);
}

// `accepted` is the reply's verdict, none when the call failed; `error` the text to show.
void PlayerPickViewModel::finishConfirmation(const std::optional<bool>& accepted,
                                             const QString& error) {
  setConfirming(false);
  if (accepted == true) {
    setPhase(confirmed);
    return;
  }
  // This tests whether there was a reply at all. A reply that gets here was a refusal, and one
  // without a text shows "Pick failed"; a call that threw shows the message of its exception.
  if (accepted && error.isEmpty()) {
    setConfirmError(QString(PlayerPickText::pickFailed));
  } else {
    setConfirmError(error);
  }
}

void PlayerPickViewModel::complete() {
  if (!showsContinueButton()) return;
  std::optional<PackCardDisplay> card;
  const int index = confirmedIndex();
  if (index >= 0) card = candidates_[static_cast<std::size_t>(index)];
  if (callbacks_.onComplete) callbacks_.onComplete(std::move(card));
}

QCoro::Task<void> PlayerPickViewModel::loadCardImages() {
  const QPointer<PlayerPickViewModel> self = this;
  // Copied out of env_ so that the loads do not depend on the view model staying alive.
  const CardImageLoad load = env_.loadCardImage;
  std::vector<QString> ids;
  std::vector<QCoro::Task<std::optional<QByteArray>>> loads;
  for (const PackCardDisplay& card : candidates_) {
    if (card.id.trimmed().isEmpty()) continue;
    ids.push_back(card.id);
    // A QCoro task starts running when it is called, so the loads overlap, and awaiting them in
    // order below takes about as long as the slowest one.
    loads.push_back(loadOneImage(load, card.id));
  }
  QHash<QString, QByteArray> data;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    std::optional<QByteArray> bytes = co_await std::move(loads[i]);
    // ids and loads grow together and skip the same blank ids, so position i names the same card
    // in both. A failed load leaves no entry.
    if (bytes) data.insert(ids[i], std::move(*bytes));
  }
  if (!self) co_return;
  // The closure holds its own copy of the hash, which leaves `data` free to be moved into the
  // model afterwards.
  auto decode = [data] { return decodeImages(data); };
  QHash<QString, QImage> images = co_await runInBackground(std::move(decode));
  // Checked a second time because decoding was another wait in which the screen could close.
  if (!self) co_return;
  self->setCardImages(std::move(data), std::move(images));
}

void PlayerPickViewModel::setCardImages(QHash<QString, QByteArray> data,
                                        QHash<QString, QImage> images) {
  // Both hashes are replaced before the one signal, so a handler finds the encoded and decoded
  // images of the same load.
  cardImageData_ = std::move(data);
  cardImages_ = std::move(images);
  Q_EMIT cardImagesChanged();
}

}  // namespace ostrel
