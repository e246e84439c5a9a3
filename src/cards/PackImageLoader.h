#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "cards/InFlightImageLoads.h"
#include "platform/BlockingWork.h"
#include "platform/Clock.h"
#include "platform/HttpsSession.h"

namespace ostrel {

class ImageCache;

// The game service's GetPackImage call: the `image` bytes of the reply for a server path.
using PackImageServerFetch = std::function<QCoro::Task<QByteArray>(QString path)>;
// The game service's GetPacks call: the `payload` bytes of the reply (the JSON pack catalogue).
using PackCatalogueFetch = std::function<QCoro::Task<QByteArray>()>;

// The artwork of card packs as encoded bytes. A reference that begins with "https://" or
// "http://" is a web address, fetched over HTTPS only (an http address fails without a
// request); any other reference that names a scheme ("file:", "javascript:") fails the same way
// (UnsupportedUrl) without a request; anything else is a path the game server resolves with
// GetPackImage. Both are kept in the shared image cache; concurrent requests of one reference
// share one download; at most 4 downloads run at once. Failures are not cached, except that a
// path the game server refused (it answered that the path is wrong, unknown or not allowed, and
// not that the session expired) fails again with that error without asking, until the account
// signs out. Confined to the main thread.
class PackImageLoader {
public:
  struct Options {
    PackImageServerFetch fetchFromServer;
    // Empty: the app configuration's trust roots.
    QString trustRootsFile;
    // Null: the shared image cache.
    ImageCache* cache = nullptr;
  };

  static constexpr int kDownloadPermits = 4;
  // The refused paths remembered; later refusals are not.
  static constexpr qsizetype kMaxRefusedPaths = 1000;

  // Made on first use; server paths go through the game client's GetPackImage.
  static PackImageLoader& shared();

  explicit PackImageLoader(Options options);
  PackImageLoader(const PackImageLoader&) = delete;
  PackImageLoader& operator=(const PackImageLoader&) = delete;

  void setServerFetch(PackImageServerFetch fetch) { fetchFromServer_ = std::move(fetch); }
  // At sign-out: the refusals the leaving account was given, also those of calls still running.
  void forgetAccount();

  QCoro::Task<QByteArray> image(QString reference);
  QCoro::Task<QByteArray> cachedLoad(QString key, InFlightImageLoads::Loader loader);
  // Errors of the domain "URL": BadUrl, UnsupportedUrl (not https), BadServerResponse (a status
  // outside 200-299), transport failures as they come. An empty 2xx body is a picture.
  QCoro::Task<QByteArray> fetchRemote(QString address);
  QCoro::Task<QByteArray> fetchFromServer(QString path);

  const InFlightImageLoads& loads() const { return loads_; }

private:
  PackImageServerFetch fetchFromServer_;
  HttpsSession session_;
  InFlightImageLoads loads_;
  QHash<QString, AppError> refusedPaths_;
  quint64 accountGeneration_ = 0;
};

// Whether a pack's offer is still open at `nowMs` (milliseconds since 1970 UTC): no end, an end of
// 0 or less, or an end after now.
bool isPackOfferOpen(std::optional<std::int64_t> expiresAt, std::int64_t nowMs);

// The pack catalogue as the main menu, the pack opener and the store read it: the GetPacks
// payload, decoded by `decodePacks` (the catalogue's own decoder: payload in, its packs out, a
// decoding error thrown), with the packs whose offer has ended dropped, and those `keep` refuses
// (when given), the first `limit` of the rest in document order. Call and decoding errors reach
// the caller unchanged. `Definition` has `expiresAt` (std::optional<std::int64_t>).
template <typename Definition>
QCoro::Task<std::vector<Definition>> fetchPackDefinitions(
    PackCatalogueFetch getPacks,
    std::function<std::vector<Definition>(const QByteArray&)> decodePacks, Clock* clock = nullptr,
    std::function<bool(const Definition&)> keep = {},
    std::size_t limit = std::numeric_limits<std::size_t>::max()) {
  const QByteArray payload = co_await getPacks();
  const std::int64_t nowMs = (clock ? *clock : Clock::shared()).now().toMSecsSinceEpoch();
  // A catalogue of server length is decoded, filtered and bounded off this thread, and what it
  // drops is freed there too.
  auto decode = [&decodePacks, &payload, &keep, nowMs, limit] {
    std::vector<Definition> packs = decodePacks(payload);
    std::vector<Definition> current;
    for (Definition& pack : packs) {
      if (current.size() >= limit) break;
      if (!isPackOfferOpen(pack.expiresAt, nowMs)) continue;
      if (keep && !keep(pack)) continue;
      current.push_back(std::move(pack));
    }
    return current;
  };
  co_return co_await runInBackgroundIfLarge(static_cast<std::size_t>(payload.size()), decode);
}

}  // namespace ostrel
