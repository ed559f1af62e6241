#include "mapforest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace mapforest {
namespace {

constexpr QRgb kGlint = 0xffecf6ee; // 236, 246, 238
constexpr double kSpacing = 6.0;    // between crown centres
constexpr std::uint32_t kSeed = 1106;

QRgb Mix(QRgb a, QRgb b, double t) {
    auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

struct Crown {
    double cx, cy, r;
    bool glints; // a crown in full sun: its top goes up to near white
    const Wood* wood;
};

// mt19937's output is fixed by the standard; the library's distributions are
// not, so the numbers are shaped here.
class Random {
  public:
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (engine_() / 4294967296.0); }

  private:
    std::mt19937 engine_{kSeed};
};

} // namespace

const std::vector<QRgb>& Shades() {
    static const std::vector<QRgb> shades = [] {
        std::vector<QRgb> s;
        // Every distinct colour on the way from the shade to the sunlit green...
        for (int i = 0; i <= 1000; ++i) {
            const QRgb c = Mix(kBase, kLight, i / 1000.0);
            if (s.empty() || s.back() != c) s.push_back(c);
        }
        // ...then evenly on to the glint.
        const int greens = static_cast<int>(s.size());
        const int glints = kShades - greens;
        for (int i = 1; i <= glints; ++i)
            s.push_back(Mix(kLight, kGlint, double(i) / glints));
        return s;
    }();
    return shades;
}

void PaintForest(QImage& image, const std::vector<Wood>& woods) {
    const std::vector<QRgb>& shades = Shades();
    Random random;
    std::vector<Crown> crowns;
    for (const Wood& wood : woods) {
        const QRect& area = wood.area;
        // A staggered grid of crowns, each nudged a little so no rows show.
        int line = 0;
        for (double y = area.top() + 2; y <= area.bottom() - 1; y += kSpacing * 0.87, ++line) {
            const double shift = (line % 2) * kSpacing / 2;
            for (double x = area.left() + 2 + shift; x <= area.right() - 1; x += kSpacing) {
                Crown c;
                c.cx = x + random.Uniform(-1.5, 1.5);
                c.cy = y + random.Uniform(-1.5, 1.5);
                c.r = random.Uniform(3.6, 5.4);
                c.glints = random.Uniform(0, 1) < 0.25;
                c.wood = &wood;
                crowns.push_back(c);
            }
        }
    }
    // Nearer crowns (lower on the map) overlap those behind them.
    std::stable_sort(crowns.begin(), crowns.end(),
                     [](const Crown& a, const Crown& b) { return a.cy < b.cy; });

    auto plot = [&](const Wood& wood, int x, int y, QRgb c) {
        if (image.rect().contains(x, y) && wood.reach.contains(QPoint(x, y)))
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = c;
    };
    for (const Wood& wood : woods)
        for (int y = wood.area.top(); y <= wood.area.bottom(); ++y)
            for (int x = wood.area.left(); x <= wood.area.right(); ++x)
                plot(wood, x, y, kBase);

    const int greenCount = [&] {
        int n = 0;
        while (n < kShades && shades[n] != kLight)
            ++n;
        return n + 1;
    }();
    for (const Crown& c : crowns) {
        // The sun stands to the upper left: the lit spot sits off the middle.
        const double lx = c.cx - 0.3 * c.r, ly = c.cy - 0.35 * c.r, lr = 0.55 * c.r;
        const int top = static_cast<int>(std::floor(c.cy - c.r));
        const int left = static_cast<int>(std::floor(c.cx - c.r));
        for (int y = top; y <= c.cy + c.r; ++y) {
            for (int x = left; x <= c.cx + c.r; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                if (std::hypot(px - c.cx, py - c.cy) > c.r) continue;
                const double u = 1.0 - std::hypot(px - lx, py - ly) / lr;
                int shade = 0;
                if (u > 0) {
                    const int brightest = c.glints ? kShades - 1 : greenCount - 1;
                    shade = static_cast<int>(
                        std::lround(std::pow(std::min(1.0, 1.2 * u), 1.3) * brightest));
                }
                plot(*c.wood, x, y, shades[shade]);
            }
        }
    }
}

} // namespace mapforest
