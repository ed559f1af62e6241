// The die: its random generator, RollDie, and one tick of the animated roll.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include <QString>

// The generator behind the die. NextDraw returns a single-precision value in [0, 1).
class DieRandom {
  public:
    virtual ~DieRandom() = default;
    // Reseeds from the current time, so that no two starts roll alike.
    virtual void SeedFromClock() = 0;
    virtual float NextDraw() = 0;
};

// A Mersenne twister; each draw takes 24 random bits, so every value is an
// exact multiple of 2^-24 below 1 and never rounds up to 1.
class ClockRandom : public DieRandom {
  public:
    explicit ClockRandom(uint32_t seed = 5489u) : gen_(seed) {}
    void SeedFromClock() override;
    float NextDraw() override;
    // The draw that one raw output of the generator gives; NextDraw is this
    // applied to the next output. Public so that tests can try the extreme
    // outputs, which a seeded run practically never yields.
    static float DrawFromRaw(std::mt19937::result_type raw);

  private:
    std::mt19937 gen_;
};

// A face from 1 to 6: the floor of r * 6 + 1, computed in double precision;
// in single precision some draws just below a boundary would round up into
// the next face.
int32_t RollDie(DieRandom& random);

// The die button's face colour: grey while it rolls, pale yellow once settled.
struct DieColour {
    int r, g, b;
    bool operator==(const DieColour&) const = default;
};
inline constexpr DieColour kDieRolling{192, 192, 192};
inline constexpr DieColour kDieSettled{255, 255, 192};

// What one tick shows on the die button.
struct DieFace {
    DieColour colour;
    QString caption;
};

// One tick of the die timer: counts DiceSpin down and returns the face to
// show, or nothing while the die is idle.
std::optional<DieFace> TickDie(int32_t& diceSpin, DieRandom& random);

// A click of the die button starts (or restarts) the countdown.
inline constexpr int32_t kDieSpinStart = 10;
