// Prints the colour of each pixel asked for in a screenshot, one "r,g,b" a line.
// Usage: pixel FILE X Y [X Y ...]
#include <cstdio>
#include <cstdlib>

#include <QImage>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: pixel FILE X Y [X Y ...]\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "pixel: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
        if (!image.valid(x, y)) {
            std::printf("outside\n");
            continue;
        }
        const QRgb c = image.pixel(x, y);
        std::printf("%d,%d,%d\n", qRed(c), qGreen(c), qBlue(c));
    }
    return 0;
}
