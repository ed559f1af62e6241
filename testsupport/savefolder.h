// A temporary working folder and save files made to measure, for the tests
// of the saved game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Names in the folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& folder = ".");

// Each test runs in a fresh folder of its own as the current folder.
class InTempFolder {
  public:
    InTempFolder();
    ~InTempFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A well-formed file as the writer makes it from the start position.
std::string StartPositionFile();

// The stacking line before any raise.
inline const std::string kStartStacking =
    "19/18/17/16/15/14/13/12/11/10/09/08/07/06/05/04/03/02/01";

// A file with the given lines whose header states its real length, so it
// passes both tests of the reader. `rest` follows the third line end; the
// header line is `headerWidth` characters, its number padded with zeros.
std::string FileWith(const std::string& positions, const std::string& stacking,
                     const std::string& rest = "", std::size_t headerWidth = 15);

} // namespace testsupport
