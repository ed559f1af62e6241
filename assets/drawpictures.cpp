// Draws the window's three pictures into the folder given on the command line.
#include <cstdio>

#include <QFile>
#include <QGuiApplication>

#include "bmp.h"
#include "chartfont.h"
#include "pictures.h"

namespace {
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    // Text needs the font database, which needs a (headless) application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures OUTPUT-FOLDER\n");
        return 2;
    }
    // Without the Japanese font the charts would show empty boxes; stop the
    // build instead.
    if (const QString problem = ChartFontProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "drawpictures: %s\n", qPrintable(problem));
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    constexpr int k96Dpi = 3779;
    if (!Write(dir + "/map.bmp", EncodeBmp24(DrawMap(), k96Dpi)) ||
        !Write(dir + "/terrain.bmp", EncodeBmp24(DrawTerrainChart(), 0)) ||
        !Write(dir + "/turnrecord.bmp", EncodeBmp24(DrawTurnRecord(), 0)))
        return 1;
    return 0;
}
