#pragma once

#include <QLatin1StringView>
#include <QString>

namespace ostrel {

// Settings keys, folders and texts of the card images and faces, in one place.

// The two flags the app configuration sets; image loaders and card renderers read them at each
// use (a missing key reads false).
inline const QString kHidePlayerFacesKey = QStringLiteral("hide_player_faces");
inline const QString kReviewPlaceholderModeKey = QStringLiteral("review_placeholder_mode");

// Image errors.
inline constexpr QLatin1StringView kImagesErrorDomain{"Images"};
inline const QString kPlayerFacesHiddenMessage = QStringLiteral("Player faces hidden");
inline const QString kMissingCardIdMessage = QStringLiteral("Missing card id");
inline const QString kFaceNotFoundPrefix = QStringLiteral("Face not found on CDN for ");
inline const QString kImageNotFoundPrefix = QStringLiteral("Image not found on CDN for ");
inline const QString kSmallImageNotFoundPrefix =
    QStringLiteral("Small image not found on CDN for ");

// The folder of downloaded image files inside Caches.
inline const QString kCardImagesDirectoryName = QStringLiteral("card-images");

// Folders of the image CDN.
inline const QString kCdnPlayersFolder = QStringLiteral("players");
inline const QString kCdnPlayerFacesFolder = QStringLiteral("playerfaces");
inline const QString kCdnRarityImagesFolder = QStringLiteral("rarityimages");

// Badge files of the app bundle: "c_" + club id in "clubs", and so on, all "png".
inline const QString kClubBadgesFolder = QStringLiteral("clubs");
inline const QString kLeagueBadgesFolder = QStringLiteral("leagues");
inline const QString kNationBadgesFolder = QStringLiteral("nations");

}  // namespace ostrel
