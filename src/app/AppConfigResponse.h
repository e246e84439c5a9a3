#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrel {

// The game server's app configuration, the JSON document in the GetAppConfig reply. Every member
// is optional; JSON null counts as absent.
struct AppConfigResponse {
  std::optional<bool> hidePlayerFaces;
  std::optional<bool> reviewPlaceholderMode;
  std::optional<bool> reviewPlaceholderEmailGateEnabled;
  std::optional<QStringList> reviewPlaceholderEmailHashes;

  bool operator==(const AppConfigResponse&) const = default;

  // No value when the bytes are not a JSON object or a member has the wrong type.
  static std::optional<AppConfigResponse> decode(const QByteArray& json);
};

// Whether `username` is a review account: the switch is the e-mail gate when present, else the
// review mode when present, else off; when on, the SHA-256 hex digest of the trimmed, lower-cased
// name must equal one listed digest (letter case aside).
bool isReviewPlaceholderAccount(const QString& username, std::optional<bool> hidePlayerFaces,
                                std::optional<bool> reviewPlaceholderMode,
                                std::optional<bool> reviewPlaceholderEmailGateEnabled,
                                const std::optional<QStringList>& reviewPlaceholderEmailHashes);

}  // namespace ostrel
