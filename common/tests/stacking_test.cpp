// The stacking table and the label trimming of start-up.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "basCommon.h"
#include "fakes.h"

namespace {

using testsupport::Raise;
using testsupport::Ranking;
using testsupport::Started;

} // namespace

// Every counter starts with its own number as stamp; entry 0 stays untouched.
TEST(StackOrder, InitGivesCounterNStampNAndTop19) {
    BasCommon c;
    c.StackStamp[0] = 77;
    c.InitStackOrder();
    for (int n = 1; n <= kUnitCount; ++n)
        EXPECT_EQ(c.StackStamp[n], n);
    EXPECT_EQ(c.StackTop, 19);
    EXPECT_EQ(c.StackStamp[0], 77);
}

// A raise with nothing held, or of the counter on top, hands out nothing.
TEST(StackOrder, RaiseWithoutNewStampChangesNothing) {
    for (int held : {0, 19}) {
        BasCommon c = Started();
        const auto before = c.StackStamp;
        c.HeldUnit = held;
        c.RaiseStackOrder();
        EXPECT_EQ(c.StackStamp, before) << "held " << held;
        EXPECT_EQ(c.StackTop, 19) << "held " << held;
    }
}

// Raising 7, 7 again, then 19: one stamp each for 7 and 19, and a gap at 7.
TEST(StackOrder, RaisesRankMostRecentFirstAndLeaveGaps) {
    BasCommon c = Started();
    Raise(c, 7);
    EXPECT_EQ(c.StackStamp[7], 20);
    EXPECT_EQ(c.StackTop, 20);
    Raise(c, 7);
    EXPECT_EQ(c.StackTop, 20);
    Raise(c, 19);
    EXPECT_EQ(c.StackStamp[19], 21);
    EXPECT_EQ(c.StackTop, 21);
    for (int n = 1; n <= kUnitCount; ++n)
        EXPECT_NE(c.StackStamp[n], 7);
    const std::vector<int> expected{19, 7, 18, 17, 16, 15, 14, 13, 12, 11,
                                    10, 9, 8,  6,  5,  4,  3,  2,  1};
    EXPECT_EQ(Ranking(c), expected);
}

// Both guards leave the table as it was.
TEST(StackOrder, GuardsThrowAndChangeNothing) {
    for (int held : {-1, 20, 1000}) {
        BasCommon c = Started();
        const auto before = c.StackStamp;
        c.HeldUnit = held;
        try {
            c.RaiseStackOrder();
            FAIL() << "no error for held " << held;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.kind(), RuntimeError::Kind::IndexOutOfRange);
        }
        EXPECT_EQ(c.StackStamp, before);
        EXPECT_EQ(c.StackTop, 19);
    }
    BasCommon c = Started();
    c.StackTop = INT32_MAX;
    const auto before = c.StackStamp;
    c.HeldUnit = 3;
    try {
        c.RaiseStackOrder();
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), RuntimeError::Kind::Overflow);
    }
    EXPECT_EQ(c.StackStamp, before);
    EXPECT_EQ(c.StackTop, INT32_MAX);
}

TEST(CutLineEnd, DropsTheLastTwoCharactersWhateverTheyAre) {
    const struct {
        QString in, out;
    } cases[] = {
        {"Inf\r\n4-3\r\n", "Inf\r\n4-3"},
        {"Turn\r\n", "Turn"},
        {"ab", ""},
        {"xyz", "x"},
        {"ゴシック", "ゴシ"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CutLineEnd(k.in), k.out) << k.in.toStdString();
}
