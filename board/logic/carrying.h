// Picking up, carrying, dropping and double-clicking counters, without widgets.
#pragma once

#include <cstdint>

#include "basCommon.h"
#include "services.h"

// The pointer position rounded to whole twips, an exact half to the even
// neighbour. Throws RuntimeError::Kind::Overflow outside the 32-bit range.
int32_t RoundTwips(float value);

// One coordinate of the carry rule: base + pointer - grab + allowance,
// computed in double precision and rounded once to single precision.
float CarryCoordinate(float base, float pointer, int32_t grab, int32_t allowance);

// A press on counter `index`: drops the held counter, or picks this one up.
void PressOnUnit(BasCommon& common, CounterBoard& board, int16_t index, float x, float y);

// A double click on counter `index`: to the front, a new top stamp, nothing held.
void DoubleClickOnUnit(BasCommon& common, CounterBoard& board, int16_t index);

// A move reported by a control at base (its Left, Top) with the pointer at
// x, y relative to it; moves the held counter by the carry rule.
void CarryHeldUnit(BasCommon& common, CounterBoard& board, float baseLeft, float baseTop, float x,
                   float y, int32_t allowance, AssignOrder order);

// Whether a press on a counter's frame line, which lies outside its client
// area, counts as a press on the counter. It never picks a counter up, but
// it puts a held one down as a press inside does: a counter grabbed on its
// first inner row or column leaves the pointer on its frame line after any
// move up or left over the map, and a click there must drop it.
inline bool PressOnFrameCounts(const BasCommon& common) {
    return common.HeldUnit != 0;
}
