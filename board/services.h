// Seams between the logic and the world outside it: message boxes and the
// board's counters. The window implements them for real; tests replace them.
#pragma once

#include <QString>

// Answers and styles of the modal message boxes.
enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
enum MsgBoxStyle { vbYesNoCancel = 3, vbYesNo = 4, vbInformation = 64 };

// Two lines of a message box are joined with CR LF.
inline const QString vbCrLf = QStringLiteral("\r\n");

class MsgBoxService {
  public:
    virtual ~MsgBoxService() = default;
    // Shows a modal box and returns the answer (vbYes, vbNo, vbCancel, vbOK).
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
};

// Which coordinate a move assigns first. The window background assigns Top
// first, every other control Left first.
enum class AssignOrder { LeftFirst, TopFirst };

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
        if (order == AssignOrder::TopFirst) {
            SetUnitTop(n, top);
            SetUnitLeft(n, left);
        } else {
            SetUnitLeft(n, left);
            SetUnitTop(n, top);
        }
    }
    // Brings counter n in front of every other control of the window.
    virtual void UnitToFront(int n) = 0;
};
