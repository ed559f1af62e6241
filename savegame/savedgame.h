// The two save prompts and the saved-game step of start-up, without widgets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basCommon.h"
#include "services.h"

// The save button: asks, and saves on Yes. A failed save has shown its
// message and changes nothing here.
void SaveButtonClick(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board);

// The closing prompt; returns Cancel (true keeps the window open). Yes saves,
// and a save that failed keeps the window open too, so the game is not lost
// after the write-failure message.
bool ClosingPrompt(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board);

enum class LoadOutcome { Skipped, Loaded, Failed };

// Offers the saved game and, on Yes, reads, applies and replays it. Failed
// means the invalid-file message has been shown; the caller ends the program.
LoadOutcome SavedGameStep(BasCommon& common, MessageBoxes& boxes, CounterBoard& board);

// ----------------------------------------------- the pieces of the load

// Cuts a line at every "/", keeping empty pieces; the empty line has none.
std::vector<std::string> SplitAtSlash(std::string_view line);

// Counter n's Left and Top in whole twips (entry 0 unused).
struct SavedPositions {
    std::array<int32_t, kUnitCount + 1> PosX{};
    std::array<int32_t, kUnitCount + 1> PosY{};
};

// Fields 2n-1 and 2n give counter n's Left and Top. An empty Left field leaves
// the counter at 0, 0 without looking at its Top field. Throws RuntimeError: an
// index out of range for a missing field, not a number or overflow for a
// field that is no number.
SavedPositions TakePositionsApart(std::string_view line);

// Sets Left then Top of counters 1..19 in rising order.
void ApplyPositions(CounterBoard& board, const SavedPositions& positions);

// Brings the listed counters to the front from the last entry to the first,
// each with a new top stamp through HeldUnit and RaiseStackOrder; entries
// outside 1..19 are skipped. Throws RuntimeError for an entry that is no
// number and passes on what the board or RaiseStackOrder throws.
void ReplayStackingLine(BasCommon& common, CounterBoard& board, std::string_view line);
