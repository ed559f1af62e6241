// Start-up cost of the program against a bare Qt Widgets program that shows a
// window of the same size with the map drawn at its top-left and one line of
// Japanese text in IPAPGothic, so that the font set-up every program with text
// pays counts on both sides.
//
//   startup_bench [--runs N] [--seconds S]     parent: prints medians and ratios
//   startup_bench --child real|bare FD         one start-up, reported on FD
//
// The parent starts each child afresh (fork, exec of this same executable), so
// loading the libraries, connecting to the X server and reading the fonts all
// count. It times from just before fork to the child's "painted" line on a
// pipe and takes the child's peak memory from wait4(). Both kinds of child are
// the same executable, so they load the same shared libraries; the difference
// between them is what the program does on top of a bare window.
//
// Needs an X server (DISPLAY); scripts/bench.sh starts Xvfb.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "basCommon.h"
#include "dice.h"
#include "form1.h"
#include "toolkit.h"

namespace {

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// ---------------------------------------------------------------- children

// Peak resident memory of this process so far, in KiB (the child's own view;
// the parent's figure comes from wait4).
long PeakRssKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// Watches every event of the application for the first Paint of a top-level
// window. The paint itself and the rest of that frame (the children, the flush
// to the X server) still run; a queued call then reports and ends the process
// at once, so no tear-down is timed or measured.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(int fd) : fd_(fd) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            paintNs_ = NowNs();
            QMetaObject::invokeMethod(
                this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    [[noreturn]] void Report() {
        const int64_t frameNs = NowNs();
        char line[128];
        const int n = std::snprintf(line, sizeof line, "painted %lld %lld %ld\n",
                                    static_cast<long long>(paintNs_),
                                    static_cast<long long>(frameNs), PeakRssKb());
        [[maybe_unused]] const ssize_t w = write(fd_, line, static_cast<size_t>(n));
        _exit(0);
    }

    int fd_;
    bool seen_ = false;
    int64_t paintNs_ = 0;
};

// The bare program: one plain window of the program's client size showing the
// same embedded map picture at its top-left and a line of Japanese text right
// of it.
class BareWindow : public QWidget {
  public:
    BareWindow() {
        setWindowTitle(QStringLiteral("bare"));
        resize(toolkit::TwipsToPixels(Form1::kClientWidthTwips),
               toolkit::TwipsToPixels(Form1::kClientHeightTwips));
        map_.load(QStringLiteral(":/pictures/map.bmp"));
        font_.setFamily(QStringLiteral("IPAPGothic"));
        font_.setPixelSize(16);
        font_.setBold(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, map_);
        p.setFont(font_);
        p.drawText(608, 120, QStringLiteral("閉じる"));
    }

  private:
    QPixmap map_;
    QFont font_;
};

int RunChild(const std::string& mode, int fd) {
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    FirstPaint watch(fd);
    app.installEventFilter(&watch);
    if (mode == "real") {
        // The program's own start-up, as main.cpp runs it.
        BasCommon common;
        toolkit::QtMessageBoxes boxes;
        ClockRandom random;
        return Main(common, Services{boxes, random});
    }
    BareWindow window;
    window.show();
    return QApplication::exec();
}

// ---------------------------------------------------------------- parent

struct Sample {
    double paintMs;  // exec to the first Paint event of the window
    double frameMs;  // exec to the end of that first frame
    double maxRssMb; // wait4's ru_maxrss
    double hwmMb;    // the child's own VmHWM, a cross-check
};

// Starts one child in `workDir` and waits for its report. Returns false (and
// says why) if it failed or took longer than `timeoutMs`.
bool RunOnce(const char* self, const char* mode, const std::string& workDir, int timeoutMs,
             Sample& out) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        return false;
    }
    const int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        close(fds[0]);
        const int fd = dup(fds[1]); // without O_CLOEXEC: survives the exec
        char fdText[16];
        int len = 0;
        for (int v = fd; len == 0 || v > 0; v /= 10)
            fdText[len++] = static_cast<char>('0' + v % 10);
        std::reverse(fdText, fdText + len);
        fdText[len] = '\0';
        if (chdir(workDir.c_str()) != 0) _exit(126);
        const char* args[] = {self, "--child", mode, fdText, nullptr};
        execv(self, const_cast<char* const*>(args));
        _exit(127);
    }
    close(fds[1]);

    std::string text;
    bool gotLine = false;
    for (;;) {
        const int left = timeoutMs - static_cast<int>((NowNs() - start) / 1'000'000);
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[256];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.find('\n') != std::string::npos) {
            gotLine = true;
            break;
        }
    }
    close(fds[0]);
    if (!gotLine) kill(pid, SIGKILL);

    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    if (!gotLine) {
        std::fprintf(stderr, "startup_bench: %s child gave no report (status 0x%x)\n", mode,
                     status);
        return false;
    }
    long long paintNs = 0, frameNs = 0;
    long hwmKb = 0;
    if (std::sscanf(text.c_str(), "painted %lld %lld %ld", &paintNs, &frameNs, &hwmKb) != 3) {
        std::fprintf(stderr, "startup_bench: %s child's report unreadable: %s\n", mode,
                     text.c_str());
        return false;
    }
    out.paintMs = static_cast<double>(paintNs - start) / 1e6;
    out.frameMs = static_cast<double>(frameNs - start) / 1e6;
    out.maxRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    out.hwmMb = static_cast<double>(hwmKb) / 1024.0;
    return true;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Min(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct Series {
    std::vector<double> paint, frame, rss, hwm;
    void Add(const Sample& s) {
        paint.push_back(s.paintMs);
        frame.push_back(s.frameMs);
        rss.push_back(s.maxRssMb);
        hwm.push_back(s.hwmMb);
    }
};

int RunParent(int runs, double seconds) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "startup_bench: no DISPLAY; run it under an X server "
                             "(scripts/bench.sh starts Xvfb)\n");
        return 2;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("readlink /proc/self/exe");
        return 2;
    }
    self[n] = '\0';

    // An empty working folder, so the program finds no save file to offer.
    char tmpl[] = "/tmp/zelvane-startup-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string workDir = tmpl;

    // One pair first, unmeasured: it fills the page cache and the font cache.
    Sample s{};
    bool ok = RunOnce(self, "real", workDir, 20000, s) && RunOnce(self, "bare", workDir, 20000, s);

    Series real, bare;
    const int64_t deadline = NowNs() + static_cast<int64_t>(seconds * 1e9);
    for (int i = 0; ok && i < runs && NowNs() < deadline; ++i) {
        // Alternate which goes first, so neither always follows the other.
        const bool realFirst = i % 2 == 0;
        for (int k = 0; k < 2 && ok; ++k) {
            const bool isReal = (k == 0) == realFirst;
            ok = RunOnce(self, isReal ? "real" : "bare", workDir, 20000, s);
            if (ok) (isReal ? real : bare).Add(s);
        }
    }

    std::error_code ec;
    const bool leftEmpty = std::filesystem::is_empty(workDir, ec);
    std::filesystem::remove_all(workDir, ec);
    if (!ok) return 1;
    if (!leftEmpty)
        std::fprintf(stderr, "startup_bench: note: the program left files in its working "
                             "folder\n");

    const size_t pairs = std::min(real.paint.size(), bare.paint.size());
    std::printf("Start-up, %zu fresh processes each (medians; min in brackets)\n", pairs);
    std::printf("  %-34s %10s %10s %8s\n", "", "program", "bare Qt", "ratio");
    auto row = [](const char* what, const std::vector<double>& a, const std::vector<double>& b,
                  const char* unit) {
        const double ma = Median(a), mb = Median(b);
        std::printf("  %-34s %7.1f %-2s %7.1f %-2s %8.2f   [%.1f / %.1f]\n", what, ma, unit, mb,
                    unit, mb > 0 ? ma / mb : 0.0, Min(a), Min(b));
    };
    row("exec to first window Paint", real.paint, bare.paint, "ms");
    row("exec to first frame done", real.frame, bare.frame, "ms");
    row("peak memory (wait4 ru_maxrss)", real.rss, bare.rss, "MB");
    row("peak memory (child VmHWM)", real.hwm, bare.hwm, "MB");
    auto verdict = [](double ratio) { return ratio <= 1.2 ? "met" : "MISSED"; };
    const double paintRatio = Median(real.paint) / Median(bare.paint);
    const double frameRatio = Median(real.frame) / Median(bare.frame);
    const double memRatio = Median(real.rss) / Median(bare.rss);
    std::printf("  goal, at most 1.20: first Paint %s (%.2f), first frame %s (%.2f), "
                "memory %s (%.2f)\n",
                verdict(paintRatio), paintRatio, verdict(frameRatio), frameRatio, verdict(memRatio),
                memRatio);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        if (mode != "real" && mode != "bare") return 2;
        return RunChild(mode, std::atoi(argv[3]));
    }
    int runs = 20;
    double seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1.0, std::atof(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    return RunParent(runs, seconds);
}
