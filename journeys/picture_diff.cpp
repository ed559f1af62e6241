// Compares a screenshot with a picture placed at (X, Y) on it, within a
// visible width and height, leaving out the given rectangles (in picture
// pixels: the counters that lie over it). Prints the differing pixels' count
// and the first of them; exits 1 when any differ.
// Usage: picture_diff SHOT X Y PICTURE WIDTH HEIGHT [RX RY RW RH ...]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QImage>
#include <QRect>

int main(int argc, char** argv) {
    if (argc < 7 || (argc - 7) % 4 != 0) {
        std::fprintf(stderr,
                     "usage: picture_diff SHOT X Y PICTURE WIDTH HEIGHT [RX RY RW RH ...]\n");
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[1]));
    const QImage picture(QString::fromLocal8Bit(argv[4]));
    if (shot.isNull() || picture.isNull()) {
        std::fprintf(stderr, "picture_diff: cannot read the images\n");
        return 2;
    }
    const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    const int w = std::min(std::atoi(argv[5]), picture.width());
    const int h = std::min(std::atoi(argv[6]), picture.height());
    std::vector<QRect> skip;
    for (int i = 7; i + 3 < argc; i += 4)
        skip.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                          std::atoi(argv[i + 3]));
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool skipped = false;
            for (const QRect& r : skip)
                skipped = skipped || r.contains(x, y);
            if (skipped) continue;
            const QRgb a = picture.pixel(x, y);
            const QRgb b = shot.valid(x0 + x, y0 + y) ? shot.pixel(x0 + x, y0 + y) : 0;
            if ((a & 0xffffff) != (b & 0xffffff)) {
                if (differing == 0)
                    std::printf("first difference at (%d, %d): picture %06x, screen %06x\n", x, y,
                                a & 0xffffff, b & 0xffffff);
                ++differing;
            }
        }
    std::printf("%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}
