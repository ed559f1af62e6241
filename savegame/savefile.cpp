#include "savefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

namespace {

constexpr std::string_view kMagic = "ZLV010";
constexpr std::string_view kLineEnd = "\r\n";

// Three items, each at most kMaxItemBytes, fit in this; one byte more tells a
// file that goes on from one that ends here.
constexpr std::size_t kReadLimit = 3 * kMaxItemBytes + 1;

int OpenNoIntr(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A file-size limit would otherwise kill the program with SIGXFSZ in the
// middle of a save, taking the unsaved game with it; ignored, the write fails
// with EFBIG and the save is reported like any other failed write.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (saved_) ::sigaction(SIGXFSZ, &old_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction old_ {};
    bool saved_ = false;
};

// Where the save really lives: the name itself, or the file a symbolic link
// of that name points to, so that saving through a link updates its target
// instead of replacing the link.
std::string SaveTarget() {
    struct stat st {};
    if (::lstat(kSaveFileName, &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(kSaveFileName, nullptr)) {
            std::string path(real);
            std::free(real);
            return path;
        }
    }
    return kSaveFileName;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the rename itself durable. Best effort: once the rename has been
// done the new file is in place and readable, so a folder that cannot be
// synced is no reason to tell the player the save failed.
void SyncFolder(const std::string& folder) {
    const int fd = OpenNoIntr(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Replaces the save file with `bytes`, all or nothing.
bool ReplaceSaveFile(BasCommon& common, std::string_view bytes) {
    const std::string target = SaveTarget();

    // The old file must be writable where it stands: a read-only file, mount
    // or immutable file, or anything that is not a plain file (a folder, a
    // pipe), refuses the save as opening it for writing would. O_NONBLOCK
    // keeps a pipe without reader from blocking; nothing is truncated.
    struct stat old {};
    bool haveOld = false;
    const int probe = OpenNoIntr(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe >= 0) {
        haveOld = ::fstat(probe, &old) == 0 && S_ISREG(old.st_mode);
        ::close(probe);
        if (!haveOld) return false;
    } else if (errno != ENOENT) {
        return false;
    }

    // The temporary file sits beside the target so the rename cannot cross
    // file systems.
    const std::string folder = FolderOf(target);
    std::string temp;
    int fd = -1;
    unsigned seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr));
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".tmp%06x", (seed >> 8) & 0xffffffu);
        temp = target + suffix;
        fd = OpenNoIntr(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    common.FileNo = fd;

    if (haveOld) {
        // The new file takes the place of the old one, so it keeps its mode
        // and, where allowed, its owner.
        (void)::fchmod(fd, old.st_mode & 07777);
        if (::geteuid() == 0) (void)::fchown(fd, old.st_uid, old.st_gid);
    }

    bool ok;
    {
        FileSizeSignalIgnored guard;
        ok = WriteAll(fd, bytes);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    common.FileNo = 0;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        SyncFolder(folder);
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

struct FilePrefix {
    std::string bytes; // at most kReadLimit bytes from the start
    // The read stopped at kReadLimit before meeting the end, so the file may
    // go on. Told by the read itself, not by `length`: that is taken at
    // another moment and need not match what the read gives (a file that
    // changes in between, a file that states no size). A file of exactly
    // kReadLimit bytes counts as cut, at no cost: any of the three items that
    // reaches its end is longer than kMaxItemBytes anyway.
    bool truncated = false;
    long long length = 0; // the whole file's length
};

// Reads the start of the save file, never more than kReadLimit bytes, and
// its length. Only a plain file counts: a folder or a pipe is no save file,
// and O_NONBLOCK keeps a pipe without writer from blocking the open.
bool ReadPrefix(BasCommon& common, FilePrefix& out) {
    const int fd = OpenNoIntr(kSaveFileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    common.FileNo = fd;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.length = st.st_size;
        out.bytes.resize(kReadLimit);
        std::size_t got = 0;
        while (got < kReadLimit) {
            const ssize_t n = ::read(fd, out.bytes.data() + got, kReadLimit - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.bytes.resize(got);
        out.truncated = got == kReadLimit;
    }
    ::close(fd);
    common.FileNo = 0;
    return ok;
}

} // namespace

// ------------------------------------------------------------------ writing

std::string PositionField(float p) {
    long long whole = 0;
    if (!std::isnan(p)) {
        const double r = std::nearbyint(std::clamp(static_cast<double>(p), -1e6, 1e6));
        whole = std::clamp(static_cast<long long>(r), -9999LL, 99999LL);
    }
    std::string field = std::to_string(whole);
    field.resize(5, ' ');
    return field;
}

std::string BuildPositionsLine(const CounterBoard& board) {
    std::string line;
    line.reserve(12 * kUnitCount);
    for (int n = 1; n <= kUnitCount; ++n) {
        const std::string left = PositionField(board.UnitLeft(n));
        const std::string top = PositionField(board.UnitTop(n));
        line += left;
        line += '/';
        line += top;
        line += '/';
    }
    return line;
}

std::string BuildStackingLine(const BasCommon& common) {
    // The same as walking k from StackTop down to 1 and, for each k, the
    // counters 1..19 whose stamp is k; sorting does it without a walk that
    // grows with every raise of the run.
    std::vector<int> order;
    for (int n = 1; n <= kUnitCount; ++n)
        if (common.StackStamp[n] >= 1 && common.StackStamp[n] <= common.StackTop)
            order.push_back(n);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return common.StackStamp[a] > common.StackStamp[b]; });
    std::string line;
    for (int n : order) {
        if (!line.empty()) line += '/';
        line += static_cast<char>('0' + n / 10);
        line += static_cast<char>('0' + n % 10);
    }
    return line;
}

std::string SaveFileBytes(const std::string& positions, const std::string& stacking) {
    std::string digits = "00000000" + std::to_string(kSaveFileLength);
    std::string bytes = "ZLV010 " + digits.substr(digits.size() - 8);
    bytes += kLineEnd;
    bytes += positions;
    bytes += kLineEnd;
    bytes += stacking;
    bytes += kLineEnd;
    return bytes;
}

bool WriteSaveFile(BasCommon& common, MessageBoxes& boxes, const std::string& positions,
                   const std::string& stacking) {
    if (ReplaceSaveFile(common, SaveFileBytes(positions, stacking))) return true;
    boxes.Show(QStringLiteral("データ書き込みできません。"), BoxStyle::Information,
               QStringLiteral("データセーブ"));
    return false;
}

bool SaveGame(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board) {
    const std::string positions = BuildPositionsLine(board);
    const std::string stacking = BuildStackingLine(common);
    return WriteSaveFile(common, boxes, positions, stacking);
}

// ------------------------------------------------------------------ reading

ItemReader::Result ItemReader::Next(std::string& item) {
    const std::size_t end = data_.size();
    const std::size_t start = pos_;
    if (pos_ >= end) return truncated_ ? Result::TooLong : Result::NothingLeft;
    std::size_t p = pos_;
    while (p < end && data_[p] == ' ')
        ++p;

    auto atDelimiter = [&](std::size_t i) {
        return data_[i] == ',' || data_[i] == '\r' || data_[i] == '\n';
    };
    auto consumeDelimiter = [&](std::size_t& i) {
        if (i >= end) return;
        if (data_[i] == '\r' && i + 1 < end && data_[i + 1] == '\n') ++i;
        ++i;
    };

    std::size_t first, last; // the item's bytes
    if (p < end && data_[p] == '"') {
        first = p + 1;
        const std::size_t quote = data_.find('"', first);
        last = quote == std::string_view::npos ? end : quote;
        p = quote == std::string_view::npos ? end : quote + 1;
        while (p < end && !atDelimiter(p))
            ++p;
    } else {
        first = p;
        while (p < end && !atDelimiter(p))
            ++p;
        last = p;
    }
    // Running into the end of a partly read file means the item goes on.
    if (p >= end && truncated_) return Result::TooLong;
    consumeDelimiter(p);
    if (p - start > kMaxItemBytes) return Result::TooLong;
    item.assign(data_.substr(first, last - first));
    pos_ = p;
    return Result::Read;
}

int32_t ReadWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto mismatch = [] { return RuntimeError(RuntimeError::Kind::NotANumber); };
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    const std::size_t wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    std::string_view whole = text.substr(wholeStart, i - wholeStart);
    if (whole.empty()) throw mismatch();
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fraction = text.substr(fractionStart, i - fractionStart);
    }
    if (i != text.size()) throw mismatch();

    // Exact decimal arithmetic: no digit string, however long, goes through
    // floating point.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > 10) throw RuntimeError(RuntimeError::Kind::Overflow);
    long long value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    if (!fraction.empty()) {
        const bool aboveHalf =
            fraction[0] > '5' ||
            (fraction[0] == '5' &&
             std::any_of(fraction.begin() + 1, fraction.end(), [](char c) { return c != '0'; }));
        const bool exactHalf = !aboveHalf && fraction[0] == '5';
        if (aboveHalf || (exactHalf && value % 2 == 1)) ++value;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) throw RuntimeError(RuntimeError::Kind::Overflow);
    return static_cast<int32_t>(value);
}

bool HasSaveData(BasCommon& common) {
    FilePrefix file;
    if (!ReadPrefix(common, file)) return false;
    ItemReader reader(file.bytes, file.truncated);
    std::string first;
    switch (reader.Next(first)) {
    case ItemReader::Result::Read:
        return first != "NO-DATA";
    case ItemReader::Result::TooLong:
        return true;
    case ItemReader::Result::NothingLeft:
        break;
    }
    return false;
}

bool ReadSaveFile(BasCommon& common, std::string& positions, std::string& stacking) {
    using Result = ItemReader::Result;
    FilePrefix file;
    if (!ReadPrefix(common, file)) return false;
    ItemReader reader(file.bytes, file.truncated);
    std::string header, second;
    if (reader.Next(header) != Result::Read || reader.Next(second) != Result::Read) return false;

    if (header.size() < kMagic.size() ||
        std::string_view(header).substr(0, kMagic.size()) != kMagic)
        return false;
    // Character 7 is never looked at; the stated length follows it.
    const std::string_view stated =
        header.size() > 7 ? std::string_view(header).substr(7) : std::string_view();
    try {
        if (ReadWholeNumber(stated) != file.length) return false;
    } catch (const RuntimeError&) {
        return false;
    }

    // No third item is no failure: no stacking to replay. One too long to
    // read is: the order it holds would be lost without a word.
    std::string third;
    const Result thirdRead = reader.Next(third);
    if (thirdRead == Result::TooLong) return false;
    positions = second;
    if (thirdRead == Result::Read) stacking = third;
    return true;
}
