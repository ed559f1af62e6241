// The charts' lettering: the Japanese gothic the window also uses, drawn
// without smoothing so that the charts keep their few flat colours.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

inline constexpr char kChartFontFamily[] = "IPAPGothic";

QFont ChartFont(int pixelSize);

// Every text the two charts draw.
QStringList ChartTexts();

// Empty when the chart font is installed and holds every glyph the charts
// need; otherwise why not. Drawing without it would leave empty boxes.
QString ChartFontProblem();
