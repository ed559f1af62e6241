// The terrain effects chart and the turn record over the combat results
// table: ruled tables on white ground, lettered in black without smoothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QFontMetrics>
#include <QPainter>

#include "chartfont.h"
#include "pictures.h"

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kPaleYellow = 0xffffffcc;
constexpr QRgb kLightCyan = 0xffccffff;
constexpr QRgb kGrey = 0xffc0c0c0;

// A ruled table: where its lines stand. The outer frame is always solid;
// the lines inside are solid or dotted.
struct Grid {
    std::vector<int> xs, ys;
    bool dotted;
    int columns() const { return static_cast<int>(xs.size()) - 1; }
    int rows() const { return static_cast<int>(ys.size()) - 1; }
    // The pixels of a box between its lines.
    QRect Inside(int column, int row) const {
        return QRect(QPoint(xs[column] + 1, ys[row] + 1),
                     QPoint(xs[column + 1] - 1, ys[row + 1] - 1));
    }
};

void Fill(QImage& image, const QRect& box, QRgb colour) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            image.setPixel(x, y, colour);
}

void DrawLines(QImage& image, const Grid& grid) {
    const int left = grid.xs.front(), right = grid.xs.back();
    const int top = grid.ys.front(), bottom = grid.ys.back();
    // Dots count from each line's own first pixel. Gaps go down before any
    // dot, so that where two dotted lines cross the crossing stays black.
    for (const bool dots : {false, true}) {
        for (int i = 1; i < grid.columns(); ++i)
            for (int y = top; y <= bottom; ++y)
                if (!grid.dotted || ((y - top) % 2 == 0) == dots)
                    image.setPixel(grid.xs[i], y, dots || !grid.dotted ? kBlack : kWhite);
        for (int j = 1; j < grid.rows(); ++j)
            for (int x = left; x <= right; ++x)
                if (!grid.dotted || ((x - left) % 2 == 0) == dots)
                    image.setPixel(x, grid.ys[j], dots || !grid.dotted ? kBlack : kWhite);
    }
    for (int x = left; x <= right; ++x) {
        image.setPixel(x, top, kBlack);
        image.setPixel(x, bottom, kBlack);
    }
    for (int y = top; y <= bottom; ++y) {
        image.setPixel(left, y, kBlack);
        image.setPixel(right, y, kBlack);
    }
}

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "drawpictures: %s\n", why);
    std::exit(1);
}

// A text's black pixels, with their bounds taken from the pen's origin on
// the baseline.
struct Ink {
    QImage pixels;
    QRect bounds;
};

// Bold is the regular letters drawn twice, one pixel apart: the font has no
// bold face, and the engine's own emboldening at this size thickens some
// digits and not others.
Ink Render(const QString& text, const QFont& font, bool bold) {
    const QFontMetrics metrics(font);
    const int pad = font.pixelSize();
    QImage scratch(metrics.horizontalAdvance(text) + 2 * pad + 1, metrics.height() + 2 * pad,
                   QImage::Format_RGB32);
    scratch.fill(kWhite);
    const QPoint origin(pad, pad + metrics.ascent());
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.setPen(QColor(kBlack));
    painter.drawText(origin, text);
    if (bold) painter.drawText(origin + QPoint(1, 0), text);
    painter.end();

    QRect bounds;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x) {
            const QRgb c = scratch.pixel(x, y);
            if (c == kWhite) continue;
            // A grey edge would bring in colours the charts must not have.
            if (c != kBlack)
                Fail("chart text came out smoothed; the font engine ignored NoAntialias");
            bounds |= QRect(x, y, 1, 1);
        }
    if (bounds.isEmpty())
        Fail("chart text drew no pixels; is the Japanese font IPAPGothic installed?");
    return {scratch.copy(bounds), bounds.translated(-origin)};
}

enum class Align { Left, Centre };

struct Label {
    int column, row;
    QString text;
    bool bold;
    Align align;
};

// The first column's texts start this far right of its line.
constexpr int kLeftIndent = 4;

// Letters the labels into their boxes. All boxes of a grid share one
// baseline height, chosen so that the tallest letters sit centred; digits
// and kanji side by side then stand on the same line.
void DrawLabels(QImage& image, const Grid& grid, int pixelSize, const std::vector<Label>& labels) {
    std::vector<Ink> inks;
    int inkTop = 0, inkBottom = 0;
    for (const Label& label : labels) {
        inks.push_back(Render(label.text, ChartFont(pixelSize), label.bold));
        inkTop = std::min(inkTop, inks.back().bounds.top());
        inkBottom = std::max(inkBottom, inks.back().bounds.bottom());
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& label = labels[i];
        const Ink& ink = inks[i];
        const QRect box = grid.Inside(label.column, label.row);
        const int baseline = box.top() + (box.height() - (inkBottom - inkTop + 1)) / 2 - inkTop;
        const int left = label.align == Align::Left
                             ? grid.xs[label.column] + kLeftIndent
                             : box.left() + (box.width() - ink.bounds.width()) / 2;
        const QPoint at(left, baseline + ink.bounds.top());
        for (int y = 0; y < ink.pixels.height(); ++y)
            for (int x = 0; x < ink.pixels.width(); ++x)
                if (ink.pixels.pixel(x, y) == kBlack) image.setPixel(at + QPoint(x, y), kBlack);
    }
}

// ---- Terrain effects chart

const Grid kTerrainGrid{{0, 72, 144, 216}, {0, 18, 36, 54, 72, 90, 108, 126, 144, 162}, true};
constexpr int kTerrainTextPixels = 12;

std::vector<Label> TerrainLabels() {
    struct Row {
        const char* terrain;
        const char* movement;
        const char* defence;
    };
    static const Row rows[] = {
        {"", "移動コスト", "防御効果"},
        {"平地", "1", "0"},
        {"森林", "2", "1"},
        {"森林・台地", "2", "2"},
        {"森林・要塞", "2", "2"},
        {"河川", "+1", "A 1/2"},
        {"都市", "1", "2"},
        {"湿地帯", "2", "1"},
        // A full-width dash: an ASCII hyphen is too short to read as "none".
        {"3方向", "－", "A+1"},
    };
    std::vector<Label> labels;
    int r = 0;
    for (const Row& row : rows) {
        if (*row.terrain)
            labels.push_back({0, r, QString::fromUtf8(row.terrain), false, Align::Left});
        labels.push_back({1, r, QString::fromUtf8(row.movement), false, Align::Centre});
        labels.push_back({2, r, QString::fromUtf8(row.defence), false, Align::Centre});
        ++r;
    }
    return labels;
}

// ---- Turn record and combat results table

const Grid kTurnGrid{{29, 75, 121, 167, 213, 259, 305}, {12, 56, 100}, false};
const Grid kCombatGrid{
    {0, 29, 75, 121, 167, 213, 259, 305, 351, 397}, {117, 135, 153, 171, 189, 207, 225, 243}, true};
constexpr int kRecordTextPixels = 13;

const char* const kOdds[] = {"1:3", "1:2", "1:1", "2:1", "3:1", "4:1", "5:1", "6:1"};
const char* const kResults[6][8] = {
    {"AE", "A2", "A2", "A1", "EX", "D1", "D1", "D2"},
    {"AE", "A2", "A1", "EX", "D1", "D1", "D2", "DR"},
    {"A2", "A1", "EX", "D1", "D1", "D2", "DR", "DE½"},
    {"A2", "A1", "D1", "D1", "D2", "DR", "DE½", "DE"},
    {"A1", "EX", "D1", "D2", "DR", "DE½", "DE", "DE"},
    {"A1", "D1", "D2", "DR", "DE½", "DE", "DE", "DE"},
};

// Attacker losses on light cyan, defender losses on pale yellow, an
// exchange on white.
QRgb ResultFill(const QString& code) {
    if (code.startsWith(QLatin1Char('A'))) return kLightCyan;
    if (code.startsWith(QLatin1Char('D'))) return kPaleYellow;
    return kWhite;
}

std::vector<Label> TurnLabels() {
    std::vector<Label> labels;
    const char* const sides[] = {"Ger", "Fra"};
    for (int row = 0; row < 2; ++row) {
        labels.push_back({0, row, QString::fromLatin1(sides[row]), false, Align::Centre});
        for (int turn = 1; turn <= 5; ++turn)
            labels.push_back({turn, row, QString::number(turn), true, Align::Centre});
    }
    return labels;
}

std::vector<Label> CombatLabels() {
    std::vector<Label> labels;
    for (int c = 0; c < 8; ++c)
        labels.push_back({c + 1, 0, QString::fromLatin1(kOdds[c]), false, Align::Centre});
    for (int die = 1; die <= 6; ++die) {
        labels.push_back({0, die, QString::number(die), false, Align::Centre});
        for (int c = 0; c < 8; ++c)
            labels.push_back(
                {c + 1, die, QString::fromUtf8(kResults[die - 1][c]), false, Align::Centre});
    }
    return labels;
}

} // namespace

QStringList ChartTexts() {
    QStringList texts;
    for (const auto& labels : {TerrainLabels(), TurnLabels(), CombatLabels()})
        for (const Label& label : labels)
            texts << label.text;
    return texts;
}

QImage DrawTerrainChart() {
    QImage image(217, 163, QImage::Format_RGB32);
    image.fill(kWhite);
    for (int row = 1; row < kTerrainGrid.rows(); ++row)
        for (int column = 0; column < kTerrainGrid.columns(); ++column)
            Fill(image, kTerrainGrid.Inside(column, row), row % 2 ? kPaleYellow : kWhite);
    DrawLines(image, kTerrainGrid);
    DrawLabels(image, kTerrainGrid, kTerrainTextPixels, TerrainLabels());
    return image;
}

QImage DrawTurnRecord() {
    QImage image(398, 244, QImage::Format_RGB32);
    image.fill(kWhite);
    for (int column = 0; column < kTurnGrid.columns(); ++column) {
        Fill(image, kTurnGrid.Inside(column, 0), kGrey);
        Fill(image, kTurnGrid.Inside(column, 1), kLightCyan);
    }
    DrawLines(image, kTurnGrid);
    DrawLabels(image, kTurnGrid, kRecordTextPixels, TurnLabels());

    for (int die = 1; die <= 6; ++die)
        for (int c = 0; c < 8; ++c)
            Fill(image, kCombatGrid.Inside(c + 1, die),
                 ResultFill(QString::fromUtf8(kResults[die - 1][c])));
    DrawLines(image, kCombatGrid);
    DrawLabels(image, kCombatGrid, kRecordTextPixels, CombatLabels());
    return image;
}
