/*
 * Implements the test doubles and stacking-table helpers. The message-box fake records each box
 * and answers from its script. The board fake stores counter positions, logs each change in `log`
 * and aborts on a bad counter number. The fixed draw source cycles through its values. Started,
 * Raise and Ranking set up and read a BasCommon through its own InitStackOrder, RaiseStackOrder
 * and StackStamp.
 */
#include "fakes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

// The box is recorded before the answer is chosen, so boxes answered by `fallback` are logged too;
// the script is consumed from the front, so answers come out in the order given.
BoxAnswer FakeMessageBoxes::Show(const QString& text, BoxStyle style, const QString& title) {
    boxes.push_back({text.toStdString(), style, title.toStdString()});
    if (script.empty()) return fallback;
    const BoxAnswer answer = script.front();
    script.pop_front();
    return answer;
}

QStringList FakeMessageBoxes::Asked() const {
    QStringList asked;
    for (const Box& b : boxes)
        asked << QStringLiteral("%1 [%2] %3")
                     .arg(QString::fromStdString(b.title))
                     .arg(static_cast<int>(b.style))
                     .arg(QString::fromStdString(b.text));
    return asked;
}

void PrintTo(const FakeMessageBoxes::Box& b, std::ostream* os) {
    *os << "{\"" << b.text << "\", " << static_cast<int>(b.style) << ", \"" << b.title << "\"}";
}

FakeBoard::FakeBoard() {
    for (int n = 1; n <= kUnitCount; ++n) {
        left[n] = kStartPlaces[n][0];
        top[n] = kStartPlaces[n][1];
    }
}

// Aborting, rather than throwing, means code under test that catches exceptions cannot swallow a
// bad counter number.
int FakeBoard::Checked(int n) {
    if (n < 1 || n > kUnitCount) {
        std::fprintf(stderr, "FakeBoard: no counter %d\n", n);
        std::abort();
    }
    return n;
}

void FakeBoard::SetUnitLeft(int n, float v) {
    // The refusal is tested before the number is checked and before anything is stored, so a
    // refused position leaves the counter and the log unchanged.
    if (refuses && refuses(v)) throw RuntimeError(RuntimeError::Kind::RefusedPosition);
    left[Checked(n)] = v;
    log.push_back("left " + std::to_string(n));
}

void FakeBoard::SetUnitTop(int n, float v) {
    if (refuses && refuses(v)) throw RuntimeError(RuntimeError::Kind::RefusedPosition);
    top[Checked(n)] = v;
    log.push_back("top " + std::to_string(n));
}

void FakeBoard::UnitToFront(int n) {
    front.push_back(Checked(n));
    log.push_back("front " + std::to_string(n));
}

std::vector<int> FakeBoard::FrontToBack() const {
    std::vector<int> order;
    // Walking `front` backwards and skipping repeats lets a later raise win: front {3, 7, 3} gives
    // 3, 7, then 19 down to 1 without 3 and 7.
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        if (std::find(order.begin(), order.end(), *it) == order.end()) order.push_back(*it);
    for (int n = kUnitCount; n >= 1; --n)
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    return order;
}

float FixedRandom::NextDraw() {
    // `draws` counts every call and indexes modulo the size: with values {0.2, 0.9}, the third
    // draw gives 0.2 again.
    return values[static_cast<std::size_t>(draws++) % values.size()];
}

BasCommon Started() {
    BasCommon c;
    c.InitStackOrder();
    return c;
}

void Raise(BasCommon& c, int n) {
    // HeldUnit is set only around RaiseStackOrder and reset to 0 afterwards, so the table ends
    // with nothing held, as Started leaves it.
    c.HeldUnit = n;
    c.RaiseStackOrder();
    c.HeldUnit = 0;
}

std::vector<int> Ranking(const BasCommon& c) {
    std::vector<int> order;
    for (int n = 1; n <= kUnitCount; ++n)
        order.push_back(n);
    // Stamps are unique, so the order is whole; a stable sort keeps counter
    // numbers rising should a broken table hold a stamp twice.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return c.StackStamp[a] > c.StackStamp[b]; });
    return order;
}

} // namespace testsupport
