#pragma once

#include <QByteArray>
#include <QPoint>
#include <vector>

namespace ostrel::testing {

// One overlay laid over a screen whose whole area is an active control (a MouseArea and a
// TapHandler, the two kinds the screens use).
struct OverlayCase {
  const char* name;
  QByteArray overlay;  // QML of the overlay
  bool inScreen;       // laid inside the screen (an Item overlay) rather than presented above it
  std::vector<QPoint> points;  // the dim area and the panel; every control is found and tapped
  // The objectName of the pop-up the overlay presents, when that pop-up is what is tapped.
  const char* presented = nullptr;
};

// Taps each case's points and every visible control of its overlay, each on a fresh scene in a
// 390 x 844 window, and expects that no press reached the screen beneath and no QML warning came.
// `imports` are the QML import lines the overlays need.
void expectNoPressReachesTheScreenBeneath(const QByteArray& imports,
                                          const std::vector<OverlayCase>& cases);

}  // namespace ostrel::testing
