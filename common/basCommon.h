// The program's shared state and the small procedures that work on it.
// Everything the handlers share lives in one BasCommon object, so a test can
// start from a fresh one.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

#include <QString>

// Errors of the program's own guarded arithmetic, indexing and number
// reading, and a position the window refuses. Each leaves the state as it
// was; the caller decides (the saved-game step turns any of them into the
// invalid-file message).
class RuntimeError : public std::runtime_error {
  public:
    enum class Kind {
        Overflow,          // a whole number outside the signed 32-bit range
        IndexOutOfRange,   // an index outside a table's bounds
        InvalidArithmetic, // floating point met an invalid operation or overflowed
        NotANumber,        // a text that does not read as a number
        RefusedPosition,   // a position the window cannot show
    };
    explicit RuntimeError(Kind kind);
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

inline constexpr int kUnitCount = 19;

struct BasCommon {
    // Held counter: 0 = none, else 1..19, with the grab offset in whole twips.
    int32_t HeldUnit = 0;
    int32_t HeldX = 0;
    int32_t HeldY = 0;
    // The save file's descriptor while a file procedure has it open, else 0.
    int32_t FileNo = 0;
    // Die countdown: -1 idle, 10..1 rolling, 0 settles on the next tick.
    int32_t DiceSpin = 0;
    // Stacking table: one stamp per counter (entry 0 unused) and the top stamp.
    std::array<int32_t, kUnitCount + 1> StackStamp{};
    int32_t StackTop = 0;

    // Counter n gets stamp n; StackTop ends at 19.
    void InitStackOrder();
    // Gives the held counter a new top stamp unless it already holds it.
    // Throws RuntimeError (index, overflow) and then changes nothing.
    void RaiseStackOrder();
};

// The text without its last two characters (the line end of a stored label).
// Callers pass at least two characters.
QString CutLineEnd(const QString& text);

// Adds two 32-bit integers; a sum outside the range throws
// RuntimeError::Kind::Overflow instead of wrapping round.
int32_t CheckedAdd(int32_t a, int32_t b);
