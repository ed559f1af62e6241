// The die function and the countdown of the animated roll.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dice.h"
#include "fakes.h"

namespace {

using testsupport::FixedRandom;

// The largest single-precision value below the exact boundary b.
float Below(double b) {
    float f = static_cast<float>(b);
    while (static_cast<double>(f) >= b)
        f = std::nextafter(f, 0.0f);
    return f;
}

// The same formula worked in single precision: what the double-precision
// arithmetic guards against.
int SinglePrecisionFace(float r) {
    volatile float product = r * 6.0f;
    volatile float sum = product + 1.0f;
    return static_cast<int>(std::floor(sum));
}

} // namespace

// Face k exactly when (k-1)/6 <= r < k/6; single-precision arithmetic would
// give one more at the largest values below each boundary.
TEST(RollDie, BoundaryValues) {
    const struct {
        float r;
        int face;
    } cases[] = {
        {0.0f, 1},           {Below(1.0 / 6), 1}, {Below(2.0 / 6), 2}, {Below(4.0 / 6), 4},
        {Below(5.0 / 6), 5}, {Below(1.0), 6},     {0.5f, 4},
    };
    for (const auto& k : cases) {
        FixedRandom random({k.r});
        EXPECT_EQ(RollDie(random), k.face) << k.r;
        EXPECT_EQ(random.draws, 1);
    }
    // Those boundary rows only guard something because single precision
    // really does land one face higher there.
    for (double b : {1.0 / 6, 2.0 / 6, 4.0 / 6, 5.0 / 6})
        EXPECT_EQ(SinglePrecisionFace(Below(b)), static_cast<int>(std::lround(b * 6)) + 1) << b;
}

// The real generator's draws lie in [0, 1) even at its extreme raw outputs,
// which no seeded run reaches in practice: the largest must not round up to 1
// (a face of 7). NextDraw is that mapping applied to the generator's outputs.
TEST(RollDie, GeneratorStaysBelowOne) {
    using Raw = std::mt19937::result_type;
    const struct {
        Raw raw;
        int face;
    } cases[] = {{std::mt19937::min(), 1}, {std::mt19937::max(), 6}};
    for (const auto& k : cases) {
        const float r = ClockRandom::DrawFromRaw(k.raw);
        EXPECT_GE(r, 0.0f) << k.raw;
        EXPECT_LT(r, 1.0f) << k.raw;
        FixedRandom random({r});
        EXPECT_EQ(RollDie(random), k.face) << k.raw;
    }

    ClockRandom random(12345);
    std::mt19937 raw(12345);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random.NextDraw(), ClockRandom::DrawFromRaw(raw())) << i;
}

// Chi-square over many rolls with a fixed seed: a fair die passes, a die
// biased towards six fails the same bound.
TEST(RollDie, FacesComeUpEquallyOften) {
    auto chiSquare = [](auto roll) {
        const int rolls = 60000;
        std::vector<int> counts(7, 0);
        for (int i = 0; i < rolls; ++i)
            ++counts.at(roll());
        double chi = 0;
        for (int k = 1; k <= 6; ++k) {
            const double d = counts[k] - rolls / 6.0;
            chi += d * d / (rolls / 6.0);
        }
        return chi;
    };
    const double bound = 20.52; // 5 degrees of freedom, p = 0.001
    ClockRandom fair(2024);
    EXPECT_LT(chiSquare([&] { return RollDie(fair); }), bound);
    ClockRandom base(2024);
    int n = 0;
    EXPECT_GT(chiSquare([&] { return ++n % 50 == 0 ? 6 : RollDie(base); }), bound);
}

namespace {

struct Tick {
    bool shown;
    DieColour colour;
    int spinAfter;
};

// Runs `ticks` ticks, applying the clicks listed (by tick number, before it).
std::vector<Tick> RunTicks(int ticks, std::vector<int> clicksBefore) {
    FixedRandom random({0.5f});
    int32_t spin = -1;
    std::vector<Tick> out;
    for (int t = 0; t < ticks; ++t) {
        for (int c : clicksBefore)
            if (c == t) spin = kDieSpinStart;
        const auto face = TickDie(spin, random);
        out.push_back({face.has_value(), face ? face->colour : DieColour{}, spin});
    }
    return out;
}

int Faces(const std::vector<Tick>& ticks) {
    int n = 0;
    for (const auto& t : ticks)
        n += t.shown;
    return n;
}

} // namespace

TEST(DieTimer, TickSequences) {
    {
        SCOPED_TRACE("idle ticks change nothing");
        EXPECT_EQ(Faces(RunTicks(30, {})), 0);
    }
    {
        SCOPED_TRACE("one click: ten grey faces, then the final face on pale yellow");
        const auto ticks = RunTicks(20, {0});
        EXPECT_EQ(Faces(ticks), 11);
        for (int t = 0; t < 10; ++t) {
            EXPECT_EQ(ticks[t].colour, kDieRolling);
            EXPECT_EQ(ticks[t].spinAfter, 9 - t);
        }
        EXPECT_EQ(ticks[10].colour, kDieSettled);
        EXPECT_EQ(ticks[10].spinAfter, -1);
        EXPECT_FALSE(ticks[11].shown);
    }
    {
        SCOPED_TRACE("a click after four grey faces: fifteen faces in all");
        const auto ticks = RunTicks(30, {0, 4});
        EXPECT_EQ(Faces(ticks), 15);
        EXPECT_EQ(ticks[14].colour, kDieSettled);
    }
    {
        SCOPED_TRACE("two clicks between the same two ticks act as one");
        EXPECT_EQ(Faces(RunTicks(30, {3, 3})), 11);
    }
}

// Each face is a fresh draw: eleven draws per roll, the last one settles.
TEST(DieTimer, EveryFaceIsAFreshDraw) {
    FixedRandom random({0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.99f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
    int32_t spin = kDieSpinStart;
    QString captions;
    while (auto face = TickDie(spin, random))
        captions += face->caption;
    EXPECT_EQ(captions, QString("12345612345"));
    EXPECT_EQ(random.draws, 11);
}
