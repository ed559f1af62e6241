// The digits of the cell ids: bold, 6 x 9 pixels, strokes 2 pixels wide, set
// at a 7-pixel advance. Drawn by hand so that every id looks the same on every
// machine, whatever fonts it has.
#pragma once

namespace mapdigits {

inline constexpr int kWidth = 6;
inline constexpr int kHeight = 9;
inline constexpr int kAdvance = 7;

// One string per digit, row by row from the top; '#' is ink.
inline constexpr const char* kGlyphs[10][kHeight] = {
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},
    {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "######"},
    {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
    {"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
    {".####.", "##..##", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", "..##..", "..##.."},
    {".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "##..##", ".####."},
};

inline constexpr bool Ink(int digit, int x, int y) {
    return kGlyphs[digit][y][x] == '#';
}

} // namespace mapdigits
