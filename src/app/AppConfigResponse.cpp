/*
 * Decodes the server's configuration into optional fields and decides from them whether an account
 * is a review account. Decoding is all or nothing: one member of the wrong type rejects the whole
 * document, so a caller never applies half of it. An absent member stays empty, and the decision
 * then falls back to the next switch or to off.
 */
#include "app/AppConfigResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "platform/Crypto.h"

namespace ostrel {

namespace {

// False when the member is there with a type other than Bool.
bool readBool(const QJsonObject& object, const char* key, std::optional<bool>& out) {
  const QJsonValue value = object.value(QLatin1StringView(key));
  if (value.isUndefined() || value.isNull()) return true;
  if (!value.isBool()) return false;
  out = value.toBool();
  return true;
}

// Builds the list apart and stores it only when it is complete, so one item that is not a string,
// as in ["ab", 5], fails the member and leaves out untouched.
bool readStrings(const QJsonObject& object, const char* key, std::optional<QStringList>& out) {
  const QJsonValue value = object.value(QLatin1StringView(key));
  if (value.isUndefined() || value.isNull()) return true;
  if (!value.isArray()) return false;
  QStringList strings;
  for (const QJsonValue& item : value.toArray()) {
    if (!item.isString()) return false;
    strings.append(item.toString());
  }
  out = strings;
  return true;
}

}  // namespace

std::optional<AppConfigResponse> AppConfigResponse::decode(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Valid JSON may also be an array at the top level, which has no members to read.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  AppConfigResponse config;
  if (!readBool(object, "hide_player_faces", config.hidePlayerFaces) ||
      !readBool(object, "review_placeholder_mode", config.reviewPlaceholderMode) ||
      !readBool(object, "review_placeholder_email_gate_enabled",
                config.reviewPlaceholderEmailGateEnabled) ||
      !readStrings(object, "review_placeholder_email_hashes",
                   config.reviewPlaceholderEmailHashes)) {
    return std::nullopt;
  }
  return config;
}

bool isReviewPlaceholderAccount(const QString& username, std::optional<bool> /*hidePlayerFaces*/,
                                std::optional<bool> reviewPlaceholderMode,
                                std::optional<bool> reviewPlaceholderEmailGateEnabled,
                                const std::optional<QStringList>& reviewPlaceholderEmailHashes) {
  // A gate that is present wins even when it is false: gate false with mode true is off, while an
  // absent gate with mode true is on.
  const bool on = reviewPlaceholderEmailGateEnabled.value_or(reviewPlaceholderMode.value_or(false));
  if (!on || !reviewPlaceholderEmailHashes || reviewPlaceholderEmailHashes->isEmpty()) return false;
  const QString name = username.trimmed().toLower();
  // A blank name matches nobody, whatever the list holds.
  if (name.isEmpty()) return false;
  const QString digest = Crypto::sha256Hex(name.toUtf8());
  for (const QString& listed : *reviewPlaceholderEmailHashes) {
    if (listed.compare(digest, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace ostrel
