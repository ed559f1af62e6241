/*
 * Turns presses, double clicks and pointer moves on counters into changes to the shared
 * held-counter state and the board. A press drops the held counter or records its grab point in
 * twips and raises it; moves then keep that grab point under the pointer.
 */
#include "carrying.h"

#include <cmath>

int32_t RoundTwips(float value) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double r = std::nearbyint(static_cast<double>(value));
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw RuntimeError(RuntimeError::Kind::Overflow);
    return static_cast<int32_t>(r);
}

float CarryCoordinate(float base, float pointer, int32_t grab, int32_t allowance) {
    // Example: a control at left 9000 reporting pointer x 300, with grab 200 and allowance 0, puts
    // the counter's left at 9100.
    const double v = static_cast<double>(base) + static_cast<double>(pointer) -
                     static_cast<double>(grab) + static_cast<double>(allowance);
    return static_cast<float>(v);
}

void PressOnUnit(BasCommon& common, CounterBoard& board, int16_t index, float x, float y) {
    if (common.HeldUnit != 0) {
        // Any press on a counter drops the held one where it stands.
        common.HeldUnit = 0;
        common.HeldX = 0;
        common.HeldY = 0;
        return;
    }
    const int32_t grabX = RoundTwips(x);
    const int32_t grabY = RoundTwips(y);
    common.HeldUnit = index;
    common.HeldX = grabX;
    common.HeldY = grabY;
    board.UnitToFront(index);
    // Runs after HeldUnit is set, since RaiseStackOrder stamps the held counter.
    common.RaiseStackOrder();
}

void DoubleClickOnUnit(BasCommon& common, CounterBoard& board, int16_t index) {
    common.HeldUnit = index;
    board.UnitToFront(index);
    common.RaiseStackOrder();
    common.HeldUnit = 0;
    common.HeldX = 0;
    common.HeldY = 0;
}

void CarryHeldUnit(BasCommon& common, CounterBoard& board, float baseLeft, float baseTop, float x,
                   float y, int32_t allowance, AssignOrder order) {
    const int n = common.HeldUnit;
    if (n == 0) return;
    const float left = CarryCoordinate(baseLeft, x, common.HeldX, allowance);
    const float top = CarryCoordinate(baseTop, y, common.HeldY, allowance);
    board.SetUnitPlace(n, left, top, order);
}
