// The map: 84 cells on a grey ground with sea, forest, marsh, rivers, red
// boundary lines, symbols, arrows and the cell ids. Everything but the few
// symbols given in pixels is placed through the grid by cell ids.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "mapdigits.h"
#include "mapforest.h"
#include "mapgrid.h"
#include "pictures.h"

using namespace mapgrid;

namespace {

constexpr QRgb kGround = 0xffc0c0c0; // 192, 192, 192
constexpr QRgb kCell = 0xffffffff;
constexpr QRgb kId = 0xff969696;    // 150, 150, 150
constexpr QRgb kSea = 0xff80ffff;   // 128, 255, 255
constexpr QRgb kBlack = 0xff000000; // coast line, arrows, outlines
constexpr QRgb kRiver = 0xff00ccff; // 0, 204, 255
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kDark = 0xff004040;  // 0, 64, 64: rings, small dark square
constexpr QRgb kBrown = 0xffe1a059; // 225, 160, 89
constexpr QRgb kMarshBlue = 0xff0000ff;
constexpr QRgb kMarshGreen = 0xff008000;

// ---------------------------------------------------------------- pixels

// Pixels are set one by one rather than through a smoothing painter: every
// edge lands where the grid arithmetic puts it, and no blend adds colours.
class Canvas {
  public:
    Canvas() : image_(kWidth, kHeight, QImage::Format_RGB32) { image_.fill(kGround); }

    QImage& image() { return image_; }
    QRgb At(int x, int y) const {
        return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    }
    bool Inside(int x, int y) const { return image_.rect().contains(x, y); }
    void Plot(int x, int y, QRgb c) {
        if (Inside(x, y)) reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = c;
    }
    void Fill(const QRect& r, QRgb c) {
        const QRect box = r & image_.rect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                Plot(x, y, c);
    }

  private:
    QImage image_;
};

// ---------------------------------------------------------------- freehand bands

// A band of changing width through a chain of points: a river or the coast
// line. Joins are round; each end is round unless made flat, so that a band
// can stop exactly on a side or a row.
class Band {
  public:
    Band(QPointF start, double width) : cursor_(start) { nodes_.push_back({start, width}); }

    // Follows the side, shifted by `shift`, to the corner farther from where
    // the band stands. It joins the side level with the band's last point, so
    // that turning off a shifted stretch leaves no bump on the outer corner.
    Band& Along(const char* side, double width, QPointF shift = {}) {
        const Side s = SideOf(side);
        const QPointF a = CentreOf(s.from), b = CentreOf(s.to);
        const QPointF end = Fraction(a, b, cursor_) < 0.5 ? b : a;
        const QPointF join = a + (b - a) * Fraction(a, b, nodes_.back().p);
        nodes_.push_back({join + shift, nodes_.back().width});
        nodes_.push_back({end + shift, width});
        cursor_ = end;
        return *this;
    }
    // Along the side, drawn just inside `cell`: the band's edge on the
    // cell's edge row or column.
    Band& Inside(const char* side, const char* cell, double width) {
        return Beside(side, cell, width, 1 + width / 2);
    }
    // Along the level side above `cell`, past the cell's id: from the gap's
    // upper row down to the row above the id, which starts 6 rows into the cell.
    static constexpr double kAboveIdWidth = 8;
    Band& AboveId(const char* side, const char* cell) {
        return Beside(side, cell, kAboveIdWidth, kAboveIdWidth / 2 - 1);
    }
    // A freehand stroke straight to p.
    Band& To(QPointF p, double width) {
        nodes_.push_back({p, width});
        cursor_ = p;
        return *this;
    }
    Band& FlatStart() {
        flatStart_ = true;
        return *this;
    }
    Band& FlatEnd() {
        flatEnd_ = true;
        return *this;
    }

    // Calls plot(x, y) for every pixel whose centre lies in the band.
    template <typename F> void Rasterise(F plot) const {
        const size_t n = nodes_.size();
        for (size_t i = 0; i + 1 < n; ++i)
            Segment(nodes_[i], nodes_[i + 1], plot);
        for (size_t i = 0; i < n; ++i) {
            if ((i == 0 && flatStart_) || (i == n - 1 && flatEnd_)) continue;
            Disc(nodes_[i], plot);
        }
    }

  private:
    struct Node {
        QPointF p;
        double width;
    };

    // Along the side, its middle line moved `off` toward `cell`.
    Band& Beside(const char* side, const char* cell, double width, double off) {
        const Side s = SideOf(side);
        const QPointF mid = (CentreOf(s.from) + CentreOf(s.to)) / 2;
        const QPointF toCell = QRectF(CellRect(cell)).center() - mid;
        const QPointF shift = s.upright ? QPointF(toCell.x() > 0 ? off : -off, 0)
                                        : QPointF(0, toCell.y() > 0 ? off : -off);
        return Along(side, width, shift);
    }

    // Where p falls along a to b, 0 at a and 1 at b, held to that range.
    static double Fraction(QPointF a, QPointF b, QPointF p) {
        const QPointF ab = b - a;
        return std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    }

    template <typename F> static void Segment(const Node& a, const Node& b, F& plot) {
        const QPointF d = b.p - a.p;
        const double len2 = QPointF::dotProduct(d, d);
        if (len2 == 0) return;
        const double r = std::max(a.width, b.width) / 2;
        const int x0 = int(std::floor(std::min(a.p.x(), b.p.x()) - r));
        const int x1 = int(std::ceil(std::max(a.p.x(), b.p.x()) + r));
        const int y0 = int(std::floor(std::min(a.p.y(), b.p.y()) - r));
        const int y1 = int(std::ceil(std::max(a.p.y(), b.p.y()) + r));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const QPointF v = QPointF(x + 0.5, y + 0.5) - a.p;
                const double t = QPointF::dotProduct(v, d) / len2;
                if (t < 0 || t > 1) continue;
                const double across = std::abs(v.x() * d.y() - v.y() * d.x()) / std::sqrt(len2);
                if (across <= (a.width + (b.width - a.width) * t) / 2) plot(x, y);
            }
        }
    }
    template <typename F> static void Disc(const Node& n, F& plot) {
        const double r = n.width / 2;
        for (int y = int(std::floor(n.p.y() - r)); y <= n.p.y() + r; ++y)
            for (int x = int(std::floor(n.p.x() - r)); x <= n.p.x() + r; ++x)
                if (std::hypot(x + 0.5 - n.p.x(), y + 0.5 - n.p.y()) <= r) plot(x, y);
    }

    QPointF cursor_; // where the band stands on the grid, before any shift
    std::vector<Node> nodes_;
    bool flatStart_ = false;
    bool flatEnd_ = false;
};

void Paint(Canvas& canvas, const Band& band, QRgb colour, const QRect& clip = GridBox()) {
    band.Rasterise([&](int x, int y) {
        if (clip.contains(x, y)) canvas.Plot(x, y, colour);
    });
}

// ---------------------------------------------------------------- cells

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (int col = 1; col <= kColumns; ++col)
        for (int row = 1; row <= RowsIn(col); ++row)
            cells.push_back({col, row});
    return cells;
}

void PaintCells(Canvas& canvas) {
    for (const Cell& cell : AllCells())
        canvas.Fill(CellRect(cell), kCell);
}

void PaintId(Canvas& canvas, Cell cell) {
    const int digits[4] = {cell.col / 10, cell.col % 10, cell.row / 10, cell.row % 10};
    const QRect r = CellRect(cell);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < mapdigits::kHeight; ++y)
            for (int x = 0; x < mapdigits::kWidth; ++x)
                if (mapdigits::Ink(digits[k], x, y))
                    canvas.Plot(r.left() + 20 + k * mapdigits::kAdvance + x, r.top() + 6 + y, kId);
}

// ---------------------------------------------------------------- sea and coast

Band CoastLine() {
    constexpr double w = 5.6;
    // It starts on the left edge of 0601 four rows below its top, dips under
    // the id of 0601, hugs the top and right edge of 0702 (passing above its
    // id) and the top of 0803, turns down right of 0803's id and reaches the
    // map's right edge just above side 0803/0804. The ids read clearly only
    // off the line.
    return Band(InCell("0601", 0, 7), w)
        .To(InCell("0601", 3, 7), w)
        .To(InCell("0601", 10, 11), w)
        .To(InCell("0601", 17, 18), w)
        .To(InCell("0601", 28, 21), w)
        .To(InCell("0601", 48, 23), w)
        // Down through the corner 0601/0701/0702, clear of 0701.
        .To(InCell("0601", 65, 26.5), w)
        .To(InCell("0601", 69.5, 30), w)
        .To(InCell("0601", 69.5, 36.5), w)
        // Along the top of 0702 in its rows 1 to 5, between a row of sea and the id.
        .To(InCell("0702", 3, 3.5), w)
        .To(InCell("0702", 60, 3.5), w)
        .To(InCell("0702", 65, 8.5), w)
        .To(InCell("0702", 65, 54), w)
        .To(InCell("0703", 68, -1), w)
        // Past the corner 0703/0802/0803, clear of 0802.
        .To(InCell("0703", 68, 33), w)
        .To(InCell("0803", 4, 3), w)
        .To(InCell("0803", 50, 3), w)
        .To(InCell("0803", 55, 9), w)
        .To(InCell("0803", 56, 21), w)
        .To(InCell("0803", 59, 35), w)
        .To(InCell("0803", 62, 49), w)
        .To(InCell("0803", 66, 59), w)
        .To(InCell("0803", 74, 62), w)
        .FlatStart();
}

// The sea fills the cell pixels on the far side of the coast line from the
// land: all of 0701, 0801, 0802 and the outer parts of 0601, 0702 and 0803.
void PaintSea(Canvas& canvas, const Band& coast) {
    const QRect bounds(QPoint(CellRect("0601").left(), 0),
                       QPoint(GridBox().right(), GridBox().bottom()));
    std::vector<char> state(size_t(kWidth) * kHeight, 0); // 1 coast, 2 sea side
    auto index = [](int x, int y) { return size_t(y) * kWidth + x; };
    coast.Rasterise([&](int x, int y) {
        if (bounds.contains(x, y)) state[index(x, y)] = 1;
    });
    const QPoint seed = InCell("0801", 35, 32).toPoint();
    std::deque<QPoint> todo{seed};
    state[index(seed.x(), seed.y())] = 2;
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (!bounds.contains(q) || state[index(q.x(), q.y())] != 0) continue;
            state[index(q.x(), q.y())] = 2;
            todo.push_back(q);
        }
    }
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            if (state[index(x, y)] == 2 && canvas.At(x, y) == kCell) canvas.Plot(x, y, kSea);
}

// ---------------------------------------------------------------- forest

const std::vector<std::vector<const char*>>& RedLines();

void PaintForests(Canvas& canvas) {
    static const char* const kForest[] = {"0506", "0107", "0207", "0307", "0507", "0108", "0208",
                                          "0408", "0508", "0109", "0209", "0409", "0509", "0609",
                                          "0110", "0210", "0310", "0410", "0510", "0111", "0311"};
    struct Area {
        std::string cell;
        QRect rect;
    };
    std::vector<Area> areas;
    for (const char* id : kForest)
        areas.push_back({id, CellRect(id)});
    // 0309 is wooded in its lower half only.
    QRect half = CellRect("0309");
    half.setTop(half.top() + kCellHeight / 2);
    areas.push_back({"0309", half});

    auto clearLand = [&](const std::string& cell) {
        QRegion land(CellRect(cell.c_str()));
        for (const Area& a : areas)
            if (a.cell == cell) land -= a.rect;
        return land;
    };
    std::vector<mapforest::Wood> woods;
    for (const Area& a : areas) {
        // Crowns spilled over a red line into clear land would stand cut off
        // from their wood, a sliver beyond the line: there the wood stops.
        QRegion reach(GridBox());
        for (const auto& line : RedLines()) {
            for (const std::string_view side : line) {
                const std::string one(side.substr(0, 4)), other(side.substr(5, 4));
                if (one == a.cell) reach -= clearLand(other);
                if (other == a.cell) reach -= clearLand(one);
            }
        }
        woods.push_back({a.rect, reach});
    }
    mapforest::PaintForest(canvas.image(), woods);
}

// ---------------------------------------------------------------- marsh

// Nine lanes of upright bars, blue and green by turns, over 0804 and 0805;
// each lane's bar lengths, from the top, add up to the area's 126 rows.
struct MarshLane {
    bool blueFirst;
    std::array<int, 4> bars; // 0 = no more bars
};
constexpr int kMarshTop = 244, kMarshBottom = 369, kMarshLeft = 516;
constexpr int kMarshLaneWidth = 5, kMarshLanePitch = 7;
constexpr MarshLane kMarsh[] = {
    {true, {30, 36, 31, 29}},  {false, {41, 42, 43, 0}},  {true, {35, 29, 33, 29}},
    {false, {33, 30, 30, 33}}, {true, {43, 40, 43, 0}},   {false, {31, 33, 33, 29}},
    {true, {40, 43, 43, 0}},   {false, {29, 31, 36, 30}}, {true, {36, 29, 32, 29}},
};
constexpr bool LanesFill() {
    for (const MarshLane& lane : kMarsh) {
        int sum = 0;
        for (int bar : lane.bars)
            sum += bar;
        if (sum != kMarshBottom - kMarshTop + 1) return false;
    }
    return true;
}
static_assert(LanesFill());

void PaintMarsh(Canvas& canvas) {
    for (int k = 0; k < int(std::size(kMarsh)); ++k) {
        const MarshLane& lane = kMarsh[k];
        const int left = kMarshLeft + k * kMarshLanePitch;
        int y = kMarshTop;
        bool blue = lane.blueFirst;
        for (int bar : lane.bars) {
            for (int row = y; row < y + bar; ++row)
                for (int x = left; x < left + kMarshLaneWidth; ++x)
                    // The gaps between the cells stay ground.
                    if (canvas.At(x, row) == kCell)
                        canvas.Plot(x, row, blue ? kMarshBlue : kMarshGreen);
            y += bar;
            blue = !blue;
        }
    }
}

// ---------------------------------------------------------------- rivers

constexpr double kRiverWidth = 10;

std::vector<Band> WesternRiver() {
    constexpr double w = kRiverWidth;
    std::vector<Band> r;
    // Rises two rows above 0201, between 0201 and 0301, wider at its source.
    const QPointF source = Corner("0200/0201/0301");
    r.push_back(Band(QPointF(source.x(), source.y() - 1), 12)
                    .To(SidePoint("0201/0301", 0.2), 12)
                    .Along("0201/0301", 11)
                    .Along("0201/0302", w)
                    .Along("0202/0302", w)
                    .Along("0202/0303", w)
                    // Across the top of 0203, below its id.
                    .To(InCell("0203", 52, 22), w)
                    .To(Corner("0103/0104/0203"), w)
                    .Inside("0104/0203", "0203", w)
                    .Inside("0104/0204", "0204", w)
                    .Inside("0105/0204", "0204", w)
                    .Along("0105/0205", w)
                    .Along("0106/0205", w)
                    .Along("0106/0206", w)
                    .Along("0107/0206", w)
                    .Along("0107/0207", w)
                    .Along("0108/0207", w)
                    .Along("0108/0208", w)
                    .Along("0109/0208", w)
                    .Along("0109/0209", w)
                    .Along("0109/0110", w)
                    .FlatStart());
    r.push_back(Band(Corner("0106/0107/0206"), w).Along("0106/0107", w));
    // This branch passes above 0306's id, so it is narrow all the way: a
    // change of width along a straight stretch would show as a step in its edge.
    constexpr double narrow = Band::kAboveIdWidth;
    r.push_back(Band(Corner("0105/0204/0205"), narrow)
                    .Along("0204/0205", narrow)
                    .To(InCell("0305", 12, 58), narrow)
                    .AboveId("0305/0306", "0306")
                    .Along("0306/0405", narrow)
                    .Along("0405/0406", narrow)
                    .Along("0405/0506", narrow)
                    .Along("0405/0505", narrow)
                    .Along("0404/0505", narrow));
    r.push_back(Band(Corner("0108/0207/0208"), w)
                    .To(SidePoint("0207/0208", 0.7), w)
                    .To(SidePoint("0208/0308", 0.55), w)
                    .To(SidePoint("0308/0309", 0.72), w)
                    .To(Corner("0309/0408/0409"), w)
                    .Inside("0408/0409", "0408", w)
                    .Along("0409/0509", w)
                    .Along("0409/0510", w)
                    .Along("0410/0510", w)
                    .Along("0410/0511", w)
                    .FlatEnd());
    return r;
}

// The last stretch of the eastern river's southern course, which crosses red
// line 1 at the corner 0407/0507/0508 and so is painted over it.
Band EasternRiverCrossing() {
    constexpr double w = kRiverWidth;
    return Band(InCell("0507", 5, 56), w)
        .To(Corner("0407/0507/0508") + QPointF(6, 0), w)
        .To(Corner("0407/0507/0508"), w)
        .To(InCell("0407", 67, 32), w);
}

std::vector<Band> EasternRiver() {
    constexpr double w = kRiverWidth;
    constexpr double wide = 16; // around 0704 and 0705
    // Where it meets the sea, along 0803/0804: wide, but clear of 0804's id.
    constexpr double mouth = 14;
    // Kept clear of the marsh bars in 0804 and 0805.
    const QPointF offMarsh(-2, 0);
    std::vector<Band> r;
    r.push_back(Band(Corner("0803/0804/0904"), mouth).Along("0803/0804", mouth));
    // North arm; it stops at the bottom of 0604, short of side 0605/0705.
    r.push_back(Band(Corner("0704/0803/0804"), w)
                    .Along("0704/0803", w)
                    .Inside("0703/0704", "0703", w)
                    .Inside("0603/0704", "0603", w)
                    .Inside("0604/0704", "0604", w)
                    .Inside("0604/0705", "0604", w)
                    .FlatEnd());
    // South arm, down to the second fork at 0605/0705/0706.
    r.push_back(Band(Corner("0704/0803/0804"), wide)
                    .Along("0704/0804", wide, offMarsh)
                    .Along("0705/0804", wide, offMarsh)
                    .Along("0705/0805", wide, offMarsh)
                    .Along("0705/0706", w));
    r.push_back(Band(Corner("0605/0705/0706"), w)
                    .Along("0605/0706", w)
                    .Along("0606/0706", w)
                    .Along("0606/0707", w)
                    .Along("0607/0707", w)
                    .Along("0607/0708", w)
                    // West across the top of 0608, under its id.
                    .To(InCell("0608", 48, 23), w)
                    .To(SidePoint("0508/0608", 0.72), w)
                    .To(SidePoint("0508/0509", 0.74), Band::kAboveIdWidth)
                    .AboveId("0508/0509", "0509")
                    .FlatEnd());
    r.push_back(Band(Corner("0605/0705/0706"), w)
                    .To(InCell("0605", 52, 56), w)
                    .Along("0605/0606", w)
                    .To(SidePoint("0506/0606", 0.35), w)
                    .To(InCell("0506", 36, 54), w)
                    .To(SidePoint("0506/0507", 0.2), w)
                    .To(InCell("0507", 6, 10), w)
                    .Inside("0406/0507", "0507", w)
                    .Inside("0407/0507", "0507", w));
    r.push_back(EasternRiverCrossing());
    return r;
}

// ---------------------------------------------------------------- red lines

// Three pixels wide: the side's gap and the last pixel column or row of the
// cell left of or above it, from corner block to corner block.
QRect RedStrip(const char* side) {
    const Side s = SideOf(side);
    if (s.upright)
        return QRect(QPoint(s.from.x() - 1, s.from.y()), QPoint(s.to.x() + 1, s.to.y() + 1));
    return QRect(QPoint(s.from.x(), s.from.y() - 1), QPoint(s.to.x() + 1, s.to.y() + 1));
}

const std::vector<std::vector<const char*>>& RedLines() {
    static const std::vector<std::vector<const char*>> lines = {
        {"0703/0803", "0703/0704", "0603/0704", "0604/0704", "0604/0705", "0604/0605", "0505/0605",
         "0506/0605", "0506/0606", "0506/0507", "0406/0507", "0407/0507", "0407/0508", "0408/0508",
         "0408/0509", "0409/0509", "0409/0510", "0409/0410", "0310/0410", "0311/0410"},
        {"0308/0309", "0208/0309", "0209/0309", "0309/0310", "0309/0408", "0408/0409", "0310/0409",
         "0409/0410", "0409/0509", "0409/0510"},
        {"0509/0510", "0509/0609", "0608/0609", "0608/0709", "0708/0709", "0708/0808", "0807/0808",
         "0709/0808", "0808/0809"},
        {"0803/0804", "0704/0804", "0705/0804", "0705/0805", "0706/0805", "0805/0806"},
    };
    return lines;
}

void PaintRedLines(Canvas& canvas) {
    for (const auto& line : RedLines())
        for (const char* side : line)
            canvas.Fill(RedStrip(side) & GridBox(), kRed);
}

// ---------------------------------------------------------------- symbols

struct Ring {
    const char* cell;
    int cx, cy; // centre column and row from the cell's top-left
};
constexpr Ring kRings[] = {{"0310", 35, 31}, {"0311", 31, 32}, {"0409", 31, 32}};

// 61 pixels across, 62 high, 9 to 10 thick.
void PaintRing(Canvas& canvas, const Ring& ring) {
    const QRect cell = CellRect(ring.cell);
    const int left = cell.left() + ring.cx - 30, top = cell.top() + ring.cy - 31;
    const double mx = left + 30.5, my = top + 31.0;
    auto within = [&](int x, int y, double a, double b) {
        const double dx = (x + 0.5 - mx) / a, dy = (y + 0.5 - my) / b;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = top; y < top + 62; ++y)
        for (int x = left; x < left + 61; ++x)
            if (within(x, y, 30.5, 31.0) && !within(x, y, 21.0, 21.5)) canvas.Plot(x, y, kDark);
}

// 36 x 41 with corners rounded to a radius of 6, outlined in black.
void PaintBrownSquare(Canvas& canvas, const char* id) {
    const QRect cell = CellRect(id);
    const QRect box(cell.left() + 15, cell.top() + 16, 36, 41);
    constexpr double radius = 6;
    auto inside = [&](int x, int y) {
        if (!box.contains(x, y)) return false;
        const double px = x + 0.5, py = y + 0.5;
        const double cx = std::clamp(px, box.left() + radius, box.right() + 1 - radius);
        const double cy = std::clamp(py, box.top() + radius, box.bottom() + 1 - radius);
        return std::hypot(px - cx, py - cy) <= radius;
    };
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            canvas.Plot(x, y, edge ? kBlack : kBrown);
        }
    }
}

struct SmallSquare {
    const char* cell;
    int dx, dy; // top-left from the cell's top-left
    QRgb colour;
};
constexpr SmallSquare kSmallSquares[] = {
    {"0202", 34, 30, kRed}, {"0706", 38, 29, kRed}, {"0702", 37, 24, kDark}};

void PaintSymbols(Canvas& canvas) {
    for (const Ring& ring : kRings)
        PaintRing(canvas, ring);
    PaintBrownSquare(canvas, "0507");
    PaintBrownSquare(canvas, "0508");
    for (const SmallSquare& s : kSmallSquares) {
        const QRect cell = CellRect(s.cell);
        canvas.Fill(QRect(cell.left() + s.dx, cell.top() + s.dy, 13, 13), s.colour);
    }
}

// ---------------------------------------------------------------- arrows

// 14 x 31, pointing up: a head widening from 1 pixel at the tip to 14 over
// 16 rows, then a shaft 3 pixels wide and 15 rows long.
void PaintArrow(Canvas& canvas, QPoint topLeft) {
    constexpr int tip = 6;
    for (int i = 0; i < 16; ++i) {
        const int from = tip - int(std::lround(6.0 * i / 15));
        const int to = tip + int(std::lround(7.0 * i / 15));
        for (int x = from; x <= to; ++x)
            canvas.Plot(topLeft.x() + x, topLeft.y() + i, kBlack);
    }
    for (int i = 16; i < 31; ++i)
        for (int x = tip - 1; x <= tip + 1; ++x)
            canvas.Plot(topLeft.x() + x, topLeft.y() + i, kBlack);
}

void PaintArrows(Canvas& canvas) {
    // Under columns 05, 06, 07 and 08.
    for (const QPoint p : {QPoint(323, 735), QPoint(394, 701), QPoint(465, 734), QPoint(540, 703)})
        PaintArrow(canvas, p);
}

} // namespace

QImage DrawMap() {
    Canvas canvas;
    PaintCells(canvas);
    const Band coast = CoastLine();
    PaintSea(canvas, coast);
    PaintForests(canvas);
    PaintMarsh(canvas);
    // Rivers over the forest, red lines over both, except where the eastern
    // river crosses red line 1 at the corner 0407/0507/0508.
    for (const Band& b : WesternRiver())
        Paint(canvas, b, kRiver);
    for (const Band& b : EasternRiver())
        Paint(canvas, b, kRiver);
    PaintRedLines(canvas);
    Paint(canvas, EasternRiverCrossing(), kRiver);
    Paint(canvas, coast, kBlack);
    PaintSymbols(canvas);
    PaintArrows(canvas);
    // The ids last: nothing may cover them.
    for (const Cell& cell : AllCells())
        PaintId(canvas, cell);
    return canvas.image();
}
