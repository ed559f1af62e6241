// Two kinds of input, told apart by the first byte:
//
//  - 'R' and a board state: the prompts save it with scripted answers and
//    the saved-game step loads it back; every place must come back as its
//    five-character field keeps it, and the whole stacking order as it was.
//  - anything else is a save file: HasSaveData, ReadSaveFile and the
//    saved-game step must neither crash nor hang, and what they report must
//    hang together.
//
// Runs in a temporary folder of its own, on a memory file system where there
// is one, so that the writer's syncs cost little. The folder goes when the
// process ends, however it ends.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "fakes.h"
#include "savedgame.h"
#include "savefile.h"
#include "savefolder.h"

namespace {

using testsupport::FakeMessageBoxes;
using Boxes = std::vector<FakeMessageBoxes::Box>;

// Answers every box from a script, then Yes.
FakeMessageBoxes Answering(std::deque<BoxAnswer> answers = {}) {
    return FakeMessageBoxes(std::move(answers), BoxAnswer::Yes);
}

using testsupport::FakeBoard;
using testsupport::Listing;
using testsupport::Ranking;
using testsupport::Started;

std::string folder;
// The current folder at start, where libFuzzer writes a failing input unless
// given -artifact_prefix.
std::string startFolder;

// Removes what the target makes in its folder (the save file and the
// writer's temporary files beside it), then the folder. Anything else in it
// is a failing input that libFuzzer wrote there: that stays, and the folder
// is named.
void RemoveFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> ours;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(kSaveFileName)) ours.push_back(it->path());
    for (const auto& path : ours)
        fs::remove(path, ec);
    if (::rmdir(folder.c_str()) != 0 && errno == ENOTEMPTY)
        std::fprintf(stderr, "kept %s: it holds a file the target did not make\n", folder.c_str());
}

// A crash, a sanitizer's report, a time-out or a kill ends the process
// without its atexit handlers. A child process removes the folder once the
// pipe's write end, held by this process alone, closes: when this process
// has ended, by whatever road.
void RemoveFolderAtEnd() {
    std::atexit(RemoveFolder);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe for the clean-up");
        return;
    }
    const pid_t pid = ::fork();
    if (pid < 0) std::perror("fork for the clean-up");
    if (pid == 0) {
        ::close(fds[1]);
        // Ctrl-C reaches the whole process group; the clean-up must outlive it.
        for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            ::signal(sig, SIG_IGN);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        char byte;
        while (::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        RemoveFolder();
        ::_exit(0); // no atexit handlers, no leak check of a copy
    }
    ::close(fds[0]);
}

void Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        // abort() runs no atexit handlers. Back in the start folder, the
        // failing input that libFuzzer writes lands where it says.
        if (::chdir(startFolder.c_str()) != 0) std::perror("back to the start folder");
        RemoveFolder();
        std::abort();
    }
}

bool SaveFileExists() {
    return ::access(kSaveFileName, F_OK) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    startFolder = std::filesystem::current_path(ec).string();
    std::string tmpl = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    tmpl += "/zlv-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data()) || ::chdir(tmpl.c_str()) != 0) {
        std::perror("temporary folder");
        std::exit(1);
    }
    folder = tmpl;
    RemoveFolderAtEnd();
    return 0;
}

namespace {

// ------------------------------------------------------------ save files

// One save file through both readers and the step.
void Exercise(const std::string& bytes) {
    const int fd = ::open(kSaveFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0) {
        std::perror("writing the input");
        std::abort();
    }

    BasCommon common = Started();
    const bool has = HasSaveData(common);
    // Only a file without items, or one whose first item is NO-DATA, holds
    // no saved game; one the reader cannot take in is still offered.
    if (!has) {
        const std::string_view rest =
            std::string_view(bytes).substr(std::min(bytes.find_first_not_of(' '), bytes.size()));
        // Unquoted, quoted, or behind a quote left open to the end.
        Expect(rest.empty() || rest.starts_with("NO-DATA") || rest.starts_with("\"NO-DATA\"") ||
                   rest == "\"NO-DATA",
               "a file with a first item taken for no saved game");
    }
    std::string positions, stacking;
    const bool read = ReadSaveFile(common, positions, stacking);
    // A file that passes the reader starts with the magic, so it is a saved game.
    Expect(!read || has, "ReadSaveFile accepted a file HasSaveData refused");
    Expect(positions.size() <= kMaxItemBytes && stacking.size() <= kMaxItemBytes,
           "an item beyond the bound");
    Expect(read || (positions.empty() && stacking.empty()), "lines filled on a failed read");

    FakeBoard board;
    FakeMessageBoxes box = Answering();
    const LoadOutcome outcome = SavedGameStep(common, box, board);
    if (!has) {
        Expect(outcome == LoadOutcome::Skipped && box.boxes.empty(), "asked without a saved game");
        return;
    }
    if (outcome == LoadOutcome::Loaded) {
        Expect(read, "loaded a file the reader refuses");
        Expect(box.boxes == Boxes{testsupport::kLoadQuestion},
               "a load showed more than its question");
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
        Expect(outcome == LoadOutcome::Failed &&
                   box.boxes == Boxes{testsupport::kLoadQuestion, testsupport::kLoadFailed},
               "a failed load must show the question and the message");
    }
}

void SaveFileInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Exercise(bytes);
    // The same bytes behind a header that states the right length, so that
    // they reach the taking apart of the positions and stacking lines.
    char header[32];
    std::snprintf(header, sizeof header, "ZLV010 %08zu\r\n", size + 17);
    Exercise(header + bytes);
}

// ------------------------------------------------------------ round trip

// The input front to back; past its end every byte is 0.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | Byte();
        return w;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A position across all that a field holds (-9999 to 99999) and past both
// ends: whole values, halves, other fractions, the 32-bit range, and any
// single-precision value at all (infinities and NaN among them).
float DecodePosition(Bytes& in) {
    const uint8_t kind = in.Byte();
    const uint32_t w = in.Word();
    const int32_t whole = -10100 + static_cast<int32_t>(w % 110200); // -10100 .. 100099
    switch (kind % 6) {
    case 0:
        return static_cast<float>(whole);
    case 1:
        return static_cast<float>(whole) + 0.5f;
    case 2:
        return static_cast<float>(whole + (kind >> 3) / 32.0);
    case 3:
        return static_cast<float>(static_cast<int32_t>(w));
    case 4: {
        float any;
        std::memcpy(&any, &w, sizeof any);
        return any;
    }
    default: {
        static const float edges[] = {-9999.5f, -9999.49f, -10000,  99999.5f, 99998.5f,
                                      100000,   -0.5f,     0.5f,    1.5f,     -1.5f,
                                      -0.0f,    99999.49f, -1e-40f, 3.4e38f,  -3.4e38f};
        return edges[w % (sizeof edges / sizeof edges[0])];
    }
    }
}

// What a field keeps of a position: whole twips, a half to the even
// neighbour, within -9999 to 99999; NaN keeps 0.
int32_t Kept(float p) {
    if (std::isnan(p)) return 0;
    const double d = std::clamp(static_cast<double>(p), -1e6, 1e6);
    double whole = std::floor(d);
    const double rest = d - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
    return static_cast<int32_t>(std::clamp(whole, -9999.0, 99999.0));
}

void Raise(BasCommon& common, int n) {
    const BasCommon before = common;
    common.HeldUnit = n;
    try {
        common.RaiseStackOrder();
    } catch (const RuntimeError&) {
        // Only the top stamp running out stops a raise; it changes nothing.
        Expect(before.StackTop == INT32_MAX, "a raise failed below the top of the range");
        Expect(common.StackStamp == before.StackStamp && common.StackTop == before.StackTop,
               "a failed raise changed the stacking table");
    }
    common.HeldUnit = 0;
}

// The stacking table as the carrying and the load leave it: start-up's
// order, then raises. A byte from 0xF0 up stands for a long run of raises
// taking turns between two counters, of which only the last two leave a
// trace: the stamps handed out on the way, and those two counters' stamps.
BasCommon DecodeStacking(Bytes& in) {
    BasCommon common = Started();
    while (!in.Empty()) {
        const uint8_t op = in.Byte();
        const int a = op % kUnitCount + 1;
        if (op < 0xF0) {
            Raise(common, a);
            continue;
        }
        const int b = in.Byte() % kUnitCount + 1;
        const int64_t run = 2 + int64_t{in.Word()};
        if (a == b) continue;
        // Room is left for the last two; a run that would leave the range
        // ends where its raises start to fail.
        const int64_t room = std::max<int64_t>(0, int64_t{INT32_MAX} - 2 - common.StackTop);
        common.StackTop += static_cast<int32_t>(std::min(run - 2, room));
        Raise(common, b);
        Raise(common, a);
    }
    return common;
}

void RoundTripInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    FakeBoard board;
    for (int n = 1; n <= kUnitCount; ++n) {
        board.left[n] = DecodePosition(in);
        board.top[n] = DecodePosition(in);
    }
    static const BoxAnswer kAnswers[] = {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel,
                                         BoxAnswer::Ok};
    const uint8_t answers = in.Byte();
    const BoxAnswer buttonAnswer = kAnswers[answers % 4];
    const BoxAnswer closingAnswer = kAnswers[answers / 4 % 4];
    const BasCommon saved = DecodeStacking(in);

    // The save button, then the closing prompt; each writes the file on Yes
    // only, and one question is all either shows.
    BasCommon common = saved;
    ::unlink(kSaveFileName);
    FakeMessageBoxes button = Answering({buttonAnswer});
    SaveButtonClick(common, button, board);
    Expect(button.boxes == Boxes{testsupport::kSaveQuestion}, "the save button's boxes");
    Expect(SaveFileExists() == (buttonAnswer == BoxAnswer::Yes),
           "the save button saved on another answer");

    ::unlink(kSaveFileName);
    FakeMessageBoxes closing = Answering({closingAnswer});
    const bool cancel = ClosingPrompt(common, closing, board);
    Expect(closing.boxes == Boxes{testsupport::kClosingQuestion}, "the closing prompt's boxes");
    Expect(cancel == (closingAnswer == BoxAnswer::Cancel), "the closing prompt's answer");
    Expect(SaveFileExists() == (closingAnswer == BoxAnswer::Yes),
           "the closing prompt saved on another answer");
    if (closingAnswer != BoxAnswer::Yes) {
        FakeMessageBoxes none = Answering();
        Expect(SaveGame(common, none, board) && none.boxes.empty(), "a save failed");
    }
    Expect(Listing() == std::vector<std::string>{kSaveFileName}, "the writer left another file");
    Expect(common.StackStamp == saved.StackStamp && common.StackTop == saved.StackTop,
           "saving changed the stacking table");

    // Every file written is 305 bytes and says so.
    const int fd = ::open(kSaveFileName, O_RDONLY | O_CLOEXEC);
    char bytes[400];
    const ssize_t got = fd < 0 ? -1 : ::read(fd, bytes, sizeof bytes);
    if (fd >= 0) ::close(fd);
    Expect(got == kSaveFileLength && std::string_view(bytes, 17) == "ZLV010 00000305\r\n",
           "a written file of another length or header");

    // A fresh start loads it back.
    BasCommon loaded = Started();
    FakeBoard back;
    FakeMessageBoxes load = Answering();
    Expect(HasSaveData(loaded), "a written file is no saved game");
    Expect(SavedGameStep(loaded, load, back) == LoadOutcome::Loaded,
           "a written file fails to load");
    Expect(load.boxes == Boxes{testsupport::kLoadQuestion}, "a load showed more than its question");
    for (int n = 1; n <= kUnitCount; ++n) {
        Expect(back.left[n] == static_cast<float>(Kept(board.left[n])), "a Left did not come back");
        Expect(back.top[n] == static_cast<float>(Kept(board.top[n])), "a Top did not come back");
    }
    const std::vector<int> ranking = Ranking(saved);
    Expect(Ranking(loaded) == ranking, "the stacking order did not come back");
    std::vector<int> frontToBack(back.front.rbegin(), back.front.rend());
    Expect(frontToBack == ranking, "the counters were not front in the saved order");
    Expect(loaded.StackTop == (ranking.back() == kUnitCount ? 37 : 38), "StackTop after the load");
    Expect(loaded.HeldUnit == 0, "a counter left held");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 'R')
        RoundTripInput(data + 1, size - 1);
    else
        SaveFileInput(data, size);
    return 0;
}
