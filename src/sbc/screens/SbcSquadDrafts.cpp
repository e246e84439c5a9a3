#include "sbc/screens/SbcSquadDraft.h"

#include <algorithm>

#include "platform/Settings.h"
#include "players/NewCardCache.h"
#include "players/UnicodeText.h"
#include "sbc/rules/SBCAutoBuilder.h"
#include "sbc/screens/SbcScreenTexts.h"

namespace ostrel {

namespace {

QString trimmedId(const QString& id) {
  const std::string bytes = id.toStdString();
  return QString::fromStdString(std::string(unicode::trimWhitespaceAndNewlines(bytes)));
}

}  // namespace

QString squadDraftKey(const QString& setId, const QString& squadId,
                      const std::optional<QString>& user) {
  return QString(SbcScreenKeys::squadDraftPrefix) + setId + SbcScreenKeys::separator + squadId +
         SbcScreenKeys::separator + perUserNamePart(user);
}

QStringList fittedDraftSlots(const QStringList& ids, std::int64_t count) {
  const qsizetype length = static_cast<qsizetype>(std::max<std::int64_t>(count, 1));
  QStringList fitted;
  fitted.reserve(length);
  for (qsizetype i = 0; i < length; ++i) {
    fitted.append(i < ids.size() ? trimmedId(ids[i]) : QString());
  }
  return fitted;
}

std::optional<QStringList> loadSquadDraft(const Settings& settings, const QString& key,
                                          std::int64_t count) {
  const std::optional<QStringList> stored = settings.stringListValue(key);
  if (!stored) return std::nullopt;
  return fittedDraftSlots(*stored, count);
}

QString sbcPlayerKey(const QString& cardId, const PlayerRecord* record) {
  if (record) {
    const std::string base = normalizedBaseId(record->baseId);
    if (!base.empty()) return QStringLiteral("base:") + QString::fromStdString(base);
  }
  const QString id = trimmedId(cardId);
  if (id.isEmpty()) return {};
  return QStringLiteral("card:") + QString::fromStdString(unicode::lowerCased(id.toStdString()));
}

std::chrono::milliseconds sbcToastDuration(const QString& message) {
  const double seconds = static_cast<double>(message.toUcs4().size()) / 24.0;
  const double held = seconds >= 3.2 ? std::min(seconds, 6.0) : 3.2;
  return std::chrono::milliseconds(static_cast<std::int64_t>(held * 1000.0 + 0.5));
}

}  // namespace ostrel
