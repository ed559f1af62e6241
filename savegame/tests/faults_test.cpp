// A save that fails on a real file system: full, read-only, immutable, a
// folder in the file's place, a file-size limit, no file descriptor left. Each
// must show the write-failure message once, report false, and leave the
// folder exactly as it was: the previous save byte for byte, no stray file.
//
// Every case runs in a child process, so mounts (in a mount namespace of its
// own) and resource limits die with it. A case the machine does not allow
// (no privilege for mount or chattr) is skipped with the reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fakes.h"
#include "savefile.h"
#include "savefolder.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const std::string kSkip = "SKIP: ";

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Paths under the folder with the bytes of each file ("<dir>" for folders).
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> snap;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        const std::string name = e.path().lexically_relative(".").string();
        snap[name] = e.is_directory() ? "<dir>" : ReadBytes(e.path());
    }
    return snap;
}

// What changed between two snapshots, "" for nothing.
std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string changes;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            changes += name + " is gone; ";
        else if (it->second != bytes)
            changes += name + " changed (" + std::to_string(bytes.size()) + " -> " +
                       std::to_string(it->second.size()) + " bytes); ";
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) changes += name + " appeared; ";
    return changes;
}

// Makes the file or folder immutable, or clears that again.
std::string SetImmutable(const char* path, bool on) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Errno(std::string("open ") + path);
    int flags = 0;
    std::string error;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = Errno("FS_IOC_GETFLAGS");
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = Errno("FS_IOC_SETFLAGS (chattr +i)");
    }
    ::close(fd);
    return error.empty() ? "" : kSkip + error;
}

// A tmpfs of its own over the current folder, in a private mount namespace.
std::string MountTmpfsHere(const char* options) {
    if (::unshare(CLONE_NEWNS) != 0) return kSkip + Errno("unshare(CLONE_NEWNS)");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kSkip + Errno("making / private");
    const std::string here = fs::current_path().string();
    if (::mount("zlv-test", here.c_str(), "tmpfs", 0, options) != 0)
        return kSkip + Errno("mount -t tmpfs");
    if (::chdir(here.c_str()) != 0) return Errno("chdir into the tmpfs");
    return "";
}

void WritePrevious() {
    WriteBytes(kSaveFileName, StartPositionFile());
}

std::string SetSoftLimit(int resource, rlim_t value, rlim_t* old = nullptr) {
    struct rlimit lim {};
    if (::getrlimit(resource, &lim) != 0) return Errno("getrlimit");
    if (old) *old = lim.rlim_cur;
    lim.rlim_cur = value;
    if (::setrlimit(resource, &lim) != 0) return Errno("setrlimit");
    return "";
}

struct FaultCase {
    const char* name;
    // Makes the folder: the previous save and whatever the case needs.
    std::function<std::string()> prepare;
    // Turns the fault on just before the save, and off right after it.
    std::function<std::string()> arm = [] { return ""; };
    std::function<std::string()> disarm = [] { return ""; };
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

rlim_t savedNoFile = 0;

const FaultCase kFaults[] = {
    {"FullTmpfs",
     [] {
         if (auto e = MountTmpfsHere("size=64k,mode=0755"); !e.empty()) return e;
         WritePrevious();
         const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
         if (fd < 0) return Errno("open filler");
         const std::string block(4096, 'f');
         while (::write(fd, block.data(), block.size()) > 0) {
         }
         const int err = errno;
         ::close(fd);
         return err == ENOSPC ? std::string()
                              : "filling the tmpfs ended with " + std::string(std::strerror(err));
     }},
    {"ReadOnlyMount",
     [] {
         if (auto e = MountTmpfsHere("size=1m,mode=0755"); !e.empty()) return e;
         WritePrevious();
         return std::string();
     },
     [] {
         const std::string here = fs::current_path().string();
         if (::mount(nullptr, here.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
             return kSkip + Errno("remount read-only");
         return std::string();
     }},
    {"ImmutableFile",
     [] {
         WritePrevious();
         return std::string();
     },
     [] { return SetImmutable(kSaveFileName, true); },
     [] { return SetImmutable(kSaveFileName, false); }},
    // The file itself could be overwritten in place, but only a new file
    // beside it can be replaced all or nothing; without one, no save.
    {"ImmutableFolder",
     [] {
         WritePrevious();
         return std::string();
     },
     [] { return SetImmutable(".", true); }, [] { return SetImmutable(".", false); }},
    // Opening it for writing is refused, so replacing it must be too, even
    // though the folder would let a new file take its place.
    {"ReadOnlyFile",
     [] {
         WritePrevious();
         if (::chmod(kSaveFileName, 0444) != 0) return Errno("chmod");
         // Root may write any file; act as an ordinary user who owns both.
         if (::geteuid() == 0 &&
             (::chown(".", 65534, 65534) != 0 || ::chown(kSaveFileName, 65534, 65534) != 0))
             return kSkip + Errno("chown to nobody");
         return std::string();
     },
     [] {
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
             return kSkip + Errno("becoming nobody");
         return std::string();
     }},
    {"FolderInTheFilesPlace",
     [] {
         fs::create_directory(kSaveFileName);
         WriteBytes(fs::path(kSaveFileName) / "inside.txt", "keep me");
         return std::string();
     }},
    // With the default action SIGXFSZ would kill the program mid-save.
    {"FileSizeLimit",
     [] {
         WritePrevious();
         std::signal(SIGXFSZ, SIG_DFL);
         return std::string();
     },
     [] { return SetSoftLimit(RLIMIT_FSIZE, 100); }},
    {"NoFileNumberLeft",
     [] {
         WritePrevious();
         return std::string();
     },
     [] {
         const int lowest = ::dup(0);
         ::close(lowest);
         return SetSoftLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowest), &savedNoFile);
     },
     [] { return SetSoftLimit(RLIMIT_NOFILE, savedNoFile); }},
};

// Runs in the child: the problems found, "" for none, or kSkip and why.
std::string SaveMustFailAndKeepTheFolder(const FaultCase& c) {
    if (auto e = c.prepare(); !e.empty()) return e;
    const auto before = Snapshot();
    if (auto e = c.arm(); !e.empty()) return e;

    BasCommon common = Started();
    FakeBoard board;
    board.left[1] = 1234; // differs from the previous save
    FakeMessageBoxes msg;
    const bool saved = SaveGame(common, msg, board);

    if (auto e = c.disarm(); !e.empty()) return "disarming: " + e;
    std::string problems;
    if (saved) problems += "the save reported success; ";
    if (msg.boxes != std::vector<FakeMessageBoxes::Box>{kWriteFailed})
        problems += "boxes shown: " + std::to_string(msg.boxes.size()) +
                    " instead of the write-failure message once; ";
    problems += Changes(before, Snapshot());
    return problems;
}

// Forks, runs `body` in the child and returns what it reported.
std::string InChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return Errno("pipe");
    const pid_t pid = ::fork();
    if (pid < 0) return Errno("fork");
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        const char* p = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(pipeFds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buf[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) report.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return "the child was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return report;
}

class SaveFault : public ::testing::TestWithParam<FaultCase> {
  protected:
    InTempFolder folder_;
};

} // namespace

TEST_P(SaveFault, ShowsTheMessageOnceAndKeepsThePreviousSave) {
    const FaultCase& c = GetParam();
    const std::string report = InChild([&] { return SaveMustFailAndKeepTheFolder(c); });
    if (report.rfind(kSkip, 0) == 0) GTEST_SKIP() << report.substr(kSkip.size());
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(RealFileSystems, SaveFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });
