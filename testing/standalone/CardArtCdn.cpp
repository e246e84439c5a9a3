/*
 * Serves generated card pictures over HTTPS from a thread of its own. The constructor first turns
 * the player list into a table from request path to a description of the picture, then starts the
 * thread and creates the server on it. A request looks up its path there and draws the picture
 * only if no equal description was drawn before. The path table is complete before the thread
 * starts and is then only read, while the cache of drawn pictures is shared and locked.
 */
#include "testing/standalone/CardArtCdn.h"

#include <QBuffer>
#include <QImage>
#include <stdexcept>

#include "BundleArt.h"
#include "cards/CardFaceRules.h"
#include "cards/CardImageLoader.h"
#include "cards/CardsKeys.h"
#include "cards/PlayerFaceItem.h"
#include "platform/AppError.h"
#include "platform/Console.h"
#include "platform/Paths.h"
#include "players/CardKeys.h"
#include "players/PlayersFullPayload.h"
#include "testing/TestImageCdn.h"

namespace ostrel::testing {
namespace {

const QString kTypeName = QStringLiteral("CardArtCdn");

QString pathOf(const QString& folder, const QString& name) {
  return QLatin1Char('/') + folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// What the app keeps of a name in a path segment.
QString safeSegment(const QString& name) {
  QString segment;
  // Goes by whole code points, so a character stored as a surrogate pair is judged once instead of
  // as two halves.
  for (const char32_t c : name.toUcs4()) {
    if (Paths::isSafeNameCharacter(c)) segment.append(QChar(static_cast<char16_t>(c)));
  }
  return segment;
}

QByteArray encoded(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 80);  // light compression: a third of the default's time
  return bytes;
}

}  // namespace

CardArtCdn::CardArtCdn(const TestCertificateAuthority::Identity& identity,
                       const QByteArray& playersDocument) {
  // Must come before thread_.start(): picture() reads art_ without a lock, which holds only while
  // nothing writes to it any more.
  index(playersDocument);
  thread_.setObjectName(kTypeName);
  thread_.start();
  // A helper object that belongs to the new thread, so that the call below runs in that thread's
  // event loop. The call blocks until it is done, which keeps the locals captured by reference
  // alive and makes port_ readable right after it.
  QObject context;
  context.moveToThread(&thread_);
  QMetaObject::invokeMethod(
      &context,
      [&] {
        cdn_ = std::make_unique<TestImageCdn>(identity);
        cdn_->setResponder([this](const QString& path) { return picture(path); });
        port_ = cdn_->port();
      },
      Qt::BlockingQueuedConnection);
  // Port 0 means that the server is not listening. A constructor that throws gets no destructor
  // call, so the thread is stopped by hand first; destroying a running QThread aborts the program.
  if (port_ == 0) {
    stop();
    throw std::runtime_error("cannot listen for the image CDN");
  }
}

CardArtCdn::~CardArtCdn() {
  stop();
}

// The server is destroyed on its own thread while that thread's event loop still runs, and only
// then is the loop ended. With quit() first, the blocking call could wait for ever for a loop that
// is gone. A second call finds the thread finished and returns.
void CardArtCdn::stop() {
  if (!thread_.isRunning()) return;
  QObject context;
  context.moveToThread(&thread_);
  QMetaObject::invokeMethod(
      &context, [this] { cdn_.reset(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

QString CardArtCdn::baseUrl() const {
  return QStringLiteral("https://localhost:%1").arg(port_);
}

void CardArtCdn::index(const QByteArray& playersDocument) {
  PlayersFullPayload payload;
  try {
    // A list that does not decode leaves the table empty, so every path then has no picture, but
    // the server still starts.
    payload = decodePlayersFullPayload(QByteArrayView(playersDocument));
  } catch (const AppError& error) {
    consoleLine(kTypeName, QStringLiteral("Warning: the player list does not decode (") +
                               error.message() + QStringLiteral("); no card art is served"));
    return;
  }
  for (const PlayerRecord& record : payload.players) {
    const PlayerFaceItem item = PlayerFaceItem::initFromRecord(record);
    const Art card{Kind::Card, art::seedOf(item.cardId), item.rating, {}};
    // Shares the card's seed and rating and differs in kind alone, which is enough to give it a
    // cache entry of its own.
    const Art face{Kind::Face, card.seed, item.rating, {}};
    // The names the loader tries, each under every candidate form it derives from them.
    for (const QString& name : QStringList{item.cardId, item.id}) {
      for (const QString& candidate : CardImageLoader::candidateNames(name)) {
        add(pathOf(kCdnPlayersFolder, candidate), card);
        add(pathOf(kCdnPlayersFolder, candidate + QStringLiteral("_small")), card);
      }
    }
    for (const QString& name : QStringList{item.cardId.trimmed()} + alternativeFaceNames(item)) {
      for (const QString& candidate : CardImageLoader::candidateNames(name)) {
        add(pathOf(kCdnPlayerFacesFolder, candidate), face);
      }
    }
    const QString rarity = rarityImageKey(item.color);
    for (const QString& candidate : CardImageLoader::candidateNames(rarity)) {
      // Seed 0 and no rating make the description equal for all cards of one colour, so they share
      // a single drawn background.
      add(pathOf(kCdnRarityImagesFolder, candidate), {Kind::Rarity, 0, {}, rarity});
    }
    // The collection's group art, by the group name (already in its key's form).
    const QString group = QString::fromStdString(collectionGroupName(record.color));
    add(pathOf(kCdnRarityImagesFolder, safeSegment(group)), {Kind::Rarity, 0, {}, group});
  }
  // The group tiles' last fallback.
  add(pathOf(kCdnRarityImagesFolder, QStringLiteral("world_tour")),
      {Kind::Rarity, 0, {}, QStringLiteral("world_tour")});
}

// The first card that claims a path keeps it, as the app's own lookup does.
void CardArtCdn::add(const QString& path, const Art& art) {
  // QHash::insert would replace the earlier entry, hence the check.
  if (!art_.contains(path)) art_.insert(path, art);
}

std::optional<QByteArray> CardArtCdn::picture(const QString& path) const {
  const auto found = art_.constFind(path);
  if (found == art_.constEnd()) return std::nullopt;
  // Held while drawing too, so two requests for the same new picture draw it once; the second one
  // finds it in the cache.
  std::lock_guard lock(mutex_);
  const auto known = drawn_.constFind(*found);
  if (known != drawn_.constEnd()) return *known;
  QImage image;
  switch (found->kind) {
    case Kind::Face:
      image = art::cardFace(found->seed, found->rating);
      break;
    case Kind::Card:
      image = art::cardPicture(found->seed, found->rating);
      break;
    case Kind::Rarity:
      image = art::rarityBackground(found->rarityKey);
      break;
  }
  return *drawn_.insert(*found, encoded(image));
}

}  // namespace ostrel::testing
