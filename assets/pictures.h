// The three pictures of the window, drawn at build time.
#pragma once

#include <QImage>

QImage DrawMap();          // 589 x 794, the window's background
QImage DrawTerrainChart(); // 217 x 163, shown in Picture2
QImage DrawTurnRecord();   // 398 x 244, turn record above the combat results table
