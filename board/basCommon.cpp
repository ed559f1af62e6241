/*
 * Adds with an overflow check and keeps stacking stamps: InitStackOrder gives counter n stamp n,
 * and RaiseStackOrder gives the held counter the next stamp unless it already holds the top one.
 */
#include "basCommon.h"

#include <limits>

int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t sum;
    if (__builtin_add_overflow(a, b, &sum)) throw RuntimeError(RuntimeError::Overflow, "Overflow");
    return sum;
}

void BasCommon::InitStackOrder() {
    for (int32_t n = 1; n <= kUnitCount; ++n) {
        StackTop = n;
        StackStamp[n] = StackTop;
    }
}

void BasCommon::RaiseStackOrder() {
    if (HeldUnit == 0) return;
    if (HeldUnit < 0 || HeldUnit > kUnitCount)
        throw RuntimeError(RuntimeError::SubscriptOutOfRange, "Subscript out of range");
    if (StackStamp[HeldUnit] == StackTop) return;
    StackTop = CheckedAdd(StackTop, 1);
    StackStamp[HeldUnit] = StackTop;
}

QString CutLineEnd(const QString& text) {
    // Drops the last two characters, the line end every counter label carries.
    return text.left(text.size() - 2);
}
