// The forest texture: tree crowns seen from above, dark green with lighter
// sunlit tops and a few near-white glints.
#pragma once

#include <vector>

#include <QImage>
#include <QRect>

namespace mapforest {

inline constexpr QRgb kBase = 0xff116e2b;  // 17, 110, 43: the shade between the crowns
inline constexpr QRgb kLight = 0xff58996a; // 88, 153, 106: a sunlit crown
inline constexpr int kShades = 244;        // base, greens and glints together

// Every shade the texture uses, darkest (kBase) first.
const std::vector<QRgb>& Shades();

// Covers each area with crowns; crowns on an area's edge spill a few pixels
// past it. Nothing is drawn outside `clip`. The same areas give the same
// pixels on every run.
void PaintForest(QImage& image, const std::vector<QRect>& areas, const QRect& clip);

} // namespace mapforest
