// Seams between the logic and the world outside it: message boxes and the
// board's counters. The window implements them for real; tests replace them.
#pragma once

#include <QString>

// What a modal message box offers: a question with Yes and No, or with Yes,
// No and Cancel (no icon, Yes the default), or a report with OK and the
// information icon.
enum class BoxStyle { YesNoCancel = 3, YesNo = 4, Information = 64 };

// The button that closed a box.
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The logic joins the two lines of a box's text with CR LF.
inline const QString kBoxLineBreak = QStringLiteral("\r\n");

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button that closed it.
    virtual BoxAnswer Show(const QString& text, BoxStyle style, const QString& title) = 0;
};

// Which coordinate a move assigns first. The window background assigns Top
// first, every other control Left first.
enum class AssignOrder { LeftFirst, TopFirst };

// Runs a place's two assignments in the given order. Should the first throw,
// the second does not run.
template <class AssignLeft, class AssignTop>
void AssignInOrder(AssignOrder order, AssignLeft left, AssignTop top) {
    if (order == AssignOrder::TopFirst) {
        top();
        left();
    } else {
        left();
        top();
    }
}

// What the carrying and loading logic needs of the window's counters.
// Positions are single-precision twips in the window's client area.
class CounterBoard {
  public:
    virtual ~CounterBoard() = default;
    virtual float UnitLeft(int n) const = 0;
    virtual float UnitTop(int n) const = 0;
    // May throw RuntimeError when the toolkit refuses the position.
    virtual void SetUnitLeft(int n, float left) = 0;
    virtual void SetUnitTop(int n, float top) = 0;
    // Both coordinates in the given order, as one step: a board that shows
    // counters moves the counter once. A refused second value leaves the
    // first one assigned.
    virtual void SetUnitPlace(int n, float left, float top, AssignOrder order) {
        AssignInOrder(
            order, [&] { SetUnitLeft(n, left); }, [&] { SetUnitTop(n, top); });
    }
    // Brings counter n in front of every other control of the window.
    virtual void UnitToFront(int n) = 0;
};
