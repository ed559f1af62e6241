// The forest texture: tree crowns seen from above, dark green with lighter
// sunlit tops and a few near-white glints.
#pragma once

#include <vector>

#include <QImage>
#include <QRect>
#include <QRegion>

namespace mapforest {

inline constexpr QRgb kBase = 0xff116e2b;  // 17, 110, 43: the shade between the crowns
inline constexpr QRgb kLight = 0xff58996a; // 88, 153, 106: a sunlit crown
inline constexpr int kShades = 244;        // base, greens and glints together

// Every shade the texture uses, darkest (kBase) first.
const std::vector<QRgb>& Shades();

// A wooded area, and where its crowns may reach.
struct Wood {
    QRect area;
    QRegion reach;
};

// Covers each wood's area with crowns; crowns on an area's edge spill a few
// pixels past it, but never out of the wood's reach. The same woods give the
// same pixels on every run.
void PaintForest(QImage& image, const std::vector<Wood>& woods);

} // namespace mapforest
