#pragma once

#include <QString>

namespace ostrel {

// The nine settings of the video overlay tuning screen: offsets (points from the centre of the
// safe area) and scale of each block. Unset values read as offsets 0 and scale 1.
inline const QString kTimewarpFaceOffsetXKey = QStringLiteral("timewarp_tuning_face_offset_x");
inline const QString kTimewarpFaceOffsetYKey = QStringLiteral("timewarp_tuning_face_offset_y");
inline const QString kTimewarpFaceScaleKey = QStringLiteral("timewarp_tuning_face_scale");
inline const QString kTimewarpRatingOffsetXKey = QStringLiteral("timewarp_tuning_rating_offset_x");
inline const QString kTimewarpRatingOffsetYKey = QStringLiteral("timewarp_tuning_rating_offset_y");
inline const QString kTimewarpRatingScaleKey = QStringLiteral("timewarp_tuning_rating_scale");
inline const QString kTimewarpStatsOffsetXKey = QStringLiteral("timewarp_tuning_stats_offset_x");
inline const QString kTimewarpStatsOffsetYKey = QStringLiteral("timewarp_tuning_stats_offset_y");
inline const QString kTimewarpStatsScaleKey = QStringLiteral("timewarp_tuning_stats_scale");

inline constexpr double kTimewarpDefaultOffset = 0;
inline constexpr double kTimewarpDefaultScale = 1;
inline constexpr double kTimewarpOffsetLimit = 500;
inline constexpr double kTimewarpMinimumScale = 0.25;
inline constexpr double kTimewarpMaximumScale = 4;

// The screen's texts.
inline const QString kTimewarpPlayTitle = QStringLiteral("Play");
inline const QString kTimewarpPauseTitle = QStringLiteral("Pause");
inline const QString kTimewarpFacePlaceholderText = QStringLiteral("FACE");

// The app's command-line flag that opens the tuning screen on the timewarp clip.
inline const QString kVideoTuningFlag = QStringLiteral("--video-tuning");

}  // namespace ostrel
