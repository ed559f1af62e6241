/*
 * Turns cell ids into pixel geometry on a grid of 70 x 64 cells set 72 pixels apart across and 66
 * down. Even columns sit 33 pixels lower than odd ones, and each pitch leaves a 2-pixel gap
 * between cells. ParseCell checks and decodes ids and CellRect places a cell. SideOf and CornerOf
 * work out gap strips and gap blocks from neighbouring cells' rectangles, and the point helpers
 * turn those blocks into continuous coordinates. Any id that breaks these rules stops the program
 * through qFatal.
 */
#include "mapgrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <QtGlobal>

namespace mapgrid {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits "a/b" or "a/b/c" into cells; n is the expected count.
template <int n> std::array<Cell, n> ParseIds(const char* ids) {
    std::array<Cell, n> cells{};
    // Each id takes four digits and each joint one slash, so n ids need 5n-1 characters: two give
    // 9, as in "0201/0301".
    if (std::strlen(ids) != static_cast<size_t>(5 * n - 1))
        qFatal("map: malformed ids \"%s\"", ids);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && ids[5 * i - 1] != '/') qFatal("map: malformed ids \"%s\"", ids);
        char id[5];
        std::memcpy(id, ids + 5 * i, 4);
        id[4] = '\0';
        cells[i] = ParseCell(id);
    }
    return cells;
}

int Top(Cell c) {
    return CellRect(c).top();
}
int Bottom(Cell c) {
    return CellRect(c).bottom();
}

} // namespace

int RowsIn(int col) {
    return col % 2 == 1 ? 11 : 10;
}

Cell ParseCell(const char* id) {
    if (std::strlen(id) != 4 || !IsDigit(id[0]) || !IsDigit(id[1]) || !IsDigit(id[2]) ||
        !IsDigit(id[3]))
        qFatal("map: malformed cell id \"%s\"", id);
    const Cell cell{(id[0] - '0') * 10 + (id[1] - '0'), (id[2] - '0') * 10 + (id[3] - '0')};
    // Column 0 and row 0 pass, since digits cannot be negative; column 9 and one row past RowsIn
    // are the highest accepted.
    if (cell.col > kColumns + 1 || cell.row > RowsIn(cell.col) + 1)
        qFatal("map: cell \"%s\" lies too far off the grid", id);
    return cell;
}

QRect CellRect(Cell cell) {
    // Example: "0203" gives x = 6 + 72 = 78 and y = 39 + 2 * 66 = 171, so the cell spans 78..147
    // across and 171..234 down.
    const int x = 6 + kPitchX * (cell.col - 1);
    const int y = (cell.col % 2 == 1 ? 6 : 39) + kPitchY * (cell.row - 1);
    return QRect(x, y, kCellWidth, kCellHeight);
}

QRect CellRect(const char* id) {
    return CellRect(ParseCell(id));
}

Side SideOf(const char* ids) {
    auto [a, b] = ParseIds<2>(ids);
    if (a.col == b.col) {
        if (a.row > b.row) std::swap(a, b);
        if (b.row != a.row + 1) qFatal("map: %s is not a side", ids);
        const QRect upper = CellRect(a);
        const int gy = upper.bottom() + 1;
        return {QPoint(upper.left() - 2, gy), QPoint(upper.right() + 1, gy), false};
    }
    if (a.col > b.col) std::swap(a, b);
    if (b.col != a.col + 1) qFatal("map: %s is not a side", ids);
    // Odd columns start at y 6 and even ones at 39, so 0101 spans 6..69 and 0201 spans 39..102,
    // sharing rows 39..69.
    const int top = std::max(Top(a), Top(b));
    const int bottom = std::min(Bottom(a), Bottom(b));
    // Neighbours across columns overlap by the 31 rows of a half edge.
    if (bottom - top + 1 != 31) qFatal("map: %s is not a side", ids);
    const int gx = CellRect(a).right() + 1;
    return {QPoint(gx, top - 2), QPoint(gx, bottom + 1), true};
}

QPoint CornerOf(const char* ids) {
    const auto cells = ParseIds<3>(ids);
    // Two of the three cells stand one above the other; the third is beside them.
    for (int i = 0; i < 3; ++i) {
        const Cell& odd = cells[i];
        const Cell& p = cells[(i + 1) % 3];
        const Cell& q = cells[(i + 2) % 3];
        if (p.col != q.col || std::abs(p.row - q.row) != 1 || std::abs(odd.col - p.col) != 1)
            continue;
        const Cell& upper = p.row < q.row ? p : q;
        const int gy = Bottom(upper) + 1;
        // The lone cell must cover both gap rows below the upper cell. Example "0202/0203/0303":
        // 0202 ends at 168, so gy = 169; 0303 spans 138..201 and lies right of column 2, giving gx
        // = 147 + 1 = 148.
        if (Top(odd) > gy || Bottom(odd) < gy + 1) break;
        const int gx = odd.col > p.col ? CellRect(p).right() + 1 : CellRect(p).left() - 2;
        return QPoint(gx, gy);
    }
    qFatal("map: %s is not a corner", ids);
}

QPointF CentreOf(QPoint gapBlock) {
    return QPointF(gapBlock.x() + 1, gapBlock.y() + 1);
}

QPointF Corner(const char* ids) {
    return CentreOf(CornerOf(ids));
}

QPointF SidePoint(const char* ids, double t) {
    const Side side = SideOf(ids);
    const QPointF a = CentreOf(side.from), b = CentreOf(side.to);
    return a + (b - a) * t;
}

QPointF InCell(const char* id, double dx, double dy) {
    const QRect r = CellRect(id);
    return QPointF(r.left() + dx, r.top() + dy);
}

QRect GridBox() {
    // Column 8 ends at 6 + 7 * 72 + 69 = 579; an odd column's eleventh row ends at 6 + 10 * 66 +
    // 63 = 729.
    return QRect(QPoint(6, 6), QPoint(579, 729));
}

} // namespace mapgrid
