// Arbitrary bytes as the save file: HasSaveData, ReadSaveFile and the
// saved-game step must neither crash nor hang, and what they report must
// hang together. Runs in a temporary folder of its own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "savedgame.h"
#include "savefile.h"

namespace {

class YesBox : public MsgBoxService {
  public:
    int MsgBox(const QString&, int, const QString&) override {
        ++shown;
        return vbYes;
    }
    int shown = 0;
};

class Board : public CounterBoard {
  public:
    float UnitLeft(int n) const override { return left[Checked(n)]; }
    float UnitTop(int n) const override { return top[Checked(n)]; }
    void SetUnitLeft(int n, float v) override { left[Checked(n)] = v; }
    void SetUnitTop(int n, float v) override { top[Checked(n)] = v; }
    void UnitToFront(int n) override { Checked(n); }
    float left[kUnitCount + 1] = {};
    float top[kUnitCount + 1] = {};

  private:
    static int Checked(int n) {
        if (n < 1 || n > kUnitCount) std::abort();
        return n;
    }
};

std::string folder;

void RemoveFolder() {
    ::unlink((folder + "/" + kSaveFileName).c_str());
    ::rmdir(folder.c_str());
}

void Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char tmpl[] = "/tmp/zlv-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl) || ::chdir(tmpl) != 0) {
        std::perror("temporary folder");
        std::exit(1);
    }
    folder = tmpl;
    std::atexit(RemoveFolder);
    return 0;
}

namespace {

// One save file through both readers and the step.
void Exercise(const std::string& bytes) {
    const int fd = ::open(kSaveFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0) {
        std::perror("writing the input");
        std::abort();
    }

    BasCommon common;
    common.InitStackOrder();
    const bool has = HasSaveData(common);
    std::string positions, stacking;
    const bool read = ReadSaveFile(common, positions, stacking);
    // A file that passes the reader starts with the magic, so it is a saved game.
    Expect(!read || has, "ReadSaveFile accepted a file HasSaveData refused");
    Expect(positions.size() <= kMaxItemBytes && stacking.size() <= kMaxItemBytes,
           "an item beyond the bound");
    Expect(read || (positions.empty() && stacking.empty()), "lines filled on a failed read");

    Board board;
    YesBox box;
    const LoadOutcome outcome = SavedGameStep(common, box, board);
    if (!has) {
        Expect(outcome == LoadOutcome::Skipped && box.shown == 0, "asked without a saved game");
        return;
    }
    if (outcome == LoadOutcome::Loaded) {
        Expect(read, "loaded a file the reader refuses");
        Expect(box.shown == 1, "a load showed more than its question");
        Expect(common.HeldUnit == 0, "a counter left held");
        Expect(common.StackTop >= 19, "StackTop lowered");
        std::set<int32_t> stamps;
        for (int n = 1; n <= kUnitCount; ++n) {
            Expect(common.StackStamp[n] >= 1 && common.StackStamp[n] <= common.StackTop,
                   "stamp out of range");
            stamps.insert(common.StackStamp[n]);
        }
        Expect(stamps.size() == kUnitCount, "two counters share a stamp");
    } else {
        Expect(outcome == LoadOutcome::Failed && box.shown == 2,
               "a failed load must show the question and the message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Exercise(bytes);
    // The same bytes behind a header that states the right length, so that
    // they reach the taking apart of the positions and stacking lines.
    char header[32];
    std::snprintf(header, sizeof header, "ZLV010 %08zu\r\n", size + 17);
    Exercise(header + bytes);
    return 0;
}
