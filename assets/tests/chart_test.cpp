// Pixel facts of the two chart pictures, read from the files the build drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {

// These are the exact colours a chart may hold. Pixel tests compare against them with ==, so any
// in-between colour from smoothed text fails.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kPaleYellow = 0xffffffcc;
constexpr QRgb kLightCyan = 0xffccffff;
constexpr QRgb kGrey = 0xffc0c0c0;

QString PicturePath(const char* file) {
    return QStringLiteral(PICTURES_DIR "/") + QLatin1String(file);
}

// Each picture is loaded once for the whole test program and converted to RGB32, so pixel()
// returns opaque values comparable with the constants above. std::map keeps earlier references
// valid as later files are added. A missing file gives a null image.
const QImage& Picture(const std::string& file) {
    static std::map<std::string, QImage> loaded;
    auto it = loaded.find(file);
    if (it == loaded.end())
        it = loaded
                 .emplace(file,
                          QImage(PicturePath(file.c_str())).convertToFormat(QImage::Format_RGB32))
                 .first;
    return it->second;
}

// Drops the alpha byte and prints six hex digits, so assertions that compare Hex strings report
// colours readably, such as #ffffcc.
std::string Hex(QRgb c) {
    char s[16];
    std::snprintf(s, sizeof s, "#%06x", c & 0xffffffu);
    return s;
}

// ---- The charts as a player reads them

struct Grid {
    // Line positions with the frame included: xs {0, 72, 144, 216} makes three columns.
    std::vector<int> xs, ys;
    bool dotted;
    int columns() const { return static_cast<int>(xs.size()) - 1; }
    int rows() const { return static_cast<int>(ys.size()) - 1; }
    // The box between lines, with the lines excluded: column 0 of xs {0, 72} spans x 1 to 71.
    QRect Inside(int c, int r) const {
        return QRect(QPoint(xs[c] + 1, ys[r] + 1), QPoint(xs[c + 1] - 1, ys[r + 1] - 1));
    }
    QRect Outline() const {
        return QRect(QPoint(xs.front(), ys.front()), QPoint(xs.back(), ys.back()));
    }
};

using Texts = std::vector<std::vector<std::string>>; // [row][column], UTF-8

struct Chart {
    const char* name;
    const char* file;
    Grid grid;
    Texts texts;
    // The expected background of the box at a column and row, chosen per chart.
    QRgb (*fill)(int column, int row);
    bool firstColumnLeft;     // else every text is centred
    int minHeight, maxHeight; // of the tallest text's ink
    const QImage& image() const { return Picture(file); }
    QString text(int c, int r) const { return QString::fromStdString(texts[r][c]); }
};

// Lets googletest print a chart parameter by its name instead of its raw bytes.
void PrintTo(const Chart& chart, std::ostream* out) {
    *out << chart.name;
}

// The header and even rows are white and odd rows pale yellow, so the rows alternate down the
// terrain chart.
QRgb TerrainFill(int, int row) {
    return row == 0 || row % 2 == 0 ? kWhite : kPaleYellow;
}
// Row 0, the Ger row, is grey; the Fra row is light cyan.
QRgb TurnFill(int, int row) {
    return row == 0 ? kGrey : kLightCyan;
}

const Texts kTerrainTexts = {
    {"", "移動コスト", "防御効果"},
    {"平地", "1", "0"},
    {"森林", "2", "1"},
    {"森林・台地", "2", "2"},
    {"森林・要塞", "2", "2"},
    {"河川", "+1", "A 1/2"},
    {"都市", "1", "2"},
    {"湿地帯", "2", "1"},
    {"3方向", "－", "A+1"},
};

const Texts kTurnTexts = {
    {"Ger", "1", "2", "3", "4", "5"},
    {"Fra", "1", "2", "3", "4", "5"},
};

const Texts kCombatTexts = {
    {"", "1:3", "1:2", "1:1", "2:1", "3:1", "4:1", "5:1", "6:1"},
    {"1", "AE", "A2", "A2", "A1", "EX", "D1", "D1", "D2"},
    {"2", "AE", "A2", "A1", "EX", "D1", "D1", "D2", "DR"},
    {"3", "A2", "A1", "EX", "D1", "D1", "D2", "DR", "DE½"},
    {"4", "A2", "A1", "D1", "D1", "D2", "DR", "DE½", "DE"},
    {"5", "A1", "EX", "D1", "D2", "DR", "DE½", "DE", "DE"},
    {"6", "A1", "D1", "D2", "DR", "DE½", "DE", "DE", "DE"},
};

// The header row and die column stay white. Other boxes take the colour of their result code, and
// at() throws std::out_of_range for a code missing from the table.
QRgb CombatFill(int column, int row) {
    if (column == 0 || row == 0) return kWhite;
    static const std::map<std::string, QRgb> byCode = {
        {"AE", kLightCyan},  {"A2", kLightCyan},   {"A1", kLightCyan},
        {"EX", kWhite},      {"D1", kPaleYellow},  {"D2", kPaleYellow},
        {"DR", kPaleYellow}, {"DE½", kPaleYellow}, {"DE", kPaleYellow},
    };
    return byCode.at(kCombatTexts[row][column]);
}

// Both tables lie in turnrecord.bmp: the turn grid has solid inner lines and the combat grid below
// it has dotted ones.
const Grid kTurnGrid{{29, 75, 121, 167, 213, 259, 305}, {12, 56, 100}, false};
const Grid kCombatGrid{
    {0, 29, 75, 121, 167, 213, 259, 305, 351, 397}, {117, 135, 153, 171, 189, 207, 225, 243}, true};

// Two charts read the same file, which Picture loads once. minHeight and maxHeight bound the
// tallest text's ink, in pixels.
const Chart kCharts[] = {
    {"Terrain",
     "terrain.bmp",
     {{0, 72, 144, 216}, {0, 18, 36, 54, 72, 90, 108, 126, 144, 162}, true},
     kTerrainTexts,
     TerrainFill,
     true,
     10,
     12},
    {"TurnRecord", "turnrecord.bmp", kTurnGrid, kTurnTexts, TurnFill, false, 9, 11},
    {"CombatResults", "turnrecord.bmp", kCombatGrid, kCombatTexts, CombatFill, false, 9, 11},
};

// ---- Reading ink

QRect InkBounds(const QImage& image, const QRect& area) {
    // Uniting single-pixel rects grows a box around every black pixel; with no black pixel the
    // result stays an empty QRect.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == kBlack) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The black pixels of an area as a mask, whatever the fill behind them.
QImage InkMask(const QImage& image, const QRect& area) {
    QImage mask(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            mask.setPixel(x, y,
                          image.pixel(area.topLeft() + QPoint(x, y)) == kBlack ? kBlack : kWhite);
    return mask;
}

int BlackCount(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == kBlack;
    return n;
}

// ---- File form

struct FileForm {
    // rowBytes is width * 3 rounded up to a multiple of 4, and fileSize is the 54 header bytes
    // plus rowBytes * height. For example, 217 * 3 = 651 rounds up to 652, and 54 + 652 * 163 =
    // 106330.
    const char* file;
    int width, height, rowBytes, fileSize;
};

void PrintTo(const FileForm& form, std::ostream* out) {
    *out << form.file;
}

class ChartFile : public testing::TestWithParam<FileForm> {};

TEST_P(ChartFile, IsAnUncompressed24BitBitmapWithoutResolution) {
    const FileForm& form = GetParam();
    QFile file(PicturePath(form.file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form.file;
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), form.fileSize);
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b + at); };
    auto s32 = [&](int at) { return qFromLittleEndian<qint32>(b + at); };

    // Walks the 14-byte file header and the 40-byte info header field by field: one plane, 24
    // bits, no compression, the pixel data size, zero pixels per metre both ways and zero palette
    // counts.
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(u32(2), quint32(form.fileSize));
    EXPECT_EQ(u16(6), 0);
    EXPECT_EQ(u16(8), 0);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(s32(18), form.width);
    EXPECT_EQ(s32(22), form.height); // positive: rows bottom-up
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 24);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), quint32(form.rowBytes * form.height));
    EXPECT_EQ(u32(38), 0u);
    EXPECT_EQ(u32(42), 0u);
    EXPECT_EQ(u32(46), 0u);
    EXPECT_EQ(u32(50), 0u);
    EXPECT_EQ(54 + form.rowBytes * form.height, form.fileSize);

    // Each row ends in zero padding, and the bottom row comes first.
    const QImage& image = Picture(form.file);
    ASSERT_EQ(image.size(), QSize(form.width, form.height));
    // Stored row i is picture row height-1-i, and pixels are stored blue, green, red, hence the
    // reversed bytes. Only the padding and each row's first pixel are checked.
    for (int row = 0; row < form.height; ++row) {
        const uchar* line = b + 54 + row * form.rowBytes;
        for (int i = form.width * 3; i < form.rowBytes; ++i)
            ASSERT_EQ(line[i], 0) << "row " << row;
        const QRgb firstPixel = image.pixel(0, form.height - 1 - row);
        ASSERT_EQ(qRgb(line[2], line[1], line[0]), firstPixel) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartFile,
    testing::Values(FileForm{"terrain.bmp", 217, 163, 652, 106330},
                    FileForm{"turnrecord.bmp", 398, 244, 1196, 291878}),
    [](const auto& info) {
        // Names each case after its file without the extension, as in terrain.
        return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
    });

// ---- Colours

TEST(ChartColours, EachChartHoldsExactlyItsOwnColours) {
    // The terrain chart has no grey or cyan; the turn record gets its pale yellow from the
    // defender codes in the combat results.
    const struct {
        const char* file;
        std::set<QRgb> colours;
    } cases[] = {
        {"terrain.bmp", {kWhite, kPaleYellow, kBlack}},
        {"turnrecord.bmp", {kWhite, kPaleYellow, kLightCyan, kGrey, kBlack}},
    };
    for (const auto& c : cases) {
        const QImage& image = Picture(c.file);
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        std::string extra;
        for (QRgb colour : seen)
            if (!c.colours.count(colour)) extra += Hex(colour) + " ";
        EXPECT_EQ(extra, "") << c.file << ": colours beyond the chart's own (smoothed text?)";
        // With no extra colour, equal set sizes mean every expected colour appears at least once.
        EXPECT_EQ(seen.size(), c.colours.size()) << c.file;
    }
}

// ---- The tables: lines, fills and texts

class ChartTable : public testing::TestWithParam<Chart> {};

TEST_P(ChartTable, FrameIsSolidAndInnerLinesFollowTheirStyle) {
    const Chart& chart = GetParam();
    const Grid& g = chart.grid;
    const QImage& image = chart.image();
    // The frame runs solid along the outermost lines.
    const QRect frame = g.Outline();
    for (int x = frame.left(); x <= frame.right(); ++x) {
        ASSERT_EQ(image.pixel(x, frame.top()), kBlack) << "top frame at x " << x;
        ASSERT_EQ(image.pixel(x, frame.bottom()), kBlack) << "bottom frame at x " << x;
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        ASSERT_EQ(image.pixel(frame.left(), y), kBlack) << "left frame at y " << y;
        ASSERT_EQ(image.pixel(frame.right(), y), kBlack) << "right frame at y " << y;
    }
    // Dotted: black on every other pixel from the line's first, white between;
    // where two lines cross the pixel is black.
    auto expected = [&](int along, bool crossing) {
        // along counts from the frame's first pixel. Example: a combat grid horizontal line
        // reaches x 29 at along 29, which is odd, but the vertical line there makes it a crossing,
        // so the pixel is black.
        return !g.dotted || along % 2 == 0 || crossing ? kBlack : kWhite;
    };
    auto on = [](const std::vector<int>& lines, int v) {
        return std::find(lines.begin(), lines.end(), v) != lines.end();
    };
    // Indices 1 to columns-1 skip the frame lines checked above.
    for (int i = 1; i < g.columns(); ++i)
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            ASSERT_EQ(Hex(image.pixel(g.xs[i], y)), Hex(expected(y - frame.top(), on(g.ys, y))))
                << "line x " << g.xs[i] << " at y " << y;
    for (int j = 1; j < g.rows(); ++j)
        for (int x = frame.left(); x <= frame.right(); ++x)
            ASSERT_EQ(Hex(image.pixel(x, g.ys[j])), Hex(expected(x - frame.left(), on(g.xs, x))))
                << "line y " << g.ys[j] << " at x " << x;
}

// Every box is its fill plus black text; a pixel wide ring along its lines
// stays clear, so no text touches or crosses a line.
TEST_P(ChartTable, EveryBoxHoldsItsFillAndTextOnlyWhereThereIsText) {
    const Chart& chart = GetParam();
    const QImage& image = chart.image();
    for (int r = 0; r < chart.grid.rows(); ++r)
        for (int c = 0; c < chart.grid.columns(); ++c) {
            const QRect box = chart.grid.Inside(c, r);
            const QRgb fill = chart.fill(c, r);
            const std::string where =
                "box (" + std::to_string(c) + ", " + std::to_string(r) + ") " + chart.texts[r][c];
            // stray counts any colour other than the fill and black; ringInk counts anything but
            // the fill on the box's outermost pixels.
            int stray = 0, ringInk = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    stray += p != fill && p != kBlack;
                    const bool ring =
                        x == box.left() || x == box.right() || y == box.top() || y == box.bottom();
                    ringInk += ring && p != fill;
                }
            EXPECT_EQ(stray, 0) << where << ": pixels neither " << Hex(fill) << " nor black";
            EXPECT_EQ(ringInk, 0) << where << ": text reaches the lines";
            // Black appears in a box exactly when that box has text.
            EXPECT_EQ(BlackCount(image, box) > 0, !chart.texts[r][c].empty()) << where;
        }
}

// Boxes with the same text draw the same letters and boxes with different
// texts differ: a swapped code, a missing glyph or a font fallback to empty
// boxes (which look alike whatever the word) shows up here.
TEST_P(ChartTable, SameTextSameLettersDifferentTextDifferentLetters) {
    const Chart& chart = GetParam();
    const QImage& image = chart.image();
    std::map<std::string, QImage> letters;
    std::map<std::string, std::string> seenAt;
    for (int r = 0; r < chart.grid.rows(); ++r)
        for (int c = 0; c < chart.grid.columns(); ++c) {
            const std::string& text = chart.texts[r][c];
            if (text.empty()) continue;
            // Cropping the mask to the ink bounds lets letters be compared wherever they sit in
            // their box.
            const QImage mask = InkMask(image, InkBounds(image, chart.grid.Inside(c, r)));
            const std::string where = "(" + std::to_string(c) + ", " + std::to_string(r) + ")";
            // The first box with a given text becomes its reference. Later boxes with that text
            // must match it pixel for pixel, and a new text must differ from every text already
            // seen.
            auto [it, first] = letters.emplace(text, mask);
            if (!first) {
                EXPECT_TRUE(it->second == mask)
                    << text << " at " << where << " differs from " << seenAt[text];
                continue;
            }
            seenAt[text] = where;
            for (const auto& [other, otherMask] : letters) {
                if (other != text) {
                    EXPECT_FALSE(otherMask == mask) << text << " draws like " << other;
                }
            }
        }
}

TEST_P(ChartTable, TextsAreSizedAndPlacedForReading) {
    const Chart& chart = GetParam();
    const QImage& image = chart.image();
    int tallest = 0;
    for (int r = 0; r < chart.grid.rows(); ++r)
        for (int c = 0; c < chart.grid.columns(); ++c) {
            if (chart.texts[r][c].empty()) continue;
            const QRect box = chart.grid.Inside(c, r);
            const QRect ink = InkBounds(image, box);
            const std::string where =
                chart.texts[r][c] + " at (" + std::to_string(c) + ", " + std::to_string(r) + ")";
            tallest = std::max(tallest, ink.height());
            EXPECT_LE(ink.height(), chart.maxHeight) << where;
            // Upright, the clear space above and below the ink may differ by up to 2 pixels.
            const int above = ink.top() - box.top(), below = box.bottom() - ink.bottom();
            EXPECT_LE(std::abs(above - below), 2) << where << ": not centred upright";
            if (c == 0 && chart.firstColumnLeft) {
                // xs[0] is the outer line, so 4 pixels from it is 3 pixels into the box.
                EXPECT_EQ(ink.left() - chart.grid.xs[0], 4)
                    << where << ": not 4 pixels from the line";
            } else {
                const int left = ink.left() - box.left(), right = box.right() - ink.right();
                // Centred texts may sit at most 1 pixel nearer one side.
                EXPECT_LE(std::abs(left - right), 1) << where << ": not centred";
            }
        }
    // Across all boxes, the tallest ink must reach minHeight so the text is not drawn too small.
    EXPECT_GE(tallest, chart.minHeight);
    EXPECT_LE(tallest, chart.maxHeight);
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartTable, testing::ValuesIn(kCharts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Details a player reads

// The left-aligned terrain names share baseline and start: 森林 draws the
// same pixels as the start of 森林・台地 and 森林・要塞.
TEST(TerrainChart, NamesSharingAWordDrawItAlike) {
    // kCharts[0] is the terrain chart, and row 2 of its first column holds 森林.
    const Chart& chart = kCharts[0];
    const QImage& image = chart.image();
    const QRect forest = chart.grid.Inside(0, 2);
    const QRect ink = InkBounds(image, forest);
    // A strip as wide as 森林's ink, at the same offset and the full box height, is cut from rows 3
    // and 4 and must match exactly.
    const QRect word(ink.left() - forest.left(), 0, ink.width(), forest.height());
    const QImage expected = InkMask(image, word.translated(forest.topLeft()));
    for (int row : {3, 4}) {
        const QRect box = chart.grid.Inside(0, row);
        EXPECT_TRUE(InkMask(image, word.translated(box.topLeft())) == expected)
            << chart.texts[row][0];
        // The longer names must still run more than twice as wide as 森林 alone.
        EXPECT_GT(InkBounds(image, box).width(), ink.width() * 2) << chart.texts[row][0];
    }
}

// Turns are bold: each turn digit carries clearly more ink than the same
// regular digit in the die column drawn at the same size.
TEST(TurnRecord, TurnDigitsAreBold) {
    // Row 0 of the turn grid holds turns 1 to 5 in columns 1 to 5; column 0 of the combat grid
    // holds the same digits in rows 1 to 5.
    const Chart& turns = kCharts[1];
    const Chart& combat = kCharts[2];
    const QImage& image = turns.image();
    for (int turn = 1; turn <= 5; ++turn) {
        const QRect boldInk = InkBounds(image, turns.grid.Inside(turn, 0));
        const QRect plainInk = InkBounds(image, combat.grid.Inside(0, turn));
        EXPECT_EQ(boldInk.height(), plainInk.height()) << "turn " << turn;
        // This is the integer form of the bold digit having more than 1.3 times the black pixels
        // of the regular one.
        EXPECT_GT(BlackCount(image, boldInk) * 10, BlackCount(image, plainInk) * 13)
            << "turn " << turn;
    }
}

// DE½ is DE with one more character, not a spelled-out fraction.
TEST(CombatResults, HalfSignIsOneCharacterWide) {
    const Chart& combat = kCharts[2];
    const QImage& image = combat.image();
    const QRect de = InkBounds(image, combat.grid.Inside(8, 4));
    const QRect deHalf = InkBounds(image, combat.grid.Inside(7, 4));
    ASSERT_EQ(combat.texts[4][8], "DE");
    ASSERT_EQ(combat.texts[4][7], "DE½");
    // Half of DE's width stands for one letter. Example: if DE is 14 wide, a letter is 7, so ½
    // must add between 3 and 13 pixels.
    const int letter = de.width() / 2;
    EXPECT_GE(deHalf.width() - de.width(), letter / 2);
    EXPECT_LT(deHalf.width() - de.width(), letter * 2); // "1/2" would take three
}

TEST(TurnRecordPicture, GroundAroundTheTablesIsWhite) {
    const QImage& image = Picture("turnrecord.bmp");
    // The outlines include the frame lines, so only pixels outside both tables are checked.
    const QRect turns = kTurnGrid.Outline(), combat = kCombatGrid.Outline();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!turns.contains(x, y) && !combat.contains(x, y)) {
                ASSERT_EQ(Hex(image.pixel(x, y)), Hex(kWhite)) << "at " << x << ", " << y;
            }
        }
}

// Counter 19 starts at pixel (328, 13 1/3) of the picture, 41 x 41: it covers
// rows 13 to 54, all of them level with the grey Ger row.
TEST(TurnRecordPicture, Counter19StartsOnWhiteGroundBesideTheGerRow) {
    const QImage& image = Picture("turnrecord.bmp");
    // Height 42 covers rows 13 to 54. x 304 lies inside the last turn box of the Ger row, whose
    // inside runs from row 13 to row 55.
    const QRect counter(328, 13, 41, 42);
    for (int y = counter.top(); y <= counter.bottom(); ++y) {
        for (int x = counter.left(); x <= counter.right(); ++x)
            ASSERT_EQ(Hex(image.pixel(x, y)), Hex(kWhite)) << "at " << x << ", " << y;
        EXPECT_EQ(Hex(image.pixel(304, y)), Hex(kGrey)) << "Ger row at y " << y;
    }
}

// Walks from a turn box's top-left inner pixel to its lines: the room there
// is 45 x 43, enough for a 41 x 41 counter.
TEST(TurnRecordPicture, EveryTurnBoxHoldsACounter) {
    const QImage& image = Picture("turnrecord.bmp");
    for (int row = 0; row < 2; ++row)
        for (int turn = 1; turn <= 5; ++turn) {
            const QPoint start = kTurnGrid.Inside(turn, row).topLeft();
            int width = 0, height = 0;
            // Counting non-black pixels from the box's inside corner to the next line gives the
            // room: a line spacing of 46 leaves 45 across, and a row spacing of 44 leaves 43 down.
            while (image.pixel(start.x() + width, start.y()) != kBlack)
                ++width;
            while (image.pixel(start.x(), start.y() + height) != kBlack)
                ++height;
            EXPECT_EQ(width, 45) << "turn " << turn << " row " << row;
            EXPECT_EQ(height, 43) << "turn " << turn << " row " << row;
            EXPECT_GE(width, 41);
            EXPECT_GE(height, 41);
        }
}

} // namespace
