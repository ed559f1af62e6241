// The save file's format, the writer's replacing of the file, and the two
// readers with the item and number reading under them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fakes.h"
#include "savefile.h"
#include "savefolder.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Positive and negative infinity are given as positions to show that they clamp to the widest
// field values rather than producing text.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The positions item of the start file. The header "ZLV010 00000305" and its CR LF take bytes 0 to
// 16, so the item starts at 17. It is 228 bytes, which is 38 fields of five characters each
// followed by a slash, as "12   /" at offset 17 shows in the second-save test.
const std::string kStartPositions = StartPositionFile().substr(17, 228);

// Counts this process's open descriptors through /proc, so it works only on Linux. The iterator
// holds a descriptor of its own while it runs, but it does so on both calls, so comparing two
// counts cancels it out.
int OpenFdCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace

// ------------------------------------------------------------------ format

// The field keeps a position as whole twips in five characters; what does
// not fit becomes the nearest value that does, never a cut-off text.
TEST(PositionField, HoldsTheNearestWholeValueThatFits) {
    // Each case pairs a position with the exact five-character text expected for it.
    struct Case {
        float p;
        const char* field;
    } cases[] = {
        {0, "0    "},
        {9000, "9000 "},
        {10440, "10440"},
        {-200, "-200 "},
        {-9999, "-9999"},
        {99999, "99999"},
        {12.5f, "12   "},
        {13.5f, "14   "},
        {-0.5f, "0    "},
        {-0.4f, "0    "},
        {1234.75f, "1235 "},
        {-12.5f, "-12  "},
        // Out of reach of five characters: clamped, not cut to "-1234"
        // or "12345" as the first five characters would give.
        {-12345, "-9999"},
        {123456, "99999"},
        {99999.5f, "99999"},
        {-9999.6f, "-9999"},
        {1e7f, "99999"},
        {-3e38f, "-9999"},
        {kInf, "99999"},
        {-kInf, "-9999"},
        {std::nanf(""), "0    "},
    };
    // The second check reads both texts back. Trailing blanks are accepted by ReadWholeNumber, so
    // "12   " and "12" compare equal, and a field that only looked right could not hide a
    // different value.
    for (const auto& c : cases) {
        EXPECT_EQ(PositionField(c.p), c.field) << "p = " << c.p;
        // Every field reads back as the value it shows.
        EXPECT_EQ(ReadWholeNumber(PositionField(c.p)), ReadWholeNumber(c.field)) << c.p;
    }
}

// After raises, the line starts with the raised counters, most recent first, and the rest follow
// in descending order. For "7 then 3" that gives 03, then 07, then 19 down to 01 without those
// two. Raising 7 twice still lists it once.
TEST(StackingLine, ListsEveryCounterOnceFromTheLastRaised) {
    struct Case {
        const char* name;
        std::vector<int> raises;
        const char* line;
    } cases[] = {
        {"before any raise", {}, "19/18/17/16/15/14/13/12/11/10/09/08/07/06/05/04/03/02/01"},
        {"7 then 3", {7, 3}, "03/07/19/18/17/16/15/14/13/12/11/10/09/08/06/05/04/02/01"},
        {"7 twice, then 19",
         {7, 7, 19},
         "19/07/18/17/16/15/14/13/12/11/10/09/08/06/05/04/03/02/01"},
        {"1 to 19 in turn",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         "19/18/17/16/15/14/13/12/11/10/09/08/07/06/05/04/03/02/01"},
        {"1 last", {5, 1}, "01/05/19/18/17/16/15/14/13/12/11/10/09/08/07/06/04/03/02"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so raises from one case do not carry into the next.
        BasCommon common = Started();
        for (int n : c.raises) {
            common.HeldUnit = n;
            common.RaiseStackOrder();
        }
        EXPECT_EQ(BuildStackingLine(common), c.line) << c.name;
    }
}

// A table that has run for a very long time still gives its line at once.
TEST(StackingLine, DoesNotWalkEveryStampOfALongRun) {
    BasCommon common = Started();
    // The stamps are placed at the top of the 32-bit range. An approach that visits every value up
    // to StackTop would take billions of steps here, while ordering the stamps themselves takes
    // only a few.
    common.StackTop = std::numeric_limits<int32_t>::max();
    common.StackStamp[4] = common.StackTop;
    common.StackStamp[9] = common.StackTop - 1000000;
    const std::string line = BuildStackingLine(common);
    // Counter 4 holds the highest stamp and 9 the next, so they lead.
    EXPECT_EQ(line.substr(0, 6), "04/09/");
    // The line is 56 bytes: 19 two-digit counters make 38 characters, plus 18 slashes between
    // them.
    EXPECT_EQ(line.size(), 56u);
}

// The tests below create, remove and list files by relative name and expect Listing() to show only
// what they made, so they depend on folder_ for the whole test.
class SaveFolder : public ::testing::Test {
  protected:
    InTempFolder folder_;
};

// The start position, saved before any raise, gives exactly this file.
TEST_F(SaveFolder, StartPositionSavesTheExactFile) {
    BasCommon common = Started();
    FakeBoard board;
    FakeMessageBoxes msg;
    ASSERT_TRUE(SaveGame(common, msg, board));
    const std::string bytes = ReadBytes(kSaveFileName);
    EXPECT_EQ(bytes, StartPositionFile());
    EXPECT_EQ(bytes.size(), 305u);
    // A successful save shows no message box.
    EXPECT_TRUE(msg.boxes.empty());
    // Only the save file is listed, so no temporary file outlives the save.
    EXPECT_EQ(Listing(), std::vector<std::string>{kSaveFileName});
}

// Whatever the positions, every field has its width: the file stays 305
// bytes and passes the reader's tests.
TEST_F(SaveFolder, ExtremePositionsKeepTheFileAt305Bytes) {
    // Each unit gets values[n % 8] for left and values[(n + 3) % 8] for top. The two coordinates
    // therefore mix the values differently, covering huge, fractional, infinite and NaN inputs
    // together.
    const float values[] = {-1e9f, -12345.5f, -0.5f, 0.25f, 99999.5f, 123456, kInf, std::nanf("")};
    BasCommon common = Started();
    FakeBoard board;
    for (int n = 1; n <= kUnitCount; ++n) {
        board.left[n] = values[n % 8];
        board.top[n] = values[(n + 3) % 8];
    }
    FakeMessageBoxes msg;
    ASSERT_TRUE(SaveGame(common, msg, board));
    const std::string bytes = ReadBytes(kSaveFileName);
    EXPECT_EQ(bytes.size(), 305u);
    std::string positions, stacking;
    // Nothing was raised, so the stacking read back must still be the start line. Clamping must
    // have kept every position field at five characters for the read to succeed with 228 bytes of
    // positions.
    EXPECT_TRUE(ReadSaveFile(common, positions, stacking));
    EXPECT_EQ(positions.size(), 228u);
    EXPECT_EQ(stacking, kStartStacking);
}

// Each save replaces the whole file: the second of two saves is what stays,
// with the mode the old file had, and no temporary file is left behind.
TEST_F(SaveFolder, SecondSaveReplacesTheFirstKeepingItsMode) {
    BasCommon common = Started();
    FakeBoard board;
    FakeMessageBoxes msg;
    ASSERT_TRUE(SaveGame(common, msg, board));
    // The mode is changed between the saves, so keeping 0640 proves the second save carried the
    // existing mode over rather than creating the file afresh.
    ASSERT_EQ(::chmod(kSaveFileName, 0640), 0);
    board.left[1] = 12;
    common.HeldUnit = 2;
    common.RaiseStackOrder();
    ASSERT_TRUE(SaveGame(common, msg, board));
    const std::string bytes = ReadBytes(kSaveFileName);
    // Offset 17 is the first position field. Left 12 becomes "12   " followed by its slash.
    EXPECT_EQ(bytes.substr(17, 6), "12   /");
    // Offset 247 is the start of the stacking line: 17 header bytes, 228 of positions and a CR LF.
    // Unit 2 was just raised, so it leads.
    EXPECT_EQ(bytes.substr(247, 6), "02/19/");
    struct stat st {};
    ASSERT_EQ(::stat(kSaveFileName, &st), 0);
    // Masking with 07777 drops the file-type bits and leaves only permissions and special bits to
    // compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(), std::vector<std::string>{kSaveFileName});
    EXPECT_TRUE(msg.boxes.empty());
}

// A save file that is a link to a file elsewhere: the save goes to that file
// and the link stays a link.
TEST_F(SaveFolder, SavingThroughALinkUpdatesItsTarget) {
    fs::create_directory("elsewhere");
    WriteBytes("elsewhere/game.dat", "old");
    fs::create_symlink("elsewhere/game.dat", kSaveFileName);
    BasCommon common = Started();
    FakeBoard board;
    FakeMessageBoxes msg;
    ASSERT_TRUE(SaveGame(common, msg, board));
    EXPECT_TRUE(fs::is_symlink(kSaveFileName));
    EXPECT_EQ(ReadBytes("elsewhere/game.dat"), StartPositionFile());
    // Only game.dat is in the target folder, so no temporary file was left beside the target
    // either.
    EXPECT_EQ(Listing("elsewhere"), std::vector<std::string>{"game.dat"});
}

// No file procedure keeps a file open, on any path.
TEST_F(SaveFolder, NoPathLeavesAFileOpen) {
    // Counted first, before any file procedure runs, so that every path below is covered by the
    // comparison at the end.
    const int before = OpenFdCount();
    BasCommon common = Started();
    FakeBoard board;
    FakeMessageBoxes msg;
    std::string p, s;
    HasSaveData(common);          // no file
    ReadSaveFile(common, p, s);   // no file
    SaveGame(common, msg, board); // written
    HasSaveData(common);          // read
    ReadSaveFile(common, p, s);   // read
    // The header states a length of 1 while the data is 13 bytes, so the length test fails.
    WriteBytes(kSaveFileName, "ZLV010 1\r\nx\r\n");
    ReadSaveFile(common, p, s); // wrong length
    fs::remove(kSaveFileName);
    // A folder in the save file's place makes the next save fail and the following check meet
    // something that is not a file.
    fs::create_directory(kSaveFileName);
    SaveGame(common, msg, board); // refused
    HasSaveData(common);          // a folder
    EXPECT_EQ(OpenFdCount(), before);
    // Exactly one message box is expected over the whole run: the one from the save refused by the
    // folder.
    EXPECT_EQ(msg.boxes.size(), 1u);
}

// ------------------------------------------------------------------ reading

TEST(ItemReader, ReadsItemsAsSequentialInputDoes) {
    // The listed items are read in turn, and the read after the last must return NothingLeft.
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> items; // then the next read fails
    } cases[] = {
        {"nothing", "", {}},
        {"lines", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"last line without end", "ab\r\ncd", {"ab", "cd"}},
        {"comma ends an item", "NO-DATA,more\r\n", {"NO-DATA", "more"}},
        {"leading blanks skipped, inner and trailing kept", "  a b  \r\n", {"a b  "}},
        {"blank line is an empty item", "\r\n\r\nx", {"", "", "x"}},
        {"CR alone and LF alone end lines", "a\rb\nc", {"a", "b", "c"}},
        {"quoted item keeps commas and line ends", "\"a,b\r\nc\"\r\nd", {"a,b\r\nc", "d"}},
        {"text after the closing quote is skipped", "\"ab\"cd,e", {"ab", "e"}},
        {"unclosed quote runs to the end", "\"abc", {"abc"}},
        {"blanks only, then the end", "   ", {""}},
        {"bytes that are no text",
         std::string("\0\x01\xff", 3) + "\n",
         {std::string("\0\x01\xff", 3)}},
    };
    for (const auto& c : cases) {
        // Constructed without the truncated flag, so reaching the end of the data ends the items
        // normally.
        ItemReader reader(c.data);
        std::string item;
        for (const auto& expected : c.items) {
            ASSERT_EQ(reader.Next(item), ItemReader::Result::Read) << c.name;
            EXPECT_EQ(item, expected) << c.name;
        }
        EXPECT_EQ(reader.Next(item), ItemReader::Result::NothingLeft)
            << c.name << ": one item too many";
    }
}

// The bound counts an item's leading blanks and its comma or line end. An item
// past it, or one that runs into the end of a file read only in part, is told
// apart from the end of the data, and the reader does not move past it.
TEST(ItemReader, TellsItemsBeyondTheBoundFromTheEnd) {
    using R = ItemReader::Result;
    // Adding CR LF makes this exactly kMaxItemBytes. The cases below add one byte to it in
    // different ways to test each side of the bound.
    const std::string fits(kMaxItemBytes - 2, 'x'); // with CR LF: the bound
    struct Case {
        const char* name;
        std::string data;
        // Marks data that is only the start of a longer file. There, running into the end means
        // the item may go on, so TooLong is returned instead of Read or NothingLeft.
        bool truncated;
        std::vector<R> results; // of successive reads
    } cases[] = {
        {"at the bound", fits + "\r\n", false, {R::Read, R::NothingLeft}},
        {"at the bound, then another",
         fits + "\r\n" + fits + "\r\n",
         false,
         {R::Read, R::Read, R::NothingLeft}},
        {"at the bound with LF alone", fits + "x\n", false, {R::Read, R::NothingLeft}},
        {"at the bound without a line end", fits + "xx", false, {R::Read, R::NothingLeft}},
        {"one byte past", fits + "x\r\n", false, {R::TooLong, R::TooLong}},
        {"past it by leading blanks", " " + fits + "\r\n", false, {R::TooLong}},
        {"blanks only, past it", std::string(kMaxItemBytes + 1, ' '), false, {R::TooLong}},
        {"quoted, past it", "\"" + std::string(kMaxItemBytes, 'x') + "\"", false, {R::TooLong}},
        {"quoted, past it by what follows the quote",
         "\"ab\"" + std::string(kMaxItemBytes, 'x') + "\r\n",
         false,
         {R::TooLong}},
        {"past it after one that fits", "ab\r\n" + fits + "x\r\n", false, {R::Read, R::TooLong}},
        {"into the end of a partly read file", "ab\r\nshort", true, {R::Read, R::TooLong}},
        {"nothing read of a partly read file", "", true, {R::TooLong}},
        {"partly read, ended within", "ab\r\ncd,", true, {R::Read, R::Read, R::TooLong}},
    };
    for (const auto& c : cases) {
        ItemReader reader(c.data, c.truncated);
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // A sentinel that a failed read must leave in place, showing that Next writes the item
            // only on Read.
            std::string item = "<before>";
            const R got = reader.Next(item);
            EXPECT_EQ(got, c.results[i]) << c.name << ", read " << i + 1;
            // A second TooLong in "one byte past" also shows the reader stays at the long item
            // instead of skipping over it.
            if (got != R::Read) {
                EXPECT_EQ(item, "<before>") << c.name << ", read " << i + 1;
            }
        }
    }
}

// Ties round to the even whole number: 12.5 gives 12 and 13.5 gives 14. Anything past the half
// rounds away from zero, so 2.5001 gives 3. Blanks are allowed around the number, any number of
// leading zeros is allowed, and a trailing dot with no digits after it is allowed too.
TEST(ReadWholeNumber, ReadsSignDigitsAndFractionRoundingHalfToEven) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"305", 305},
        {"00000305", 305},
        {"-120", -120},
        {"  42  ", 42},
        {"12.5", 12},
        {"13.5", 14},
        {"-12.5", -12},
        {"-13.5", -14},
        {"-0.5", 0},
        {"-0", 0},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5000", 2},
        {"2.5001", 3},
        {"2.4999", 2},
        {"1234.", 1234},
        {"7.", 7},
        {"0.001", 0},
        {"-0.00", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483646.5", 2147483646},
        {"-2147483648.5", -2147483647 - 1},
        {"0000000000000000000000000000042", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeNumber(c.text), c.value) << '"' << c.text << '"';
}

// Overflow is judged after rounding. 2147483647.5 is a tie, and 2147483647 is odd, so it rounds up
// to 2147483648 and fails. -2147483648.5 rounds to the even -2147483648 and passes, while
// -2147483648.51 rounds to -2147483649 and fails. A tab, a plus sign, an exponent or an embedded
// NUL makes the text not a number.
TEST(ReadWholeNumber, RefusesOtherTextsAndValuesOutOfRange) {
    struct Case {
        std::string text;
        RuntimeError::Kind kind;
    } cases[] = {
        {"", RuntimeError::Kind::NotANumber},
        {"     ", RuntimeError::Kind::NotANumber},
        {"-", RuntimeError::Kind::NotANumber},
        {".5", RuntimeError::Kind::NotANumber},
        {"+5", RuntimeError::Kind::NotANumber},
        {"1e3", RuntimeError::Kind::NotANumber},
        {"12a", RuntimeError::Kind::NotANumber},
        {"1 2", RuntimeError::Kind::NotANumber},
        {"--1", RuntimeError::Kind::NotANumber},
        {"1.2.3", RuntimeError::Kind::NotANumber},
        {"\t1", RuntimeError::Kind::NotANumber},
        {std::string("1\0", 2), RuntimeError::Kind::NotANumber},
        {"2147483648", RuntimeError::Kind::Overflow},
        {"-2147483649", RuntimeError::Kind::Overflow},
        {"2147483647.5", RuntimeError::Kind::Overflow},
        {"-2147483648.51", RuntimeError::Kind::Overflow},
        {"99999999999999999999999999", RuntimeError::Kind::Overflow},
    };
    for (const auto& c : cases) {
        // Every case must throw. A return means the text was accepted, and an exception of another
        // type escapes the catch and fails the test through gtest.
        try {
            ReadWholeNumber(c.text);
            ADD_FAILURE() << '"' << c.text << "\" read as a number";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.kind(), c.kind) << '"' << c.text << '"';
        }
    }
}

// HasSaveData is false only when there is no file, the file is empty, or the first item read by
// ItemReader's rules is exactly NO-DATA. Blanks before it are skipped, quotes are removed, and a
// comma ends it.
TEST_F(SaveFolder, HasSaveDataLooksAtTheFirstItemOnly) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: no file at all
        bool has;
    } cases[] = {
        {"no file", std::nullopt, false},
        {"empty file", "", false},
        {"NO-DATA line", "NO-DATA\r\n", false},
        {"NO-DATA then a comma", "NO-DATA,something\r\nmore\r\n", false},
        {"NO-DATA after blanks", "   NO-DATA\r\n", false},
        {"NO-DATA quoted", "\"NO-DATA\"\r\n", false},
        {"no-data in lower case", "no-data\r\n", true},
        {"NO-DATA with more on its line", "NO-DATA X\r\n", true},
        {"a saved game", StartPositionFile(), true},
        {"anything readable", "hello", true},
        {"a blank line", "\r\n", true},
        // An item longer than the reader takes is a saved game it cannot read,
        // never the absence of one, whatever it starts with.
        {"a first item at the bound", std::string(kMaxItemBytes - 2, 'x') + "\r\n", true},
        {"a first item one byte past the bound", std::string(kMaxItemBytes - 1, 'x') + "\r\n",
         true},
        {"a first item past the read limit", std::string(5 * kMaxItemBytes, 'x'), true},
        {"NO-DATA after more blanks than an item takes",
         std::string(kMaxItemBytes, ' ') + "NO-DATA\r\n", true},
        {"NO-DATA, then more than the read limit", "NO-DATA\r\n" + std::string(20000, 'x'), false},
    };
    for (const auto& c : cases) {
        // Removed first, so that the "no file" case has no file left over from the previous case.
        fs::remove(kSaveFileName);
        if (c.file) WriteBytes(kSaveFileName, *c.file);
        BasCommon common = Started();
        EXPECT_EQ(HasSaveData(common), c.has) << c.name;
    }
}

// A header is accepted when its first six bytes match the magic exactly, its seventh byte may be
// anything, and the rest is a whole number equal to the file's length in bytes.
TEST_F(SaveFolder, ReadSaveFileTestsMagicAndLength) {
    const std::string start = StartPositionFile();
    std::string noBlank = start;
    // Byte 6 is the blank between the magic and the number.
    noBlank[6] = 'X';
    std::string lower = start;
    lower.replace(0, 3, "zlv");
    std::string off = start;
    // Byte 14 is the last digit of 00000305, so the header now states 304 against 305 actual
    // bytes.
    off[14] = '4';
    // The first 247 bytes are the header, the positions and their CR LF, with no stacking item.
    // The header is then replaced so that it states 247.
    const std::string twoLines = FileWith(kStartPositions, "").substr(0, 247);
    std::string twoLinesHeader = "ZLV010 00000247" + twoLines.substr(15);
    const std::string unchanged = "<as passed>";

    struct Case {
        const char* name;
        std::string file;
        bool ok;
        // On success positions takes the second item and stacking the third. With only two items,
        // stacking stays as passed.
        std::string positions; // when ok
        // The "number without leading zeros" case totals 12 + 228 + 2 + 56 + 2 = 300, and "LF
        // alone" totals 10 + 3 + 3 = 16, so both headers state their true lengths.
        std::string stacking;
    } cases[] = {
        {"as written", start, true, kStartPositions, kStartStacking},
        {"any character in place of the blank", noBlank, true, kStartPositions, kStartStacking},
        {"number without leading zeros",
         "ZLV010 300\r\n" + kStartPositions + "\r\n" + kStartStacking + "\r\n", true,
         kStartPositions, kStartStacking},
        {"blanks around the number", "ZLV010    305  \r\n" + start.substr(17), true,
         kStartPositions, kStartStacking},
        {"two lines, real length", twoLinesHeader, true, kStartPositions, unchanged},
        {"lines ended by LF alone", "ZLV010 16\nab\ncd\n", true, "ab", "cd"},
        {"third item at the bound", FileWith("p", std::string(kMaxItemBytes - 2, '1')), true, "p",
         std::string(kMaxItemBytes - 2, '1')},
        {"more than the read limit after the third item",
         FileWith("p", "s", std::string(20000, 'x')), true, "p", "s"},
        {"third item one byte past the bound", FileWith("p", std::string(kMaxItemBytes - 1, '1')),
         false, "", ""},
        {"third item into the end of the read", FileWith("p", std::string(20000, '1')), false, "",
         ""},
        {"magic in lower case", lower, false, "", ""},
        {"one byte off", off, false, "", ""},
        {"one line", "ZLV010 00000017\r\n", false, "", ""},
        {"header of five characters", "ZLV01\r\nx\r\n", false, "", ""},
        {"magic without a number", "ZLV010\r\nxx\r\n", false, "", ""},
        {"magic and blank only", "ZLV010 \r\nxx\r\n", false, "", ""},
        {"number with letters", "ZLV010 0000030x\r\n" + start.substr(17), false, "", ""},
        {"number beyond 32 bits", "ZLV010 4294967601\r\n" + start.substr(17), false, "", ""},
        {"second item one byte past the bound", FileWith(std::string(kMaxItemBytes - 1, '1'), "01"),
         false, "", ""},
        {"empty file", "", false, "", ""},
    };
    for (const auto& c : cases) {
        WriteBytes(kSaveFileName, c.file);
        BasCommon common = Started();
        // Both outputs are preset, so a failed read can be checked to have left them untouched.
        std::string positions = unchanged, stacking = unchanged;
        const bool ok = ReadSaveFile(common, positions, stacking);
        EXPECT_EQ(ok, c.ok) << c.name;
        // If the read succeeds against expectation, only the EXPECT on ok reports it. The outputs
        // are compared only when both sides agree on success.
        if (ok && c.ok) {
            EXPECT_EQ(positions, c.positions) << c.name;
            EXPECT_EQ(stacking, c.stacking) << c.name;
        } else if (!ok) {
            EXPECT_EQ(positions, unchanged) << c.name;
            EXPECT_EQ(stacking, unchanged) << c.name;
        }
    }
}

// Things in the file's place that are no file: neither reader blocks or
// fails loudly, both answer false.
TEST_F(SaveFolder, ReadersRefuseWhatIsNoFile) {
    struct Case {
        const char* name;
        // Each case builds something in the save file's place. A pipe with no writer would
        // normally block an open for reading, so returning false shows the reader does not wait on
        // it.
        std::function<void()> make;
    } cases[] = {
        {"missing", [] {}},
        {"folder", [] { fs::create_directory(kSaveFileName); }},
        {"pipe without writer", [] { ASSERT_EQ(::mkfifo(kSaveFileName, 0644), 0); }},
        {"dangling link", [] { fs::create_symlink("nowhere", kSaveFileName); }},
    };
    for (const auto& c : cases) {
        // remove_all is used because an earlier case may have left a folder, which remove alone
        // does not delete when it holds anything.
        fs::remove_all(kSaveFileName);
        c.make();
        BasCommon common = Started();
        std::string p, s;
        EXPECT_FALSE(HasSaveData(common)) << c.name;
        EXPECT_FALSE(ReadSaveFile(common, p, s)) << c.name;
    }
}

// Huge files are read only at their start: a sparse file of 2 GiB whose
// header states that length still loads its short lines, and one without
// line ends is a saved game that cannot be read, both at once.
TEST_F(SaveFolder, HugeFilesAreReadOnlyAtTheirStart) {
    // 2147483647 bytes, the largest 32-bit value, so the header can state the file's true length.
    const off_t huge = std::numeric_limits<int32_t>::max();
    auto make = [&](const std::string& start) {
        WriteBytes(kSaveFileName, start);
        // Extending with truncate leaves a hole, and the hole reads back as zero bytes without
        // taking up disk space.
        return ::truncate(kSaveFileName, huge) == 0;
    };
    // The stated length matches the file size, so the header passes even though only the start of
    // the file is read.
    if (!make("ZLV010 2147483647\r\nshort\r\n05\r\n"))
        GTEST_SKIP() << "this file system refuses a sparse 2 GiB file";
    BasCommon common = Started();
    std::string p, s;
    EXPECT_TRUE(HasSaveData(common));
    EXPECT_TRUE(ReadSaveFile(common, p, s));
    EXPECT_EQ(p, "short");
    EXPECT_EQ(s, "05");

    // The file is now all zero bytes with no line end. Its first item runs into the end of the
    // part that is read, so it is TooLong. HasSaveData still reports a saved game, and
    // ReadSaveFile fails, without reading the whole 2 GiB.
    ASSERT_TRUE(make(""));
    EXPECT_TRUE(HasSaveData(common));
    EXPECT_FALSE(ReadSaveFile(common, p, s));
}
