// The save file: its format, writing, testing and reading.
//
// "ZLV_SAVE_V111.dat" in the current folder, three CR LF lines, 305 bytes:
// the header "ZLV010 00000305", 19 counter positions in 38 five-character
// fields each followed by "/", and the 19 counters as "01".."19" joined by
// "/", the most recently raised first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "basCommon.h"
#include "services.h"

inline constexpr char kSaveFileName[] = "ZLV_SAVE_V111.dat";
// Every complete file is this long; the header states it.
inline constexpr int32_t kSaveFileLength = 305;
// No item of a save file comes near this; a longer one means the file is not
// ours, and reading stops there instead of following it.
inline constexpr std::size_t kMaxItemBytes = 4096;

// ------------------------------------------------------------------ writing

// A position as its five-character field: whole twips, left-aligned, padded
// with blanks. A value the field cannot hold becomes the nearest one it can
// (-9999 to 99999); fractions are rounded half to even, NaN gives 0.
std::string PositionField(float p);

// 38 fields for counters 1..19 (Left, Top), each followed by "/".
std::string BuildPositionsLine(const CounterBoard& board);

// The counters from the highest stamp down, "01".."19" joined by "/".
std::string BuildStackingLine(const BasCommon& common);

// The whole file as the writer lays it out: header, positions, stacking, each
// ended by CR LF.
std::string SaveFileBytes(const std::string& positions, const std::string& stacking);

// Writes the save file. The new bytes go to a temporary file that replaces the
// old one only once it is complete and on disk, so a failed save leaves the
// previous file as it was. On failure shows "データ書き込みできません。" once
// and returns false.
bool WriteSaveFile(BasCommon& common, MessageBoxes& boxes, const std::string& positions,
                   const std::string& stacking);

// Builds both lines from the board and the stacking table and writes them.
bool SaveGame(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board);

// ------------------------------------------------------------------ reading

// True when the save file can be read and its first item is not "NO-DATA".
// A first item too long for the reader is a saved game all the same, one that
// ReadSaveFile will refuse: the player is asked and told, and the file is
// never taken for absent and overwritten without a word.
bool HasSaveData(BasCommon& common);

// Reads and tests the file. On true, `positions` holds the second item and
// `stacking` the third (left as passed when there is none). On false neither
// is touched. Any of the three items too long for the reader is a false:
// nothing of such a file is loaded. What follows the third item is never
// looked at.
bool ReadSaveFile(BasCommon& common, std::string& positions, std::string& stacking);

// Sequential input of items from bytes already read. Next() skips blanks, then
// reads up to a comma or a line end (CR LF, CR or LF) and consumes it; a blank
// inside an item does not end it. An item that starts with a double quote runs
// to the next double quote (commas and line ends included), the quotes are
// dropped and whatever follows up to the next comma or line end is skipped.
class ItemReader {
  public:
    enum class Result {
        Read,        // `item` holds the next item
        NothingLeft, // the data has ended
        // The item, with its leading blanks and its comma or line end, would
        // take more than kMaxItemBytes, or it reaches the end of a file that
        // was only partly read (`truncated`) and so may go on past it.
        TooLong,
    };
    explicit ItemReader(std::string_view data, bool truncated = false)
        : data_(data), truncated_(truncated) {}
    // On anything but Read, `item` and the reader stay as they were.
    Result Next(std::string& item);

  private:
    std::string_view data_;
    bool truncated_;
    std::size_t pos_ = 0;
};

// A text as a signed 32-bit whole number: blanks around it are dropped, then
// an optional "-", one or more digits, optionally "." and more digits. The
// value is rounded half to even. Throws RuntimeError (not a number) for any
// other text (empty and blanks only included), overflow outside the range.
int32_t ReadWholeNumber(std::string_view text);
