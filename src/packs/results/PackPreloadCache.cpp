#include "packs/results/PackPreloadCache.h"

#include <exception>

#include "net/GRPCLoginService.h"
#include "platform/Clock.h"

namespace ostrel {

namespace {

// False for a lone surrogate, which has no UTF-8 form.
bool appendJsonString(QByteArray& out, const QString& text) {
  out.append('"');
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (QChar::isHighSurrogate(unit)) {
      if (i + 1 >= size || !QChar::isLowSurrogate(units[i + 1])) return false;
      out.append(QString(reinterpret_cast<const QChar*>(units + i), 2).toUtf8());
      ++i;
      continue;
    }
    if (QChar::isLowSurrogate(unit)) return false;
    switch (unit) {
      case u'"':
        out.append("\\\"");
        break;
      case u'\\':
        out.append("\\\\");
        break;
      case u'/':
        out.append("\\/");
        break;
      case u'\b':
        out.append("\\b");
        break;
      case u'\f':
        out.append("\\f");
        break;
      case u'\n':
        out.append("\\n");
        break;
      case u'\r':
        out.append("\\r");
        break;
      case u'\t':
        out.append("\\t");
        break;
      default:
        if (unit < 0x20) {
          out.append("\\u00");
          out.append("0123456789abcdef"[unit >> 4]);
          out.append("0123456789abcdef"[unit & 0xf]);
        } else {
          out.append(QString(QChar(unit)).toUtf8());
        }
    }
  }
  out.append('"');
  return true;
}

}  // namespace

std::optional<QByteArray> encodePreloadedPackPayload(const PreloadedPackPayload& payload) {
  QByteArray json;
  json.append("{\"packId\":");
  if (!appendJsonString(json, payload.packId)) return std::nullopt;
  json.append(",\"cards\":[");
  for (qsizetype i = 0; i < payload.cards.size(); ++i) {
    if (i > 0) json.append(',');
    if (!appendJsonString(json, payload.cards[i])) return std::nullopt;
  }
  json.append("],\"ratings\":[");
  for (std::size_t i = 0; i < payload.ratings.size(); ++i) {
    if (i > 0) json.append(',');
    json.append(QByteArray::number(static_cast<qlonglong>(payload.ratings[i])));
  }
  json.append("],\"issuedAt\":");
  json.append(QByteArray::number(static_cast<qlonglong>(payload.issuedAt)));
  json.append(",\"nonce\":");
  if (!appendJsonString(json, payload.nonce)) return std::nullopt;
  json.append(",\"signature\":");
  if (!appendJsonString(json, payload.signature)) return std::nullopt;
  json.append('}');
  return json;
}

std::optional<QString> preloadedPackToken(const PreloadedPackPayload& payload) {
  const std::optional<QByteArray> json = encodePreloadedPackPayload(payload);
  if (!json) return std::nullopt;
  const QByteArray encoded =
      json->toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return payload.packId + PackPreloadCache::kDelimiter + QString::fromLatin1(encoded);
}

bool isPreloadedPackUsable(std::optional<std::int64_t> issuedAt, std::int64_t nowMs) {
  if (!issuedAt) return false;
  if (*issuedAt > nowMs) return true;
  // now >= issuedAt, so the unsigned difference is exact even across the whole 64-bit range.
  const std::uint64_t age =
      static_cast<std::uint64_t>(nowMs) - static_cast<std::uint64_t>(*issuedAt);
  return age < static_cast<std::uint64_t>(PackPreloadCache::kRefreshInterval.count());
}

PackPreloadCache& PackPreloadCache::shared() {
  static PackPreloadCache* cache = new PackPreloadCache(
      [](QString packId) {
        return GRPCLoginService::shared().getPreloadedPacks(std::move(packId));
      },
      Clock::shared());
  return *cache;
}

PackPreloadCache::PackPreloadCache(Fetch fetch, Clock& clock)
    : state_(std::make_shared<State>(State{std::move(fetch), {}})), clock_(clock) {}

PackPreloadCache::~PackPreloadCache() = default;

QCoro::Task<void> PackPreloadCache::prefetch(QString packId) {
  return refill(state_, std::move(packId));
}

QCoro::Task<void> PackPreloadCache::refill(std::shared_ptr<State> state, QString packId) {
  if (const auto found = state->cached.find(packId);
      found != state->cached.end() && found->second.size() >= kMaxPerPack) {
    co_return;
  }
  std::optional<PreloadedPacksResponse> decoded;
  try {
    const QByteArray payload = co_await state->fetch(packId);
    decoded = decodePreloadedPacksResponse(payload);
  } catch (const std::exception&) {
  }
  if (!decoded) co_return;
  std::vector<PreloadedPack> packs = std::move(decoded->packs);
  if (packs.size() > kMaxPerPack) packs.resize(kMaxPerPack);
  state->cached[packId] = std::move(packs);
}

QCoro::Task<std::optional<SignedPreloadedPack>> PackPreloadCache::takePack(QString packId) {
  const auto found = state_->cached.find(packId);
  if (found == state_->cached.end() || found->second.empty()) co_return std::nullopt;
  const std::int64_t nowMs = clock_.now().toMSecsSinceEpoch();
  std::vector<PreloadedPack> kept;
  for (PreloadedPack& pack : found->second) {
    if (isPreloadedPackUsable(pack.issuedAt, nowMs)) kept.push_back(std::move(pack));
  }
  if (kept.empty()) {
    found->second.clear();
    co_await prefetch(packId);
    co_return std::nullopt;
  }
  PreloadedPack taken = std::move(kept.front());
  kept.erase(kept.begin());
  found->second = std::move(kept);
  refills_.remove_if([](const CancellableTask& task) { return task.isFinished(); });
  refills_.emplace_back(
      [state = state_, packId](std::stop_token) { return refill(state, packId); });
  if (!taken.signature || !taken.nonce || !taken.issuedAt) co_return std::nullopt;
  const PreloadedPackPayload payload{packId,          taken.cards,  taken.ratings,
                                     *taken.issuedAt, *taken.nonce, *taken.signature};
  std::optional<QString> token = preloadedPackToken(payload);
  if (!token) co_return std::nullopt;
  co_return SignedPreloadedPack{packId, std::move(*token), std::move(taken)};
}

void PackPreloadCache::append(const QString& packId, PreloadedPack pack) {
  std::vector<PreloadedPack>& list = state_->cached[packId];
  list.insert(list.begin(), std::move(pack));
}

std::vector<PreloadedPack> PackPreloadCache::cachedPacks(const QString& packId) const {
  const auto found = state_->cached.find(packId);
  return found == state_->cached.end() ? std::vector<PreloadedPack>() : found->second;
}

bool PackPreloadCache::hasList(const QString& packId) const {
  return state_->cached.contains(packId);
}

QCoro::Task<void> PackPreloadCache::settled() {
  for (CancellableTask& refill : refills_) co_await refill.finished();
}

}  // namespace ostrel
