/*
 * Supplies the die's randomness and its animation. ClockRandom reduces each Mersenne twister
 * output to a float in [0, 1). RollDie maps a draw to a face from 1 to 6 with checked conversion.
 * TickDie counts DiceSpin down by one per timer tick and shows a grey face while it rolls, then a
 * pale yellow one on the final tick.
 */
#include "dice.h"

#include <chrono>
#include <cmath>

#include "basCommon.h"

void ClockRandom::SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    // The nanosecond count is split into its low and high 32 bits, so both halves feed the seed.
    std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
    gen_.seed(seq);
}

float ClockRandom::NextDraw() {
    return DrawFromRaw(gen_());
}

float ClockRandom::DrawFromRaw(std::mt19937::result_type raw) {
    // Only the top 24 bits are kept, because a float holds them exactly. A raw value of 0xFFFFFFFF
    // gives (2^24 - 1) / 2^24, just below 1.
    return static_cast<float>(raw >> 8) * 0x1p-24f;
}

int32_t RollDie(DieRandom& random) {
    const float r = random.NextDraw();
    const double v = static_cast<double>(r) * 6.0f + 1.0f;
    if (!std::isfinite(v)) throw RuntimeError(RuntimeError::Kind::InvalidArithmetic);
    const double f = std::floor(v);
    if (f < INT32_MIN || f > INT32_MAX) throw RuntimeError(RuntimeError::Kind::Overflow);
    return static_cast<int32_t>(f);
}

std::optional<DieFace> TickDie(int32_t& diceSpin, DieRandom& random) {
    const int32_t spin = diceSpin;
    if (spin < 0) return std::nullopt;
    // A countdown started at 10 shows the rolling colour for spins 10 to 1 and the settled colour
    // at spin 0. The count then becomes -1, and later ticks return nothing.
    DieFace face{spin > 0 ? kDieRolling : kDieSettled, {}};
    face.caption = QString::number(RollDie(random));
    // The count changes only after RollDie succeeds, so a throw leaves DiceSpin as it was.
    diceSpin = spin - 1;
    return face;
}
