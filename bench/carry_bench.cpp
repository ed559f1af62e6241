// Cost of one carried move: a mouse move reaches the window, the held counter
// follows and is repainted. Measured against a bare Qt window that moves a
// plain 41x41 child widget over the same map picture, to the same positions,
// the same way, in the same run.
//
//   carry_bench [Google Benchmark flags]
//
// Both windows are shown side by side (the real one at 0,0, the bare one to
// its right; scripts/bench.sh gives Xvfb a screen wide enough for both).
// Repetitions of the two, 300 moves each, are interleaved in random order;
// the medians over the repetitions and their ratio are printed at the end.
//
// Needs an X server (DISPLAY); scripts/bench.sh starts Xvfb.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "basCommon.h"
#include "dice.h"
#include "fakes.h"
#include "form1.h"
#include "toolkit.h"

namespace {

// The pointer alternates between two points over the map, a short step
// apart as a hand moves it; the counter is held 20 px from its top-left.
constexpr QPoint kPointA(200, 300);
constexpr QPoint kPointB(210, 307);
constexpr int kGrabPixels = 20;
constexpr int kCarried = 1;
constexpr QPoint kBareWindowPos(1100, 0);
// Moves per repetition: some 20 ms of work, short enough for many
// repetitions to interleave.
constexpr int kMovesPerRepetition = 300;

// Counts Paint events of the watched widgets: a move has been shown once the
// update it caused has painted something.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;
};

// The bare window: the map at the top-left, one plain 41x41 child that
// follows the pointer with the same grab offset as a carried counter. It fills
// its background, so Qt treats it as opaque, as it does a counter.
class BareWindow : public QWidget {
  public:
    BareWindow() {
        setWindowTitle(QStringLiteral("bare"));
        setMouseTracking(true);
        resize(toolkit::TwipsToPixels(Form1::kClientWidthTwips),
               toolkit::TwipsToPixels(Form1::kClientHeightTwips));
        map_.load(QStringLiteral(":/pictures/map.bmp"));
        piece = new QWidget(this);
        piece->setAutoFillBackground(true);
        QPalette pal = piece->palette();
        pal.setColor(QPalette::Window, QColor(224, 224, 224));
        piece->setPalette(pal);
        piece->setGeometry(600, 552, 41, 41);
    }
    QWidget* piece = nullptr;

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawPixmap(e->rect(), map_, e->rect());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        piece->move(e->position().toPoint() - QPoint(kGrabPixels, kGrabPixels));
    }

  private:
    QPixmap map_;
};

// Processes events until at least one more Paint has happened than `before`.
// The paints of one update, and its flush to the X server, all happen inside
// one processEvents call, so when this returns the whole repaint is done.
// Returns false after a second without one.
bool WaitForPaint(const PaintCounter& counter, long before) {
    QElapsedTimer t;
    t.start();
    while (counter.paints == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (t.elapsed() > 1000) return false;
    }
    return true;
}

// Shows a window and waits until it has painted and the X server's first
// events have settled.
void ShowAndSettle(QWidget& window, const PaintCounter& counter) {
    const long before = counter.paints;
    window.show();
    if (!WaitForPaint(counter, before)) std::fprintf(stderr, "carry_bench: no paint after show\n");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// One carried move per iteration: a mouse move sent to `target` at the
// point of the alternation where `piece` is not, then events until the
// repaint is done. (Google Benchmark calls this several times, so the next
// point is read from where the piece stands.)
void CarryMoves(benchmark::State& state, QWidget& target, const QWidget& piece,
                const PaintCounter& counter) {
    const QPoint grab(kGrabPixels, kGrabPixels);
    for (auto _ : state) {
        const QPointF local(piece.pos() == kPointA - grab ? kPointB : kPointA);
        QMouseEvent move(QEvent::MouseMove, local, target.mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        const long before = counter.paints;
        QApplication::sendEvent(&target, &move);
        if (!WaitForPaint(counter, before)) {
            state.SkipWithError("no repaint after a move");
            break;
        }
    }
}

// Collects each repetition's time per move; the console shows only the
// aggregates (and errors), to keep the output short.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    explicit CollectingReporter(bool colour)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate || r.error_occurred) shown.push_back(r);
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            perMoveUs[r.run_name.function_name].push_back(r.real_accumulated_time /
                                                          static_cast<double>(r.iterations) * 1e6);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, std::vector<double>> perMoveUs;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

bool HasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, std::strlen(name)) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Defaults the command line may override: many short repetitions, in
    // random order, so that a burst of load elsewhere on the machine falls
    // on a few of either kind and the medians step over it.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=40";
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions);
    int bargc = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&bargc, args.data());
    if (benchmark::ReportUnrecognizedArguments(bargc, args.data())) return 2;

    int qargc = 1;
    QApplication app(qargc, argv);

    // The program's window as Main builds it. A box must never stall the
    // measurement (none is expected: the folder holds no save file), and the
    // idle die draws nothing.
    BasCommon common = testsupport::Started();
    testsupport::FakeMessageBoxes boxes;
    testsupport::FixedRandom random;
    Form1 form(common, Services{boxes, random});
    PaintCounter realPaints;
    form.installEventFilter(&realPaints);
    form.move(0, 0);
    form.Show();
    for (int n = 1; n <= kUnitCount; ++n)
        form.txtUnit[n]->installEventFilter(&realPaints);
    ShowAndSettle(form, realPaints);

    // Pick the counter up with a grab of 20 px: carried, its Left and Top are
    // then the pointer's position less 20 px, as for the bare piece.
    constexpr float grabTwips = kGrabPixels * toolkit::kTwipsPerPixel;
    form.txtUnit_MouseDown(kCarried, 1, 0, grabTwips, grabTwips);
    if (common.HeldUnit != kCarried) {
        std::fprintf(stderr, "carry_bench: the counter was not picked up\n");
        return 1;
    }

    BareWindow bare;
    PaintCounter barePaints;
    bare.installEventFilter(&barePaints);
    bare.piece->installEventFilter(&barePaints);
    bare.move(kBareWindowPos);
    ShowAndSettle(bare, barePaints);

    // Both start with their piece already at a point of the alternation.
    {
        QMouseEvent first(QEvent::MouseMove, QPointF(kPointB), form.mapToGlobal(QPointF(kPointB)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &first);
        QMouseEvent bareFirst(QEvent::MouseMove, QPointF(kPointB),
                              bare.mapToGlobal(QPointF(kPointB)), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&bare, &bareFirst);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const QPoint expected = kPointB - QPoint(kGrabPixels, kGrabPixels);
    if (form.txtUnit[kCarried]->pos() != expected || bare.piece->pos() != expected) {
        std::fprintf(stderr, "carry_bench: pieces at (%d,%d) and (%d,%d), expected (%d,%d)\n",
                     form.txtUnit[kCarried]->x(), form.txtUnit[kCarried]->y(), bare.piece->x(),
                     bare.piece->y(), expected.x(), expected.y());
        return 1;
    }

    benchmark::RegisterBenchmark(
        "carry/program",
        [&](benchmark::State& s) { CarryMoves(s, form, *form.txtUnit[kCarried], realPaints); })
        ->Iterations(kMovesPerRepetition)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        "carry/bare_qt", [&](benchmark::State& s) { CarryMoves(s, bare, *bare.piece, barePaints); })
        ->Iterations(kMovesPerRepetition)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);

    // Colour only on a terminal, and never when the command line says no.
    const bool colour = isatty(STDOUT_FILENO) && !HasFlag(argc, argv, "--benchmark_color=false");
    CollectingReporter reporter(colour);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& program = reporter.perMoveUs["carry/program"];
    const auto& baseline = reporter.perMoveUs["carry/bare_qt"];
    if (program.empty() || baseline.empty()) {
        std::fprintf(stderr, "carry_bench: a benchmark produced no result\n");
        return 1;
    }
    const double p = Median(program), b = Median(baseline);
    std::printf("\nCarried move, median of %zu / %zu repetitions\n", program.size(),
                baseline.size());
    std::printf("  program (Form1, counter %d)     %8.1f us per move\n", kCarried, p);
    std::printf("  bare Qt (plain 41x41 widget)    %8.1f us per move\n", b);
    std::printf("  ratio                           %8.2f   goal: at most 1.20, %s\n", p / b,
                p / b <= 1.2 ? "met" : "MISSED");
    return 0;
}
