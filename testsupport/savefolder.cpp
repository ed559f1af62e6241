/*
 * Provides the file side of the save tests: whole-file byte reads and writes, a sorted folder
 * listing, a temporary current folder per test, and builders for save files whose header number
 * equals the file's byte count. InTempFolder moves into a fresh folder on construction. On
 * destruction it goes back, clears the Linux immutable flag under the folder, then deletes the
 * folder.
 */
#include "savefolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file reads as "<missing>" rather than throwing, so a content comparison fails
    // readably instead of aborting the test.
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open leaves the stream failed, so this one check reports both a failed open and a
    // failed write.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The previous folder is captured before switching so that the destructor can return to it.
InTempFolder::InTempFolder() : previous_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zlv-save-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so afterwards `tmpl` names the folder it
    // created.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    std::filesystem::current_path(path_);
}

namespace {
// A test that made a file immutable may have failed before undoing it.
void ClearImmutableOne(const std::filesystem::path& path) {
    // O_NOFOLLOW stops a symlink being followed out of the folder, and O_NONBLOCK keeps a FIFO
    // from blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
}

void ClearImmutable(const std::filesystem::path& root) {
    // The root is cleared separately because the iterator yields only the entries beneath it; an
    // immutable folder would block removal of its contents.
    ClearImmutableOne(root);
    std::error_code ec;
    // The error_code forms end the walk quietly on error, since this runs from a destructor.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ClearImmutableOne(it->path());
}
} // namespace

InTempFolder::~InTempFolder() {
    std::error_code ec;
    // The old folder is restored before removal so the process is not left inside a deleted
    // folder; errors are ignored so the destructor never throws.
    std::filesystem::current_path(previous_, ec);
    ClearImmutable(path_);
    std::filesystem::remove_all(path_, ec);
}

std::string StartPositionFile() {
    // The header's 305 is the byte count: 17 for the header line, 230 for 38 six-character fields
    // plus a line end, and 58 for the stacking line.
    return "ZLV010 00000305\r\n"
           "9000 /8280 /9720 /8280 /10440/8280 /11160/8280 /"
           "9000 /9000 /9720 /9000 /10440/9000 /11160/9000 /11880/9000 /12600/9000 /"
           "3360 /5880 /4080 /5880 /3360 /5160 /4080 /5160 /3360 /4440 /4080 /4440 /"
           "11880/8280 /12600/8280 /13920/1640 /\r\n"
           "19/18/17/16/15/14/13/12/11/10/09/08/07/06/05/04/03/02/01\r\n";
}

std::string FileWith(const std::string& positions, const std::string& stacking,
                     const std::string& rest, std::size_t headerWidth) {
    const std::string magic = "ZLV010 ";
    // With empty positions, kStartStacking (56) and no rest: 15+2+0+2+56+2+0 = 77, padded to
    // "00000077" after the magic.
    const std::size_t length =
        headerWidth + 2 + positions.size() + 2 + stacking.size() + 2 + rest.size();
    std::string number = std::to_string(length);
    // Without this check, the pad count in the insert below would wrap around as an unsigned
    // value.
    if (magic.size() + number.size() > headerWidth)
        throw std::invalid_argument("header too narrow for its number");
    number.insert(0, headerWidth - magic.size() - number.size(), '0');
    return magic + number + "\r\n" + positions + "\r\n" + stacking + "\r\n" + rest;
}

} // namespace testsupport
