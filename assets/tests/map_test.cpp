// Pixel facts of the map picture, read back from the BMP file the build drew.
// The grid arithmetic here is written out afresh from the map's layout rather
// than borrowed from the drawing program, so a slip there shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QFile>
#include <QRect>

#include "mapdigits.h"

namespace {

constexpr int kW = 589, kH = 794, kRowBytes = 1768;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    auto operator<=>(const Rgb&) const = default;
};

constexpr Rgb kGround{192, 192, 192}, kWhite{255, 255, 255}, kIdGrey{150, 150, 150},
    kSea{128, 255, 255}, kBlack{0, 0, 0}, kRiver{0, 204, 255}, kRed{255, 0, 0}, kDark{0, 64, 64},
    kBrown{225, 160, 89}, kMarshBlue{0, 0, 255}, kMarshGreen{0, 128, 0}, kForestBase{17, 110, 43};

const std::set<Rgb> kFixedColours = {kGround, kWhite, kIdGrey, kSea,       kBlack,     kRiver,
                                     kRed,    kDark,  kBrown,  kMarshBlue, kMarshGreen};

// A shade of the forest texture: green above red and blue, from the dark
// crown shade up to the near-white glints.
bool IsForest(Rgb c) {
    return c.g > c.r && c.g > c.b && c != kMarshGreen;
}
bool IsMarsh(Rgb c) {
    return c == kMarshBlue || c == kMarshGreen;
}

const QByteArray& MapBytes() {
    static const QByteArray bytes = [] {
        QFile file(PICTURES_DIR "/map.bmp");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

quint32 U32(int offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(MapBytes().constData()) + offset;
    return p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24;
}
quint16 U16(int offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(MapBytes().constData()) + offset;
    return quint16(p[0] | p[1] << 8);
}

Rgb Px(int x, int y) {
    const auto* p = reinterpret_cast<const unsigned char*>(MapBytes().constData()) + 54 +
                    (kH - 1 - y) * kRowBytes + 3 * x;
    return {p[2], p[1], p[0]};
}

int Count(const QRect& area, bool (*pred)(Rgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(Px(x, y));
    return n;
}
template <typename P> int CountIf(const QRect& area, P pred) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(Px(x, y)) ? 1 : 0;
    return n;
}
int CountColour(const QRect& area, Rgb c) {
    return CountIf(area, [c](Rgb p) { return p == c; });
}

// ------------------------------------------------------------ the grid, from its layout

struct Id {
    int col, row;
};
Id Parse(const std::string& id) {
    return {std::stoi(id.substr(0, 2)), std::stoi(id.substr(2, 2))};
}
int Rows(int col) {
    return col % 2 ? 11 : 10;
}

QRect CellRect(Id c) {
    return QRect(6 + 72 * (c.col - 1), (c.col % 2 ? 6 : 39) + 66 * (c.row - 1), 70, 64);
}
QRect CellRect(const std::string& id) {
    return CellRect(Parse(id));
}
QRect IdBox(const QRect& cell) {
    return QRect(cell.left() + 20, cell.top() + 6, 27, 9);
}

std::vector<Id> AllCells() {
    std::vector<Id> cells;
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= Rows(c); ++r)
            cells.push_back({c, r});
    return cells;
}
std::string Name(Id c) {
    char s[5];
    std::snprintf(s, sizeof s, "%02d%02d", c.col, c.row);
    return s;
}

// A side's 2-pixel gap: `line` is its first gap column (upright side) or row
// (level side); `from`..`to` the rows or columns where its two cells face.
struct Gap {
    bool upright;
    int line, from, to;
};
Gap GapOf(const std::string& ids) {
    const QRect a = CellRect(ids.substr(0, 4)), b = CellRect(ids.substr(5, 4));
    if (a.left() == b.left()) {
        const QRect& upper = a.top() < b.top() ? a : b;
        return {false, upper.bottom() + 1, upper.left(), upper.right()};
    }
    const QRect& left = a.left() < b.left() ? a : b;
    return {true, left.right() + 1, std::max(a.top(), b.top()), std::min(a.bottom(), b.bottom())};
}

// The pixels of a red line along the side, corner blocks included.
QRect RedStrip(const std::string& side) {
    const Gap g = GapOf(side);
    const QRect r = g.upright ? QRect(QPoint(g.line - 1, g.from - 2), QPoint(g.line + 1, g.to + 2))
                              : QRect(QPoint(g.from - 2, g.line - 1), QPoint(g.to + 2, g.line + 1));
    return r & QRect(QPoint(6, 6), QPoint(579, 729));
}

// Pixels across a side at its middle, `reach` either side of the gap.
QRect AcrossMiddle(const std::string& side, int reach) {
    const Gap g = GapOf(side);
    const int mid = (g.from + g.to) / 2;
    return g.upright ? QRect(QPoint(g.line - reach, mid), QPoint(g.line + 1 + reach, mid))
                     : QRect(QPoint(mid, g.line - reach), QPoint(mid, g.line + 1 + reach));
}

// ------------------------------------------------------------ the file

TEST(MapFile, HeadersSizeAndRowsAreThoseOfA24BitBitmap) {
    const QByteArray& f = MapBytes();
    ASSERT_EQ(f.size(), 1403846);
    EXPECT_EQ(f.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(2), 1403846u);
    EXPECT_EQ(U32(6), 0u); // both reserved words
    EXPECT_EQ(U32(10), 54u);
    EXPECT_EQ(U32(14), 40u);
    EXPECT_EQ(U32(18), quint32(kW));
    EXPECT_EQ(U32(22), quint32(kH)); // positive: rows bottom-up
    EXPECT_EQ(U16(26), 1);
    EXPECT_EQ(U16(28), 24);
    EXPECT_EQ(U32(30), 0u);
    EXPECT_EQ(U32(34), quint32(kRowBytes * kH));
    EXPECT_EQ(U32(38), 3779u);
    EXPECT_EQ(U32(42), 3779u);
    EXPECT_EQ(U32(46), 0u);
    EXPECT_EQ(U32(50), 0u);
    // 589 pixels take 1767 bytes; each row ends on one zero byte.
    for (int row = 0; row < kH; ++row)
        ASSERT_EQ(f[54 + row * kRowBytes + 1767], '\0') << row;
}

TEST(MapColours, AreTheFixedOnesPlusForestShades) {
    std::map<Rgb, int> seen;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ++seen[Px(x, y)];
    EXPECT_EQ(seen.size(), 255u);
    for (const Rgb& c : kFixedColours)
        EXPECT_TRUE(seen.count(c)) << c.r << "," << c.g << "," << c.b;

    int forest = 0, base = 0;
    bool light = false, glint = false;
    for (const auto& [c, n] : seen) {
        if (kFixedColours.count(c)) continue;
        ASSERT_TRUE(IsForest(c)) << "stray colour " << c.r << "," << c.g << "," << c.b;
        forest += n;
        if (c == kForestBase) base = n;
        if (c.r >= 80 && c.r <= 92 && c.g >= 148 && c.g <= 158) light = true;
        if (std::min({c.r, c.g, c.b}) >= 220) glint = true;
        // Nothing darker than the shade between the crowns.
        EXPECT_TRUE(c.r >= 17 && c.g >= 110 && c.b >= 43) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_GT(base, forest / 2) << "the dark crown shade makes most of the forest";
    EXPECT_TRUE(light);
    EXPECT_TRUE(glint);
}

// ------------------------------------------------------------ grid and cells

TEST(MapGrid, MarginsAndIdleGapsAreGround) {
    const QRect margins[] = {
        {0, 0, 6, kH},          // left
        {0, 0, kW, 6},          // top
        {580, 0, 9, kH},        // right
        {0, 766, kW, kH - 766}, // below the arrows
    };
    for (const QRect& m : margins)
        EXPECT_EQ(CountColour(m, kGround), m.width() * m.height()) << m.x() << "," << m.y();
    // Above the even columns, down to the two rows where the western river rises.
    for (int col = 2; col <= 8; col += 2) {
        const QRect above(CellRect(Id{col, 1}).left(), 6, 70, 31);
        EXPECT_EQ(CountColour(above, kGround), 70 * 31) << col;
    }
    // Below the grid, outside the arrows.
    for (int col = 1; col <= 8; ++col) {
        const QRect below(CellRect(Id{col, Rows(col)}).left() - 2,
                          CellRect(Id{col, Rows(col)}).bottom() + 1, 74,
                          766 - CellRect(Id{col, Rows(col)}).bottom() - 1);
        // Forest spills a few rows below 0111, 0210, 0311, 0410; rivers end at 0410/0511.
        if (col <= 4) continue;
        EXPECT_EQ(CountColour(below, kGround) + CountColour(below, kBlack),
                  below.width() * below.height())
            << col;
        // Black only in the arrow under the column.
        const QRect arrow(QPoint(below.left(), 700), QPoint(below.right(), 766));
        EXPECT_EQ(CountColour(below, kBlack), CountColour(arrow, kBlack)) << col;
    }
    // Sides that carry nothing, the gaps between sea cells among them.
    for (const char* side : {"0101/0102", "0101/0201", "0302/0303", "0401/0402", "0402/0502",
                             "0503/0504", "0701/0801", "0801/0802", "0701/0702", "0606/0607",
                             "0707/0708", "0809/0810", "0710/0711", "0102/0202", "0402/0403"}) {
        // Away from the corners, where rivers and the coast line may turn.
        const Gap g = GapOf(side);
        const QRect gap = g.upright ? QRect(g.line, g.from + 6, 2, g.to - g.from - 11)
                                    : QRect(g.from + 6, g.line, g.to - g.from - 11, 2);
        EXPECT_EQ(CountColour(gap, kGround), gap.width() * gap.height()) << side;
    }
}

// The map's table of cells: C clear, F forest, H forest in the lower half,
// S sea, K coast, M marsh; '-' where an even column has no row 11.
constexpr const char* kCellTable[11] = {
    "CCCCCKSS", "CCCCCCKS", "CCCCCCCK", "CCCCCCCM", "CCCCCCCM", "CCCCFCCC",
    "FFFCFCCC", "FFCFFCCC", "FFHFFFCC", "FFFFFCCC", "F-F-C-C-",
};

TEST(MapCells, EachCellHoldsWhatTheTableSays) {
    int cells = 0;
    for (int row = 1; row <= 11; ++row) {
        for (int col = 1; col <= 8; ++col) {
            const char kind = kCellTable[row - 1][col - 1];
            ASSERT_EQ(kind == '-', row > Rows(col));
            if (kind == '-') continue;
            ++cells;
            const Id id{col, row};
            const QRect cell = CellRect(id);
            const QRect inner = cell.adjusted(6, 6, -6, -6);
            const QRect idBox = IdBox(cell);
            auto count = [&](const QRect& area, auto pred) {
                return CountIf(area, pred) - CountIf(area & idBox, pred);
            };
            const int size =
                inner.width() * inner.height() - (inner & idBox).width() * (inner & idBox).height();
            const int forest = count(inner, IsForest);
            const int sea = count(inner, [](Rgb c) { return c == kSea; });
            const int white = count(inner, [](Rgb c) { return c == kWhite; });
            SCOPED_TRACE(Name(id) + " " + kind);
            switch (kind) {
            case 'C':
                EXPECT_EQ(forest, 0);
                EXPECT_EQ(sea, 0);
                EXPECT_GT(white, size * 7 / 10);
                break;
            case 'F': {
                // Rings and brown squares stand in the forest.
                const int symbols =
                    count(inner, [](Rgb c) { return c == kDark || c == kBrown || c == kBlack; });
                EXPECT_GT(forest, size / 4);
                EXPECT_GT(forest + symbols, size * 8 / 10);
                break;
            }
            case 'H': {
                const QRect upper(cell.left() + 6, cell.top() + 6, 58, 20);
                const QRect lower(cell.left() + 6, cell.top() + 38, 58, 20);
                EXPECT_EQ(count(upper, IsForest), 0);
                EXPECT_GT(count(lower, IsForest), 58 * 20 * 9 / 10);
                break;
            }
            case 'S':
                // Sea from edge to edge, but for the id.
                EXPECT_EQ(CountIf(cell, [](Rgb c) { return c != kSea; }),
                          CountColour(cell, kIdGrey));
                break;
            case 'K':
                EXPECT_GT(CountColour(cell, kSea), 0);
                EXPECT_GT(white, size / 3);
                EXPECT_EQ(forest, 0);
                break;
            case 'M':
                EXPECT_GT(count(inner, IsMarsh), size / 2);
                break;
            }
        }
    }
    EXPECT_EQ(cells, 84);
}

// Clear cells that nothing crosses are plain white away from their edges,
// whatever runs along their sides.
TEST(MapCells, UncrossedClearCellsArePlainWhite) {
    const std::set<std::string> crossed = {"0202", "0203", "0305", "0308", "0605", "0608", "0706"};
    for (const Id& id : AllCells()) {
        const std::string name = Name(id);
        if (kCellTable[id.row - 1][id.col - 1] != 'C' || crossed.count(name)) continue;
        const QRect cell = CellRect(id);
        const QRect inner = cell.adjusted(12, 12, -12, -12);
        const QRect idPart = inner & IdBox(cell);
        const int white = CountColour(inner, kWhite) - CountColour(idPart, kWhite);
        EXPECT_EQ(white, inner.width() * inner.height() - idPart.width() * idPart.height()) << name;
    }
}

// ------------------------------------------------------------ cell ids

TEST(MapIds, DigitsAreSixByNine) {
    std::set<std::string> shapes;
    for (int d = 0; d < 10; ++d) {
        int left = 9, right = -1, top = 9, bottom = -1;
        std::string shape;
        for (int y = 0; y < mapdigits::kHeight; ++y) {
            ASSERT_EQ(std::strlen(mapdigits::kGlyphs[d][y]), 6u);
            for (int x = 0; x < mapdigits::kWidth; ++x) {
                shape += mapdigits::Ink(d, x, y) ? '#' : '.';
                if (!mapdigits::Ink(d, x, y)) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(right - left + 1, 6) << d;
        EXPECT_EQ(bottom - top + 1, 9) << d;
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), 10u);
}

// Each id sits at +20, +6 of its cell, whole and uncovered, and id grey is
// found nowhere else.
TEST(MapIds, EveryIdIsDrawnWholeAndUncovered) {
    int inked = 0;
    for (const Id& id : AllCells()) {
        const QRect box = IdBox(CellRect(id));
        const int digits[4] = {id.col / 10, id.col % 10, id.row / 10, id.row % 10};
        std::string got, want;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 27; ++x) {
                const int k = x / 7, dx = x % 7;
                const bool ink = dx < 6 && mapdigits::Ink(digits[k], dx, y);
                inked += ink;
                want += ink ? '#' : '.';
                got += Px(box.left() + x, box.top() + y) == kIdGrey ? '#' : '.';
            }
            want += '\n';
            got += '\n';
        }
        EXPECT_EQ(got, want) << Name(id);
    }
    EXPECT_EQ(CountColour(QRect(0, 0, kW, kH), kIdGrey), inked);
}

// Grey digits under a line are hard to read, so no river, coast line or red
// line enters an id's box, not even between the digits.
TEST(MapIds, LinesKeepOffTheIds) {
    const std::pair<const char*, Rgb> lines[] = {
        {"coast line", kBlack}, {"red line", kRed}, {"river", kRiver}};
    for (const Id& id : AllCells()) {
        const QRect box = IdBox(CellRect(id));
        for (const auto& [name, colour] : lines)
            EXPECT_EQ(CountColour(box, colour), 0) << Name(id) << " " << name;
    }
    // The bands inside the tops of 0306 and 0509 run on past the ids, 8 rows
    // deep over the gap and the cell's top rows, down to the row above the id.
    for (const char* name : {"0306", "0509"}) {
        const QRect box = IdBox(CellRect(name));
        const QRect above(box.left(), box.top() - 8, box.width(), 8);
        EXPECT_EQ(CountColour(above, kRiver), above.width() * above.height()) << name;
    }
}

// ------------------------------------------------------------ arrows

TEST(MapArrows, FourIdenticalArrowsPointUpUnderColumns05To08) {
    const std::pair<int, QPoint> arrows[] = {
        {5, {323, 735}}, {6, {394, 701}}, {7, {465, 734}}, {8, {540, 703}}};
    std::vector<std::string> shapes;
    for (const auto& [col, at] : arrows) {
        SCOPED_TRACE(col);
        // The arrow's box and a ring of ground around it.
        const QRect around(at.x() - 2, at.y() - 2, 18, 35);
        const QRect box(at.x(), at.y(), 14, 31);
        std::string shape;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const Rgb c = Px(x, y);
                if (!box.contains(x, y)) {
                    ASSERT_EQ(c, kGround) << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(c == kBlack || c == kGround) << x << "," << y;
                shape += c == kBlack ? '#' : '.';
            }
        }
        // Head: one pixel at the tip, widening without gaps to the full 14.
        int lastWidth = 0, tip = -1;
        for (int row = 0; row < 16; ++row) {
            const std::string line = shape.substr(row * 14, 14);
            const size_t first = line.find('#'), last = line.rfind('#');
            ASSERT_NE(first, std::string::npos) << row;
            const int width = int(last - first + 1);
            EXPECT_EQ(std::count(line.begin(), line.end(), '#'), width) << row;
            EXPECT_GE(width, lastWidth) << row;
            lastWidth = width;
            if (row == 0) {
                EXPECT_EQ(width, 1);
                tip = int(first);
            }
        }
        EXPECT_EQ(lastWidth, 14);
        // Shaft: 3 pixels wide for 15 rows, right under the tip.
        for (int row = 16; row < 31; ++row) {
            std::string expect(14, '.');
            expect.replace(tip - 1, 3, "###");
            EXPECT_EQ(shape.substr(row * 14, 14), expect) << row;
        }
        const QRect column = CellRect(Id{col, 1});
        EXPECT_LE(std::abs((box.left() + box.right()) - (column.left() + column.right())), 4);
        EXPECT_GT(at.y(), CellRect(Id{col, Rows(col)}).bottom()) << "below the column's last cell";
        shapes.push_back(shape);
    }
    for (const std::string& s : shapes)
        EXPECT_EQ(s, shapes.front());
}

// ------------------------------------------------------------ symbols

TEST(MapSymbols, SmallSquaresAreSolidThirteenPixels) {
    struct Square {
        const char* cell;
        int dx, dy;
        Rgb colour;
    };
    for (const Square& s : {Square{"0202", 34, 30, kRed}, Square{"0706", 38, 29, kRed},
                            Square{"0702", 37, 24, kDark}}) {
        const QRect cell = CellRect(s.cell);
        const QRect square(cell.left() + s.dx, cell.top() + s.dy, 13, 13);
        const QRect around = square.adjusted(-1, -1, 1, 1);
        EXPECT_EQ(CountColour(square, s.colour), 169) << s.cell;
        EXPECT_EQ(CountColour(around, s.colour), 169) << s.cell;
    }
}

TEST(MapSymbols, RingsAreCentredAndShowForestInsideAndAround) {
    struct Ring {
        const char* cell;
        int cx, cy;
    };
    for (const Ring& r : {Ring{"0310", 35, 31}, Ring{"0311", 31, 32}, Ring{"0409", 31, 32}}) {
        SCOPED_TRACE(r.cell);
        const QRect cell = CellRect(r.cell);
        const int cx = cell.left() + r.cx, cy = cell.top() + r.cy;
        int left = kW, right = -1, top = kH, bottom = -1;
        const QRect search = cell.adjusted(-2, -2, 2, 2);
        for (int y = search.top(); y <= search.bottom(); ++y)
            for (int x = search.left(); x <= search.right(); ++x)
                if (Px(x, y) == kDark) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_EQ(right - left + 1, 61);
        EXPECT_EQ(bottom - top + 1, 62);
        EXPECT_LE(std::abs(left + right - 2 * cx), 1);
        EXPECT_LE(std::abs(top + bottom - 2 * cy), 1);
        // 9 to 10 thick on each side of the middle row and column.
        auto run = [](int x, int y, int dx, int dy) {
            int n = 0;
            while (Px(x, y) != kDark)
                x += dx, y += dy;
            while (Px(x, y) == kDark)
                x += dx, y += dy, ++n;
            return n;
        };
        for (int n : {run(left, cy, 1, 0), run(right, cy, -1, 0), run(cx, bottom, 0, -1)}) {
            EXPECT_GE(n, 9);
            EXPECT_LE(n, 10);
        }
        EXPECT_GT(Count(QRect(cx - 12, cy - 12, 25, 25), IsForest), 25 * 25 * 9 / 10) << "inside";
        EXPECT_GT(Count(QRect(cell.left(), cell.top() + 28, 1, 8), IsForest), 0) << "around";
    }
}

TEST(MapSymbols, BrownSquaresHaveRoundedBlackOutlines) {
    for (const char* id : {"0507", "0508"}) {
        SCOPED_TRACE(id);
        const QRect cell = CellRect(id);
        const int l = cell.left() + 15, r = cell.left() + 50, t = cell.top() + 16,
                  b = cell.top() + 56;
        const QRect straightLeft(l, t + 6, 1, 29), straightRight(r, t + 6, 1, 29);
        const QRect straightTop(l + 6, t, 24, 1), straightBottom(l + 6, b, 24, 1);
        for (const QRect& edge : {straightLeft, straightRight, straightTop, straightBottom})
            EXPECT_EQ(CountColour(edge, kBlack), edge.width() * edge.height());
        const QRect fill(l + 3, t + 3, 30, 35);
        EXPECT_EQ(CountColour(fill, kBrown), 30 * 35);
        // Curved corners: the box's corner pixels are neither outline nor fill.
        for (const QPoint p : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b)})
            EXPECT_TRUE(Px(p.x(), p.y()) != kBlack && Px(p.x(), p.y()) != kBrown)
                << p.x() << "," << p.y();
        // Nothing of it outside x +15..+50, y +16..+56.
        const QRect around(l - 1, t - 1, 38, 43);
        EXPECT_EQ(CountColour(around, kBrown) + CountColour(around, kBlack),
                  CountColour(QRect(l, t, 36, 41), kBrown) +
                      CountColour(QRect(l, t, 36, 41), kBlack));
    }
}

// ------------------------------------------------------------ red lines

const std::vector<std::vector<std::string>> kRedLines = {
    {"0703/0803", "0703/0704", "0603/0704", "0604/0704", "0604/0705", "0604/0605", "0505/0605",
     "0506/0605", "0506/0606", "0506/0507", "0406/0507", "0407/0507", "0407/0508", "0408/0508",
     "0408/0509", "0409/0509", "0409/0510", "0409/0410", "0310/0410", "0311/0410"},
    {"0308/0309", "0208/0309", "0209/0309", "0309/0310", "0309/0408", "0408/0409", "0310/0409",
     "0409/0410", "0409/0509", "0409/0510"},
    {"0509/0510", "0509/0609", "0608/0609", "0608/0709", "0708/0709", "0708/0808", "0807/0808",
     "0709/0808", "0808/0809"},
    {"0803/0804", "0704/0804", "0705/0804", "0705/0805", "0706/0805", "0805/0806"},
};

TEST(MapRedLines, RunThreePixelsWideAlongEveryListedSide) {
    for (size_t line = 0; line < kRedLines.size(); ++line) {
        for (const std::string& side : kRedLines[line]) {
            SCOPED_TRACE("red line " + std::to_string(line + 1) + " " + side);
            const Gap g = GapOf(side);
            // The stretch where the two cells face each other, gap and the
            // adjoining column or row of the left or upper cell.
            for (int i = g.from; i <= g.to; ++i) {
                for (int k = -1; k <= 1; ++k) {
                    const QPoint p = g.upright ? QPoint(g.line + k, i) : QPoint(i, g.line + k);
                    // The eastern river lies over red line 1 at 0407/0507/0508,
                    // and red line 1 starts under the coast line.
                    if (side == "0407/0507" && i > g.to - 6) continue;
                    if (side == "0407/0508" && i < g.from + 6) continue;
                    if (side == "0703/0803" && i < g.from + 6) continue;
                    ASSERT_EQ(Px(p.x(), p.y()), kRed) << p.x() << "," << p.y();
                }
            }
            // Exactly three wide, at the middle.
            const int mid = (g.from + g.to) / 2;
            const QPoint before = g.upright ? QPoint(g.line - 2, mid) : QPoint(mid, g.line - 2);
            const QPoint after = g.upright ? QPoint(g.line + 2, mid) : QPoint(mid, g.line + 2);
            EXPECT_NE(Px(before.x(), before.y()), kRed);
            EXPECT_NE(Px(after.x(), after.y()), kRed);
        }
    }
}

TEST(MapRedLines, RedAppearsNowhereElse) {
    std::vector<QRect> allowed = {
        QRect(CellRect("0202").left() + 34, CellRect("0202").top() + 30, 13, 13),
        QRect(CellRect("0706").left() + 38, CellRect("0706").top() + 29, 13, 13)};
    for (const auto& line : kRedLines)
        for (const std::string& side : line)
            allowed.push_back(RedStrip(side));
    int stray = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Px(x, y) == kRed && std::none_of(allowed.begin(), allowed.end(),
                                                 [&](const QRect& r) { return r.contains(x, y); }))
                ++stray;
    EXPECT_EQ(stray, 0);
}

// A forest that spilled over a red line into clear land would leave a sliver
// of trees cut off beyond the line, so there the forest stops at the line.
TEST(MapRedLines, ForestStopsAtThemBesideClearLand) {
    auto clear = [](const std::string& id, int y) {
        const Id c = Parse(id);
        const char kind = kCellTable[c.row - 1][c.col - 1];
        return kind == 'C' || (kind == 'H' && y < CellRect(c).top() + 32);
    };
    for (const auto& line : kRedLines) {
        for (const std::string& side : line) {
            const Gap g = GapOf(side);
            for (const std::string& id : {side.substr(0, 4), side.substr(5, 4)}) {
                const QRect cell = CellRect(id);
                // Four pixel columns or rows of the cell beyond the line,
                // where the two cells face each other, away from the corners.
                const bool before = g.upright ? cell.left() < g.line : cell.top() < g.line;
                const int from = before ? g.line - 5 : g.line + 2;
                const QRect beyond = g.upright ? QRect(from, g.from + 3, 4, g.to - g.from - 5)
                                               : QRect(g.from + 3, from, g.to - g.from - 5, 4);
                int trees = 0;
                for (int y = beyond.top(); y <= beyond.bottom(); ++y)
                    for (int x = beyond.left(); x <= beyond.right(); ++x)
                        trees += clear(id, y) && IsForest(Px(x, y));
                EXPECT_EQ(trees, 0) << side << " in " << id;
            }
        }
    }
}

// ------------------------------------------------------------ rivers

TEST(MapRivers, RunAlongEveryListedSide) {
    const char* const sides[] = {
        // Western river and its branches.
        "0201/0301", "0201/0302", "0202/0302", "0202/0303", "0104/0203", "0104/0204", "0105/0204",
        "0105/0205", "0106/0205", "0106/0206", "0107/0206", "0107/0207", "0108/0207", "0108/0208",
        "0109/0208", "0109/0209", "0109/0110", "0106/0107", "0204/0205", "0305/0306", "0306/0405",
        "0405/0406", "0405/0506", "0405/0505", "0404/0505", "0207/0208", "0408/0409", "0409/0509",
        "0409/0510", "0410/0510", "0410/0511",
        // Eastern river.
        "0803/0804", "0704/0803", "0703/0704", "0603/0704", "0604/0704", "0604/0705", "0704/0804",
        "0705/0804", "0705/0805", "0705/0706", "0605/0706", "0606/0706", "0606/0707", "0607/0707",
        "0607/0708", "0508/0509", "0605/0606", "0406/0507", "0407/0507"};
    for (const char* side : sides) {
        // Drawn on the gap or just inside one of the two cells: within 12 pixels.
        const QRect across = AcrossMiddle(side, 12);
        EXPECT_GE(CountColour(across, kRiver), 6) << side;
    }
}

TEST(MapRivers, CrossTheNamedCells) {
    struct Crossing {
        const char* cell;
        QRect part; // from the cell's top-left
    };
    const Crossing crossings[] = {
        {"0203", {0, 0, 70, 32}},   // the top, diagonally
        {"0305", {0, 32, 35, 32}},  // lower left corner
        {"0208", {35, 0, 35, 64}},  // right part
        {"0308", {0, 32, 70, 32}},  // lower part
        {"0309", {35, 0, 35, 32}},  // upper right corner
        {"0608", {0, 0, 70, 32}},   // upper part
        {"0508", {35, 32, 35, 32}}, // lower right corner
        {"0605", {0, 40, 70, 24}},  // bottom
        {"0506", {0, 32, 70, 32}},  // lower part, through the forest
        {"0507", {0, 0, 20, 20}},   // upper left corner
    };
    for (const Crossing& c : crossings) {
        const QRect cell = CellRect(c.cell);
        EXPECT_GE(
            CountColour(c.part.translated(cell.topLeft()) & cell.adjusted(4, 4, -4, -4), kRiver),
            30)
            << c.cell;
    }
}

TEST(MapRivers, SourcesMouthsAndGaps) {
    // The western river rises two rows above 0201, on side 0201/0301.
    const Gap source = GapOf("0201/0301");
    int top = kH;
    for (int x = source.line - 10; x <= source.line + 11; ++x)
        for (int y = 0; y < 60; ++y)
            if (Px(x, y) == kRiver) top = std::min(top, y);
    EXPECT_EQ(top, CellRect("0201").top() - 2);
    EXPECT_GT(CountColour(QRect(source.line - 10, top, 22, 1), kRiver), 0);

    // It and its branch along 0106/0107 leave the map at column 01's left edge.
    for (const char* side : {"0109/0110", "0106/0107"}) {
        const Gap g = GapOf(side);
        EXPECT_GE(CountColour(QRect(6, g.line - 4, 1, 10), kRiver), 6) << side;
    }
    // The eastern river meets the sea at column 08's right edge, under the coast line's end.
    const Gap mouth = GapOf("0803/0804");
    EXPECT_GE(CountColour(QRect(579, mouth.line + 2, 1, 8), kRiver), 4);

    // The north arm stops short of side 0605/0705: the two forks never meet.
    const Gap dry = GapOf("0605/0705");
    EXPECT_EQ(CountColour(QRect(dry.line - 12, dry.from + 5, 26, dry.to - dry.from - 9), kRiver),
              0);
}

TEST(MapRivers, LieUnderRedLinesButOverTheForest) {
    // Red over river: river shows on both sides of red lines 1 and 2 along 0409/0509.
    const QRect across = AcrossMiddle("0409/0509", 6);
    std::string row;
    for (int x = across.left(); x <= across.right(); ++x)
        row += Px(x, across.top()) == kRiver ? 'r' : Px(x, across.top()) == kRed ? 'R' : '.';
    EXPECT_NE(row.find("rRRRr"), std::string::npos) << row;
    // Except at 0407/0507/0508, where the eastern river covers red line 1.
    const Gap g = GapOf("0407/0507");
    EXPECT_EQ(CountColour(QRect(g.line - 1, g.to + 1, 3, 2), kRiver), 6);
    // In the forest of 0506 the river shows through the trees.
    EXPECT_GT(CountColour(CellRect("0506"), kRiver), 300);
    EXPECT_GT(Count(CellRect("0506"), IsForest), 2000);
}

// ------------------------------------------------------------ sea and coast

TEST(MapSea, CoastLineRunsFromColumn06ToTheRightEdge) {
    // It starts on 0601's left edge four rows below its top...
    const QRect c0601 = CellRect("0601");
    std::string start;
    for (int y = c0601.top(); y < c0601.top() + 14; ++y)
        start += Px(c0601.left(), y) == kBlack ? '#' : '.';
    EXPECT_EQ(start, "....######....");
    // ...and ends on column 08's right edge at y 228 to 233.
    std::string end;
    for (int y = 200; y < 240; ++y)
        end += Px(579, y) == kBlack ? '#' : '.';
    EXPECT_EQ(end, std::string(28, '.') + "######" + std::string(6, '.'));
    // 5 to 6 pixels wide where it runs level along the top of 0702 and
    // upright down its right edge.
    const QRect c0702 = CellRect("0702");
    const int level = CountColour(QRect(c0702.left() + 10, c0702.top(), 1, 20), kBlack);
    const int upright = CountColour(QRect(c0702.right() - 20, c0702.top() + 35, 21, 1), kBlack);
    for (int w : {level, upright}) {
        EXPECT_GE(w, 5);
        EXPECT_LE(w, 6);
    }
}

// Along the top of 0702 the line runs just inside the cell and right above
// the id: a row of sea, the line's five rows, then the id. No sea reaches the
// land side of it.
TEST(MapSea, CoastLineRunsAlongTheTopOf0702AboveItsId) {
    const QRect cell = CellRect("0702"), id = IdBox(cell);
    for (int x = id.left() - 12; x <= id.right() + 12; ++x) {
        std::string column;
        for (int y = cell.top(); y <= id.top(); ++y) {
            const Rgb c = Px(x, y);
            column += c == kSea ? '~' : c == kBlack ? '#' : c == kWhite || c == kIdGrey ? '.' : '?';
        }
        EXPECT_EQ(column, "~#####.") << x;
    }
    // Left of the line down the right edge, only the top row is sea.
    EXPECT_EQ(CountColour(QRect(cell.left(), cell.top() + 1, 62, 63), kSea), 0);
}

TEST(MapSea, FillsTheSeaSideOfTheCoastCells) {
    const QRect c0601 = CellRect("0601"), c0702 = CellRect("0702"), c0703 = CellRect("0703"),
                c0803 = CellRect("0803");
    // 0601: only in its top 26 rows, and there at both ends.
    EXPECT_EQ(CountColour(c0601.adjusted(0, 26, 0, 0), kSea), 0);
    EXPECT_EQ(Px(c0601.left(), c0601.top()), kSea);
    EXPECT_EQ(Px(c0601.right(), c0601.top()), kSea);
    // 0702: a strip along its top and a sliver down its right edge; land
    // elsewhere: below the line along the top and left of the line down the
    // right edge, white but for the dark square.
    EXPECT_EQ(CountColour(QRect(c0702.left(), c0702.top(), 70, 1), kSea), 70);
    EXPECT_EQ(CountColour(QRect(c0702.right() - 1, c0702.top() + 10, 2, 40), kSea), 80);
    EXPECT_EQ(CountColour(QRect(c0702.left(), c0702.top() + 22, 60, 42), kWhite), 60 * 42 - 169);
    // 0703 is land through and through, though the coast line runs down its edge.
    EXPECT_EQ(CountColour(c0703, kSea), 0);
    // 0803: its upper right part.
    EXPECT_EQ(Px(c0803.right(), c0803.top() + 20), kSea);
    EXPECT_EQ(Px(c0803.right() - 10, c0803.top() + 10), kSea);
    EXPECT_EQ(CountColour(QRect(c0803.left(), c0803.top() + 10, 40, 54), kSea), 0);
    // Sea nowhere outside column 06 to 08's top cells.
    const int inCoastCells = CountColour(c0601, kSea) + CountColour(c0702, kSea) +
                             CountColour(c0803, kSea) + CountColour(CellRect("0701"), kSea) +
                             CountColour(CellRect("0801"), kSea) +
                             CountColour(CellRect("0802"), kSea);
    EXPECT_EQ(CountColour(QRect(0, 0, kW, kH), kSea), inCoastCells);
}

// ------------------------------------------------------------ marsh

TEST(MapMarsh, NineLanesOfBarsOver0804And0805) {
    const int rows[] = {244, 369};
    std::vector<std::vector<int>> changes(9);
    for (int lane = 0; lane < 9; ++lane) {
        SCOPED_TRACE(lane);
        const int left = 516 + 7 * lane;
        for (int x = left; x < left + 5; ++x) {
            Rgb bar{-1, -1, -1};
            int length = 0;
            std::vector<int> lengths;
            for (int y = rows[0]; y <= rows[1]; ++y) {
                const Rgb c = Px(x, y);
                // Gaps stay ground; red line 4 and the ids lie over the bars.
                if (!IsMarsh(c)) {
                    ASSERT_TRUE(c == kGround || c == kRed || c == kIdGrey) << x << "," << y;
                    ++length;
                    continue;
                }
                if (c != bar && bar.r >= 0) {
                    lengths.push_back(length);
                    if (x == left) changes[lane].push_back(y);
                    length = 0;
                }
                bar = c;
                ++length;
            }
            lengths.push_back(length);
            for (int n : lengths) {
                EXPECT_GE(n, 29);
                EXPECT_LE(n, 43);
            }
        }
    }
    for (int lane = 1; lane < 9; ++lane)
        EXPECT_NE(changes[lane], changes[lane - 1]) << "staggered";
    // The gaps between cells stay ground; nothing marsh outside the lanes.
    EXPECT_EQ(CountColour(QRect(516, 301, 61, 2), kGround), 61 * 2);
    int outside = 0, total = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!IsMarsh(Px(x, y))) continue;
            ++total;
            const bool inLane =
                y >= rows[0] && y <= rows[1] && x >= 516 && x <= 576 && (x - 516) % 7 < 5;
            outside += !inLane;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(total, 9 * 5 * 100);
}

} // namespace
