/*
 * Gives each RuntimeError kind its message, adds 32-bit integers with a throw instead of
 * wraparound, and keeps the stacking table. InitStackOrder numbers the counters 1 to 19, and
 * RaiseStackOrder hands the held counter a fresh top stamp, so ranking by stamp puts the most
 * recently raised counter first.
 */
#include "basCommon.h"

#include <limits>

namespace {
const char* Describe(RuntimeError::Kind kind) {
    switch (kind) {
    case RuntimeError::Kind::Overflow:
        return "a whole number outside the 32-bit range";
    case RuntimeError::Kind::IndexOutOfRange:
        return "an index outside its table";
    case RuntimeError::Kind::InvalidArithmetic:
        return "invalid floating-point arithmetic";
    case RuntimeError::Kind::NotANumber:
        return "a text that is not a number";
    case RuntimeError::Kind::RefusedPosition:
        return "a position the window cannot show";
    }
    return "an error";
}
} // namespace

RuntimeError::RuntimeError(Kind kind) : std::runtime_error(Describe(kind)), kind_(kind) {}

int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t sum;
    // On overflow the throw comes before any value is returned, so INT32_MAX + 1 throws rather
    // than yielding INT32_MIN.
    if (__builtin_add_overflow(a, b, &sum)) throw RuntimeError(RuntimeError::Kind::Overflow);
    return sum;
}

void BasCommon::InitStackOrder() {
    // Afterwards StackStamp[n] equals n and StackTop is 19; entry 0 is never written.
    for (int32_t n = 1; n <= kUnitCount; ++n) {
        StackTop = n;
        StackStamp[n] = StackTop;
    }
}

void BasCommon::RaiseStackOrder() {
    if (HeldUnit == 0) return;
    // The index is checked before anything is written, so a throw leaves the table as it was.
    if (HeldUnit < 0 || HeldUnit > kUnitCount)
        throw RuntimeError(RuntimeError::Kind::IndexOutOfRange);
    // Raising counter 19 right after InitStackOrder finds it already on top and changes nothing.
    if (StackStamp[HeldUnit] == StackTop) return;
    // CheckedAdd runs before the stamp is stored, so an overflow leaves both values unchanged.
    // After InitStackOrder, raising counter 7 sets StackTop and StackStamp[7] to 20.
    StackTop = CheckedAdd(StackTop, 1);
    StackStamp[HeldUnit] = StackTop;
}

QString CutLineEnd(const QString& text) {
    // "Turn\r\n" becomes "Turn".
    return text.left(text.size() - 2);
}
