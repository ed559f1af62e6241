// The save prompts and the saved-game step: which files load, where the
// counters go, how the stacking order is replayed, what the user is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <optional>

#include "carrying.h"
#include "fakes.h"
#include "savedgame.h"
#include "savefile.h"
#include "savefolder.h"

using namespace testsupport;
namespace fs = std::filesystem;

void PrintTo(LoadOutcome o, std::ostream* os) {
    *os << (o == LoadOutcome::Skipped ? "Skipped" : o == LoadOutcome::Loaded ? "Loaded" : "Failed");
}

namespace {

using Box = FakeMessageBoxes::Box;

// The start position's line with the fields of some counters replaced by
// the given texts (Left, Top).
std::string PositionsWith(const std::map<int, std::pair<std::string, std::string>>& fields,
                          int counters = kUnitCount) {
    std::string line;
    for (int n = 1; n <= counters; ++n) {
        auto it = fields.find(n);
        line += it != fields.end() ? it->second.first : PositionField(kStartPlaces[n][0]);
        line += '/';
        line += it != fields.end() ? it->second.second : PositionField(kStartPlaces[n][1]);
        line += '/';
    }
    return line;
}

const std::string kStartPositions = PositionsWith({});

struct Place {
    int n;
    float left, top;
};

class LoadFolder : public ::testing::Test {
  protected:
    // Runs the step with the file in place and the answer given.
    LoadOutcome Load(const std::string& file, BoxAnswer answer = BoxAnswer::Yes) {
        WriteBytes(kSaveFileName, file);
        msg = FakeMessageBoxes({answer});
        return SavedGameStep(common, msg, board);
    }
    void ExpectPlaces(const std::vector<Place>& moved, const std::string& name) {
        for (int n = 1; n <= kUnitCount; ++n) {
            float left = kStartPlaces[n][0], top = kStartPlaces[n][1];
            for (const auto& p : moved)
                if (p.n == n) left = p.left, top = p.top;
            EXPECT_EQ(board.left[n], left) << name << ", counter " << n;
            EXPECT_EQ(board.top[n], top) << name << ", counter " << n;
        }
    }

    InTempFolder folder_;
    BasCommon common = Started();
    FakeBoard board;
    FakeMessageBoxes msg;
};

const std::vector<Box> kAskedAndLoaded{kLoadQuestion};
const std::vector<Box> kAskedAndFailed{kLoadQuestion, kLoadFailed};

} // namespace

// ------------------------------------------------------------ the step

// Without a saved game nothing is asked; a No leaves everything as it was;
// a bad file is reported after the question, before anything moves.
TEST(SavedGameStep, AsksOnlyForASavedGameAndLoadsOnlyOnYes) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        BoxAnswer answer;
        LoadOutcome outcome;
        std::vector<Box> boxes;
    } cases[] = {
        {"no file", std::nullopt, BoxAnswer::Yes, LoadOutcome::Skipped, {}},
        {"NO-DATA", "NO-DATA\r\n", BoxAnswer::Yes, LoadOutcome::Skipped, {}},
        {"empty file", "", BoxAnswer::Yes, LoadOutcome::Skipped, {}},
        {"No", StartPositionFile(), BoxAnswer::No, LoadOutcome::Skipped, {kLoadQuestion}},
        {"any answer but Yes",
         StartPositionFile(),
         BoxAnswer::Cancel,
         LoadOutcome::Skipped,
         {kLoadQuestion}},
        {"Yes", StartPositionFile(), BoxAnswer::Yes, LoadOutcome::Loaded, kAskedAndLoaded},
        {"Yes to a file that fails its tests", "ZLV010 00000017\r\n", BoxAnswer::Yes,
         LoadOutcome::Failed, kAskedAndFailed},
    };
    for (const auto& c : cases) {
        InTempFolder folder;
        if (c.file) WriteBytes(kSaveFileName, *c.file);
        BasCommon common = Started();
        FakeBoard board;
        FakeMessageBoxes msg({c.answer});
        EXPECT_EQ(SavedGameStep(common, msg, board), c.outcome) << c.name;
        EXPECT_EQ(msg.boxes, c.boxes) << c.name;
        if (c.outcome != LoadOutcome::Loaded) {
            EXPECT_TRUE(board.front.empty()) << c.name;
            EXPECT_EQ(common.StackTop, 19) << c.name;
        }
        EXPECT_EQ(ReadBytes(kSaveFileName), c.file.value_or("<missing>"))
            << c.name << ": loading never changes the file";
    }
}

TEST_F(LoadFolder, PositionsLineDecidesEveryCountersPlace) {
    const std::string first18 = PositionsWith({}, 18);
    struct Case {
        const char* name;
        std::string line;
        bool loads;
        std::vector<Place> moved; // the others stand at their start places
    } cases[] = {
        {"as written", kStartPositions, true, {}},
        {"empty Left field: 0, 0 and the Top field is not read",
         PositionsWith({{5, {"", "abcde"}}}),
         true,
         {{5, 0, 0}}},
        {"halves to even, signs",
         PositionsWith({{3, {"12.5 ", "13.5 "}}, {4, {"-0.5 ", "-120 "}}}),
         true,
         {{3, 12, 14}, {4, 0, -120}}},
        {"blanks around numbers", PositionsWith({{6, {" 42  ", "  7"}}}), true, {{6, 42, 7}}},
        {"fields cut to five characters",
         PositionsWith({{7, {"1234.", "12345"}}, {8, {"-1234", "0.001"}}}),
         true,
         {{7, 1234, 12345}, {8, -1234, 0}}},
        {"the ends of the 32-bit range",
         PositionsWith({{9, {"-2147483648", "2147483647"}}}),
         true,
         {{9, -2147483648.0f, 2147483647.0f}}},
        {"18 counters and a final slash", first18, true, {{19, 0, 0}}},
        {"38 fields without the final slash", kStartPositions.substr(0, 227), true, {}},
        {"more than 39 fields", kStartPositions + "junk/12a//", true, {}},
        {"Left of blanks", PositionsWith({{5, {"     ", "9000 "}}}), false, {}},
        {"empty Top after a Left", PositionsWith({{5, {"9000 ", ""}}}), false, {}},
        {"Top of blanks", PositionsWith({{5, {"9000 ", "     "}}}), false, {}},
        {"no number", PositionsWith({{2, {"12a", "0"}}}), false, {}},
        {"out of range", PositionsWith({{9, {"2147483648", "0"}}}), false, {}},
        {"18 counters without the final slash", first18.substr(0, 215), false, {}},
        {"Left of the last counter without its Top", first18 + "13920", false, {}},
        {"empty line", "", false, {}},
    };
    for (const auto& c : cases) {
        board = FakeBoard();
        common = Started();
        const LoadOutcome got = Load(FileWith(c.line, ""));
        EXPECT_EQ(got, c.loads ? LoadOutcome::Loaded : LoadOutcome::Failed) << c.name;
        EXPECT_EQ(msg.boxes, c.loads ? kAskedAndLoaded : kAskedAndFailed) << c.name;
        // A failed positions line moves nothing.
        ExpectPlaces(c.moved, c.name);
    }
}

TEST_F(LoadFolder, StackingLineIsReplayedFromItsLastEntry) {
    struct Case {
        const char* name;
        std::string line;
        bool loads;
        int32_t top;
        std::vector<int> fronted;                    // in the order brought to the front
        std::vector<std::pair<int, int32_t>> stamps; // counter, stamp
    } cases[] = {
        {"05 only", "05", true, 20, {5}, {{5, 20}, {4, 4}, {6, 6}, {19, 19}}},
        {"00 and 20 skipped", "00/05/20", true, 20, {5}, {{5, 20}}},
        {"negative skipped, blanks dropped", "-3/ 5 ", true, 20, {5}, {{5, 20}}},
        {"a counter twice", "07/02/07", true, 22, {7, 2, 7}, {{7, 22}, {2, 21}}},
        {"as written before any raise",
         kStartStacking,
         true,
         38,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         {{1, 20}, {2, 21}, {18, 37}, {19, 38}}},
        {"19 last: keeps its top stamp",
         "01/02/03/04/05/06/07/08/09/10/11/12/13/14/15/16/17/18/19",
         true,
         37,
         {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         {{19, 19}, {18, 20}, {1, 37}}},
        {"empty line", "", true, 19, {}, {{1, 1}, {19, 19}}},
        {"empty entry in the middle", "05//07", false, 0, {}, {}},
        {"slash at the start", "/05", false, 0, {}, {}},
        {"slash at the end", "05/", false, 0, {}, {}},
        {"an entry of blanks", "05/  ", false, 0, {}, {}},
        {"no number", "05/x", false, 0, {}, {}},
        {"out of range", "99999999999/05", false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        board = FakeBoard();
        common = Started();
        const LoadOutcome got = Load(FileWith(kStartPositions, c.line));
        EXPECT_EQ(got, c.loads ? LoadOutcome::Loaded : LoadOutcome::Failed) << c.name;
        EXPECT_EQ(msg.boxes, c.loads ? kAskedAndLoaded : kAskedAndFailed) << c.name;
        if (!c.loads) continue;
        EXPECT_EQ(common.StackTop, c.top) << c.name;
        EXPECT_EQ(board.front, c.fronted) << c.name;
        for (const auto& [n, stamp] : c.stamps)
            EXPECT_EQ(common.StackStamp[n], stamp) << c.name << ", counter " << n;
        EXPECT_EQ(common.HeldUnit, 0) << c.name;
    }
}

// Each of the three items may take the reader's whole bound (its line end
// included) and still load. One byte more is a file the reader refuses, not a
// missing one nor a partial load: the question, the invalid-file message,
// nothing moved. What follows the third item is never looked at.
TEST_F(LoadFolder, ItemsUpToTheBoundLoadAndLongerOnesAreRefused) {
    const std::size_t width = kMaxItemBytes - 2; // the widest line before its CR LF
    // Fields past the 38th are ignored; these fill the line to `extra` more
    // characters.
    auto padded = [](std::size_t extra) {
        std::string pad;
        while (pad.size() + 2 <= extra)
            pad += "x/";
        pad.resize(extra, 'x');
        return kStartPositions + pad;
    };
    // 03 raised again and again after the whole order is replayed: it alone
    // moves, once, to the front. A leading zero more makes the line one byte
    // longer and means the same.
    const std::string repeats = [&] {
        std::string line;
        while (line.size() + 3 + kStartStacking.size() <= width)
            line += "03/";
        return line;
    }();
    const std::string stacking = repeats + kStartStacking;
    const std::string longer = "0" + stacking;
    ASSERT_EQ(stacking.size(), width);

    std::vector<int> startRanking;
    for (int n = kUnitCount; n >= 1; --n)
        startRanking.push_back(n);
    std::vector<int> threeFirst{3};
    for (int n : startRanking)
        if (n != 3) threeFirst.push_back(n);

    struct Case {
        const char* name;
        std::string file;
        LoadOutcome outcome;
        std::vector<int> ranking; // when loaded
    } cases[] = {
        {"header at the bound", FileWith(kStartPositions, kStartStacking, "", width),
         LoadOutcome::Loaded, startRanking},
        {"header one byte past",
         FileWith(kStartPositions, kStartStacking, "", width + 1),
         LoadOutcome::Failed,
         {}},
        {"positions at the bound", FileWith(padded(width - 228), kStartStacking),
         LoadOutcome::Loaded, startRanking},
        {"positions one byte past",
         FileWith(padded(width - 227), kStartStacking),
         LoadOutcome::Failed,
         {}},
        {"stacking at the bound", FileWith(kStartPositions, stacking), LoadOutcome::Loaded,
         threeFirst},
        {"stacking one byte past", FileWith(kStartPositions, longer), LoadOutcome::Failed, {}},
        {"stacking past the read limit",
         FileWith(kStartPositions, longer + longer + longer),
         LoadOutcome::Failed,
         {}},
        {"a first item past the bound without a magic",
         std::string(kMaxItemBytes + 1, 'Z'),
         LoadOutcome::Failed,
         {}},
        {"no line end before the read limit", std::string(20000, 'Z'), LoadOutcome::Failed, {}},
        {"more than the read limit after the third item",
         FileWith(kStartPositions, kStartStacking, std::string(20000, '/')), LoadOutcome::Loaded,
         startRanking},
        {"NO-DATA, then more than the read limit",
         "NO-DATA\r\n" + std::string(20000, 'x'),
         LoadOutcome::Skipped,
         {}},
    };
    for (const auto& c : cases) {
        board = FakeBoard();
        common = Started();
        EXPECT_EQ(Load(c.file), c.outcome) << c.name;
        EXPECT_EQ(msg.boxes, c.outcome == LoadOutcome::Loaded   ? kAskedAndLoaded
                             : c.outcome == LoadOutcome::Failed ? kAskedAndFailed
                                                                : std::vector<Box>{})
            << c.name;
        ExpectPlaces({}, c.name);
        if (c.outcome == LoadOutcome::Loaded) {
            EXPECT_EQ(Ranking(common), c.ranking) << c.name;
            EXPECT_EQ(board.FrontToBack(), c.ranking) << c.name;
        } else {
            EXPECT_TRUE(board.front.empty()) << c.name;
            EXPECT_EQ(common.StackTop, 19) << c.name;
        }
        EXPECT_EQ(ReadBytes(kSaveFileName), c.file) << c.name << ": loading never changes the file";
    }
}

// A failure while the file is applied, not only while it is read, ends in
// the same message.
TEST_F(LoadFolder, FailuresWhileApplyingAreReportedToo) {
    board.refuses = [](float v) { return v > 50000; };
    EXPECT_EQ(Load(FileWith(PositionsWith({{4, {"60000", "0"}}}), "")), LoadOutcome::Failed);
    EXPECT_EQ(msg.boxes, kAskedAndFailed);

    board = FakeBoard();
    common.StackTop = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(Load(FileWith(kStartPositions, "05")), LoadOutcome::Failed);
    EXPECT_EQ(msg.boxes, kAskedAndFailed);
}

// What a save writes, a load puts back: every place as its field holds it,
// the whole stacking order, nothing held.
TEST_F(LoadFolder, SaveThenLoadRestoresPlacesAndOrder) {
    const float places[] = {0, -120, 12.5f, 13.5f, 99999, -9999, 123456, -0.5f, 615, 7.75f};
    BasCommon saved = Started();
    FakeBoard before;
    for (int n = 1; n <= kUnitCount; ++n) {
        before.left[n] = places[n % 10];
        before.top[n] = places[(n * 3) % 10];
    }
    for (int n : {7, 12, 7, 1, 19, 3}) {
        saved.HeldUnit = n;
        saved.RaiseStackOrder();
    }
    saved.HeldUnit = 0;
    FakeMessageBoxes writer;
    ASSERT_TRUE(SaveGame(saved, writer, before));

    msg = FakeMessageBoxes({BoxAnswer::Yes});
    ASSERT_EQ(SavedGameStep(common, msg, board), LoadOutcome::Loaded);
    for (int n = 1; n <= kUnitCount; ++n) {
        EXPECT_EQ(board.left[n], ReadWholeNumber(PositionField(before.left[n]))) << n;
        EXPECT_EQ(board.top[n], ReadWholeNumber(PositionField(before.top[n]))) << n;
    }
    EXPECT_EQ(Ranking(common), Ranking(saved));
    EXPECT_EQ(board.FrontToBack(), Ranking(saved));
    EXPECT_EQ(common.StackTop, 38);
    EXPECT_EQ(common.HeldUnit, 0);
}

// ------------------------------------------------------------ the prompts

class PromptFolder : public ::testing::Test {
  protected:
    PromptFolder() { WriteBytes(kSaveFileName, "previous"); }
    bool Saved() const { return ReadBytes(kSaveFileName) == StartPositionFile(); }
    bool Untouched() const { return ReadBytes(kSaveFileName) == "previous"; }

    InTempFolder folder_;
    BasCommon common = Started();
    FakeBoard board;
};

TEST_F(PromptFolder, SaveButtonSavesOnYesOnly) {
    for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Cancel, BoxAnswer::Ok}) {
        FakeMessageBoxes msg({answer});
        SaveButtonClick(common, msg, board);
        EXPECT_EQ(msg.boxes, std::vector<Box>{kSaveQuestion}) << int(answer);
        EXPECT_TRUE(Untouched()) << int(answer);
    }
    FakeMessageBoxes msg({BoxAnswer::Yes});
    SaveButtonClick(common, msg, board);
    EXPECT_EQ(msg.boxes, std::vector<Box>{kSaveQuestion});
    EXPECT_TRUE(Saved());
}

TEST_F(PromptFolder, ClosingPromptSavesOnYesAndCancelKeepsTheWindow) {
    struct Case {
        BoxAnswer answer;
        bool cancel;
        bool saves;
    } cases[] = {{BoxAnswer::Yes, false, true},
                 {BoxAnswer::No, false, false},
                 {BoxAnswer::Cancel, true, false},
                 {BoxAnswer::Ok, false, false}};
    for (const auto& c : cases) {
        WriteBytes(kSaveFileName, "previous");
        FakeMessageBoxes msg({c.answer});
        EXPECT_EQ(ClosingPrompt(common, msg, board), c.cancel) << int(c.answer);
        EXPECT_EQ(msg.boxes, std::vector<Box>{kClosingQuestion}) << int(c.answer);
        EXPECT_EQ(Saved(), c.saves) << int(c.answer);
        EXPECT_EQ(Untouched(), !c.saves) << int(c.answer);
    }
}

// Yes to the closing prompt when the file cannot be written: the message,
// then the window stays open so the game is not lost. The save button just
// goes on after the message.
TEST_F(PromptFolder, AFailedSaveKeepsTheWindowOpen) {
    fs::remove(kSaveFileName);
    fs::create_directory(kSaveFileName);
    FakeMessageBoxes closing({BoxAnswer::Yes});
    EXPECT_TRUE(ClosingPrompt(common, closing, board));
    EXPECT_EQ(closing.boxes, (std::vector<Box>{kClosingQuestion, kWriteFailed}));

    FakeMessageBoxes button({BoxAnswer::Yes});
    SaveButtonClick(common, button, board);
    EXPECT_EQ(button.boxes, (std::vector<Box>{kSaveQuestion, kWriteFailed}));
    EXPECT_TRUE(fs::is_directory(kSaveFileName));
}

// A carried counter is saved where it stands, first in the order since the
// pick-up raised it, and stays carried.
TEST_F(PromptFolder, SavingWhileCarryingKeepsTheCounterHeld) {
    PressOnUnit(common, board, 7, 100, 200);
    board.left[7] = 4321;
    board.top[7] = 1234;
    FakeMessageBoxes msg({BoxAnswer::Yes});
    SaveButtonClick(common, msg, board);
    const std::string bytes = ReadBytes(kSaveFileName);
    ASSERT_EQ(bytes.size(), 305u);
    EXPECT_EQ(bytes.substr(17 + 72, 12), "4321 /1234 /");
    EXPECT_EQ(bytes.substr(247, 6), "07/19/");
    EXPECT_EQ(common.HeldUnit, 7);
    EXPECT_EQ(common.HeldX, 100);
    EXPECT_EQ(common.HeldY, 200);
}

// ------------------------------------------------------------ the pieces

TEST(SplitAtSlash, KeepsEmptyPieces) {
    struct Case {
        const char* line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"/", {"", ""}},
        {"a/b/", {"a", "b", ""}},
        {"/a//b", {"", "a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAtSlash(c.line), c.pieces) << '"' << c.line << '"';
}

// A saved line lists the counters front to back; replaying it from its last
// entry to its first gives every listed counter a new stamp, unless it already
// holds the top one, and brings it to the front. The table and the window
// then rank the counters as the line does, and nothing is held.
TEST(ReplayStackingLine, RestoresTheSavedOrder) {
    std::vector<int> desc, asc;
    for (int n = kUnitCount; n >= 1; --n)
        desc.push_back(n);
    for (int n = 1; n <= kUnitCount; ++n)
        asc.push_back(n);
    const std::vector<int> mixed{7, 12, 1, 19, 3, 18, 2, 17, 4, 16, 5, 15, 6, 14, 8, 13, 9, 11, 10};
    struct Case {
        const char* name;
        std::vector<int> order;
        int32_t top;
    } cases[] = {
        {"as it starts", desc, 38},
        {"reversed: 19 raised first keeps its stamp", asc, 37},
        {"mixed", mixed, 38},
    };
    for (const Case& c : cases) {
        std::string line;
        for (int n : c.order) {
            if (!line.empty()) line += '/';
            line += (n < 10 ? "0" : "") + std::to_string(n);
        }
        BasCommon common = Started();
        FakeBoard board;
        ReplayStackingLine(common, board, line);
        EXPECT_EQ(Ranking(common), c.order) << c.name;
        EXPECT_EQ(board.FrontToBack(), c.order) << c.name;
        EXPECT_EQ(common.StackTop, c.top) << c.name;
        EXPECT_EQ(common.HeldUnit, 0) << c.name;
    }
}

// The positions pass fails with the error of its kind and only looks at
// fields 1 to 38.
TEST(TakePositionsApart, ReportsMissingFieldsAndBadNumbers) {
    struct Case {
        std::string line;
        RuntimeError::Kind kind;
    } cases[] = {
        {"", RuntimeError::Kind::IndexOutOfRange},
        {PositionsWith({}, 18).substr(0, 215), RuntimeError::Kind::IndexOutOfRange},
        {PositionsWith({{1, {"x", "0"}}}), RuntimeError::Kind::NotANumber},
        {PositionsWith({{19, {"0", "-2147483649"}}}), RuntimeError::Kind::Overflow},
    };
    for (const auto& c : cases) {
        try {
            TakePositionsApart(c.line);
            ADD_FAILURE() << c.line;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.line;
        }
    }
    const SavedPositions p = TakePositionsApart(PositionsWith({{1, {"", ""}}}) + "x/y/z");
    EXPECT_EQ(p.PosX[1], 0);
    EXPECT_EQ(p.PosY[1], 0);
    EXPECT_EQ(p.PosX[19], 13920);
    EXPECT_EQ(p.PosY[19], 1640);
}
