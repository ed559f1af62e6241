// The map's grid: where a cell, the side between two cells and the corner where
// three cells meet lie in pixels. Every feature of the map is placed through
// these, by cell ids such as "0203", "0201/0301" or "0202/0203/0303".
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

namespace mapgrid {

inline constexpr int kWidth = 589;
inline constexpr int kHeight = 794;
inline constexpr int kColumns = 8;
inline constexpr int kCellWidth = 70;
inline constexpr int kCellHeight = 64;
inline constexpr int kPitchX = 72;
inline constexpr int kPitchY = 66;

struct Cell {
    int col = 0;
    int row = 0;
};

// Rows in a column: odd columns hold 11 cells, even ones 10.
int RowsIn(int col);

// "0203" -> column 2, row 3. Cells just off the grid (column 00 or 09, row 00
// or one past the last) are accepted so that corners on the map's edge can be
// named like any other; a malformed id stops the drawing program.
Cell ParseCell(const char* id);

QRect CellRect(Cell cell);
QRect CellRect(const char* id);

// The 2-pixel gap strip between two neighbouring cells, running from the 2x2
// gap block of one end corner to that of the other. `from` and `to` are the
// top-left pixels of those blocks, `from` above (upright side) or left (level
// side) of `to`.
struct Side {
    QPoint from;
    QPoint to;
    bool upright = false;
};
Side SideOf(const char* ids); // "0201/0301"

// Top-left pixel of the 2x2 gap block where three cells meet.
QPoint CornerOf(const char* ids); // "0202/0203/0303"

// Continuous coordinates (pixel x covers x .. x+1) for freehand strokes.
QPointF CentreOf(QPoint gapBlock);            // middle of a 2x2 gap block
QPointF Corner(const char* ids);              // middle of a corner's gap block
QPointF SidePoint(const char* ids, double t); // along a side's middle line, 0 = from, 1 = to
QPointF InCell(const char* id, double dx, double dy); // offset from a cell's top-left

// The box that holds every cell; features that would run off the board stop at it.
QRect GridBox();

} // namespace mapgrid
