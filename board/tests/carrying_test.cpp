// Picking up, carrying and dropping counters, against a board that records
// what the logic does to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carrying.h"
#include "fakes.h"

namespace {

using testsupport::FakeBoard;

struct Fixture {
    BasCommon c;
    FakeBoard board;
    Fixture() { c.InitStackOrder(); }
};

} // namespace

// Grab offsets round to whole twips, an exact half to the even neighbour.
TEST(Carrying, GrabOffsetRoundsHalvesToEven) {
    const struct {
        float x, y;
        int hx, hy;
    } cases[] = {{12.5f, 13.5f, 12, 14},
                 {14.5f, 0.49f, 14, 0},
                 {599.6f, 15.0f, 600, 15},
                 {-0.5f, -1.5f, 0, -2}};
    for (const auto& k : cases) {
        Fixture f;
        PressOnUnit(f.c, f.board, 7, k.x, k.y);
        EXPECT_EQ(f.c.HeldX, k.hx) << k.x;
        EXPECT_EQ(f.c.HeldY, k.hy) << k.y;
    }
}

// Nothing held: a press picks up, brings to front and raises.
TEST(Carrying, PressPicksUpAndRaises) {
    Fixture f;
    PressOnUnit(f.c, f.board, 7, 100, 200);
    EXPECT_EQ(f.c.HeldUnit, 7);
    EXPECT_EQ(f.board.log, std::vector<std::string>{"front 7"});
    EXPECT_EQ(f.c.StackStamp[7], 20);
    EXPECT_EQ(f.c.StackTop, 20);

    // The counter already on top hands out no new stamp.
    Fixture g;
    PressOnUnit(g.c, g.board, 19, 1, 1);
    EXPECT_EQ(g.c.StackTop, 19);
    EXPECT_EQ(g.c.StackStamp[19], 19);
}

// Holding: a press on any counter, the held one included, only drops.
TEST(Carrying, PressWhileHoldingOnlyDrops) {
    for (int pressed : {7, 3}) {
        Fixture f;
        PressOnUnit(f.c, f.board, 7, 100, 200);
        f.board.log.clear();
        const auto stamps = f.c.StackStamp;
        PressOnUnit(f.c, f.board, pressed, 5, 5);
        EXPECT_EQ(f.c.HeldUnit, 0);
        EXPECT_EQ(f.c.HeldX, 0);
        EXPECT_EQ(f.c.HeldY, 0);
        EXPECT_TRUE(f.board.log.empty());
        EXPECT_EQ(f.c.StackStamp, stamps);
        // A second press on the same counter picks it up.
        PressOnUnit(f.c, f.board, pressed, 5, 5);
        EXPECT_EQ(f.c.HeldUnit, pressed);
    }
}

// The carry rule per reporting control, with a grab offset of (100, 200).
TEST(Carrying, CarryRuleTable) {
    const struct {
        const char* over;
        float baseLeft, baseTop, x, y;
        int allowance;
        AssignOrder order;
        float left, top;
        std::vector<std::string> log;
    } cases[] = {
        {"background", 0, 0, 600, 450, 0, AssignOrder::TopFirst, 500, 250, {"top 7", "left 7"}},
        {"Picture2",
         9000,
         5400,
         60,
         90,
         0,
         AssignOrder::LeftFirst,
         8960,
         5290,
         {"left 7", "top 7"}},
        {"memo", 12480, 5400, 60, 90, 30, AssignOrder::LeftFirst, 12470, 5320, {"left 7", "top 7"}},
        {"held counter at its grab point",
         4000,
         3000,
         100,
         200,
         0,
         AssignOrder::LeftFirst,
         4000,
         3000,
         {"left 7", "top 7"}},
        {"held counter",
         4000,
         3000,
         145,
         170,
         0,
         AssignOrder::LeftFirst,
         4045,
         2970,
         {"left 7", "top 7"}},
        {"beyond the client area",
         0,
         0,
         -5000,
         99000,
         0,
         AssignOrder::TopFirst,
         -5100,
         98800,
         {"top 7", "left 7"}},
    };
    for (const auto& k : cases) {
        Fixture f;
        PressOnUnit(f.c, f.board, 7, 100, 200);
        f.board.log.clear();
        CarryHeldUnit(f.c, f.board, k.baseLeft, k.baseTop, k.x, k.y, k.allowance, k.order);
        EXPECT_EQ(f.board.left[7], k.left) << k.over;
        EXPECT_EQ(f.board.top[7], k.top) << k.over;
        EXPECT_EQ(f.board.log, k.log) << k.over;
    }
}

// The sum is taken in double precision and rounded once. Each case lands
// elsewhere when added in single precision step by step: near 2^24 single
// precision steps by 2, and at 8192 by 2^-10, so a fraction of the pointer
// below that is lost before the grab offset cancels the base.
TEST(Carrying, CarryCoordinateRoundsOnce) {
    const struct {
        float base, pointer;
        int32_t grab, allowance;
        float once;
    } cases[] = {
        {16777216.0f, 1.0f, 0, 1, 16777218.0f},
        {8192.0f, 0x1p-13f, 8222, 30, 0x1p-13f},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(CarryCoordinate(k.base, k.pointer, k.grab, k.allowance), k.once) << k.base;
        volatile float sum = k.base + k.pointer;
        sum = sum - static_cast<float>(k.grab);
        sum = sum + static_cast<float>(k.allowance);
        EXPECT_NE(sum, k.once) << k.base << ": single precision lands there too";
    }
}

// Moves before any pick-up change nothing.
TEST(Carrying, MovesWithNothingHeldChangeNothing) {
    Fixture f;
    CarryHeldUnit(f.c, f.board, 100, 100, 5, 5, 30, AssignOrder::LeftFirst);
    CarryHeldUnit(f.c, f.board, 0, 0, 5, 5, 0, AssignOrder::TopFirst);
    EXPECT_TRUE(f.board.log.empty());
}

// The three double-click cases: the first press arrives as a press.
TEST(Carrying, DoubleClickCases) {
    {
        SCOPED_TRACE("free counter");
        Fixture f;
        PressOnUnit(f.c, f.board, 5, 10, 10);
        CarryHeldUnit(f.c, f.board, 0, 0, 300, 400, 0, AssignOrder::TopFirst);
        DoubleClickOnUnit(f.c, f.board, 5);
        EXPECT_EQ(f.c.HeldUnit, 0);
        EXPECT_EQ(f.c.StackStamp[5], 20);
        EXPECT_EQ(f.c.StackTop, 20);
        EXPECT_EQ(f.board.left[5], 290);
        EXPECT_EQ(f.board.top[5], 390);
    }
    {
        SCOPED_TRACE("another counter while one is held");
        Fixture f;
        PressOnUnit(f.c, f.board, 5, 10, 10);
        f.board.log.clear();
        PressOnUnit(f.c, f.board, 8, 10, 10);
        DoubleClickOnUnit(f.c, f.board, 8);
        EXPECT_EQ(f.c.HeldUnit, 0);
        EXPECT_EQ(f.c.HeldX, 0);
        EXPECT_EQ(f.c.StackStamp[8], 21);
        EXPECT_EQ(f.board.log, std::vector<std::string>{"front 8"});
    }
    {
        SCOPED_TRACE("the held counter");
        Fixture f;
        PressOnUnit(f.c, f.board, 5, 10, 10);
        PressOnUnit(f.c, f.board, 5, 10, 10);
        const auto stamps = f.c.StackStamp;
        DoubleClickOnUnit(f.c, f.board, 5);
        EXPECT_EQ(f.c.StackStamp, stamps);
        EXPECT_EQ(f.c.StackTop, 20);
        EXPECT_EQ(f.c.HeldUnit, 0);
    }
}
