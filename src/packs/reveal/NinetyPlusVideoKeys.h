#pragma once

#include <QString>
#include <chrono>

namespace ostrel {

// Texts and times of the walkout video, in one place.
inline const QString kNinetyPlusContinueTitle = QStringLiteral("Continue");

// A clip that has not started this long after the screen appeared counts as finished, so the
// screen always offers its way out.
inline constexpr std::chrono::seconds kNinetyPlusStartTimeout{5};

}  // namespace ostrel
