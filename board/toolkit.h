// A thin layer over Qt Widgets that gives the window what its handlers expect:
// positions and pointer coordinates in twips relative to a control's client
// area, front/back ordering, the closing request, message boxes and the
// immediate end of the program.
#pragma once

#include <cmath>
#include <functional>

#include <QColor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "basCommon.h"
#include "services.h"

namespace toolkit {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(float twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

// Mouse buttons and shift state as the handlers receive them.
int ButtonOf(const QMouseEvent* e);
int ShiftOf(const QMouseEvent* e);

using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

// Qt pairs the two presses of a double click per window, not per control, so
// a quick press on one control and then on a counter would reach the counter
// as a double click alone. The window keeps one tracker, every press in it is
// noted there, and a counter takes a double click only when its first press
// was its own.
class PressTracker {
  public:
    // The control that took the last press as its own, or none.
    void Note(const QWidget* receiver) { last_ = receiver; }
    bool LastWas(const QWidget* receiver) const { return last_ == receiver; }

  private:
    QPointer<const QWidget> last_;
};

// Place and pointer handling shared by every control. Left and Top are kept in
// twips exactly as they were set; the widget stands at the nearest pixel.
template <class Widget> class Control : public Widget {
  public:
    Control(QWidget* parent, PressTracker& presses, int borderPixels = 0)
        : Widget(parent), presses_(presses), border_(borderPixels) {
        this->setMouseTracking(true);
    }

    float Left() const { return left_; }
    float Top() const { return top_; }
    // Throws RuntimeError for a position the window cannot show, and then
    // leaves the control where it was.
    void SetLeft(float left) {
        Assign(left_, left);
        MoveToPlace();
    }
    void SetTop(float top) {
        Assign(top_, top);
        MoveToPlace();
    }
    // Both coordinates in the given order with one move, so a carried
    // counter is moved and exposed once per step. A refused second value
    // leaves the first one assigned, as two separate assignments would.
    void SetPlace(float left, float top, AssignOrder order) {
        try {
            AssignInOrder(
                order, [&] { Assign(left_, left); }, [&] { Assign(top_, top); });
        } catch (const RuntimeError&) {
            MoveToPlace();
            throw;
        }
        MoveToPlace();
    }
    // Place and size as the window is built, in twips.
    void Place(float left, float top, float width, float height) {
        left_ = left;
        top_ = top;
        this->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                          TwipsToPixels(height));
    }
    // Position 0 brings the control to the front, 1 sends it to the back.
    void ZOrder(int position = 0) {
        if (position == 0)
            this->raise();
        else
            this->lower();
    }

    MouseHandler MouseDown;
    MouseHandler MouseMove;
    // Whether a press on the border counts as a press on the control just
    // now. Unset, the border is outside the control, as a press beside it.
    std::function<bool()> BorderPressCounts;

  protected:
    const PressTracker& Presses() const { return presses_; }
    bool OnBorder(const QMouseEvent* e) const {
        const QPointF p = e->position();
        return p.x() < border_ || p.y() < border_ || p.x() >= this->width() - border_ ||
               p.y() >= this->height() - border_;
    }
    // The pointer in twips relative to the client area inside the border.
    float TwipsX(const QMouseEvent* e) const {
        return static_cast<float>((e->position().x() - border_) * kTwipsPerPixel);
    }
    float TwipsY(const QMouseEvent* e) const {
        return static_cast<float>((e->position().y() - border_) * kTwipsPerPixel);
    }
    // Every control keeps its presses and moves: an ignored press would go on
    // to the window, which would then carry counters over this control.
    // A press on the border is outside the client area unless the window
    // says otherwise: like a press beside the control it raises no
    // MouseDown, and a quick press inside afterwards is a first press, not
    // the second half of a double click.
    void mousePressEvent(QMouseEvent* e) override {
        Widget::mousePressEvent(e);
        e->accept();
        if (OnBorder(e) && !(BorderPressCounts && BorderPressCounts())) {
            presses_.Note(nullptr);
            return;
        }
        presses_.Note(this);
        if (MouseDown) MouseDown(ButtonOf(e), ShiftOf(e), TwipsX(e), TwipsY(e));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        Widget::mouseMoveEvent(e);
        e->accept();
        if (MouseMove) MouseMove(ButtonOf(e), ShiftOf(e), TwipsX(e), TwipsY(e));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        Widget::mouseReleaseEvent(e);
        e->accept();
    }

  private:
    // Far beyond any place the pointer can reach, and beyond what a widget
    // coordinate can hold.
    static void Assign(float& field, float v) {
        if (!std::isfinite(v) || std::fabs(v) > 1.0e9f)
            throw RuntimeError(RuntimeError::Kind::RefusedPosition);
        field = v;
    }
    void MoveToPlace() { this->move(TwipsToPixels(left_), TwipsToPixels(top_)); }

    PressTracker& presses_;
    int border_;
    float left_ = 0;
    float top_ = 0;
};

// A counter: a locked multi-line text box with a flat one-pixel frame.
class TextBox : public Control<QWidget> {
  public:
    TextBox(QWidget* parent, PressTracker& presses);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    void SetBackColor(const QColor& color);
    void SetCentred(bool centred);

    std::function<void()> DblClick;

  protected:
    void paintEvent(QPaintEvent*) override;
    // The second press of a double click raises the double click only, on
    // the frame as inside; one whose first press went elsewhere, or did not
    // count as a press here, is a plain press.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // The painted face, kept so that a carried counter only copies pixels:
    // laying out its text anew on every move costs more than the move.
    QPixmap face_;
    void PaintFace();
    void DropFace() {
        face_ = QPixmap();
        update();
    }

    QString text_;
    QColor back_;
    bool locked_ = false;
    bool centred_ = false;
};

// The memo box: a single-line text box with a sunken edge two pixels wide.
class MemoBox : public Control<QLineEdit> {
  public:
    MemoBox(QWidget* parent, PressTracker& presses);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// A borderless picture box showing its picture unscaled at its top-left.
class PictureBox : public Control<QWidget> {
  public:
    PictureBox(QWidget* parent, PressTracker& presses);
    void SetPicture(const QPixmap& picture);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QPixmap picture_;
};

// A command button. A graphical one (the die) paints its face flat in its
// BackColor, where the style might paint a gradient.
class CommandButton : public Control<QPushButton> {
  public:
    CommandButton(QWidget* parent, PressTracker& presses, bool graphical);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    bool graphical_;
    QColor back_;
};

// The real message boxes: modal, without an icon for questions (Yes the
// default), OK with the information icon for failures.
class QtMessageBoxes : public MessageBoxes {
  public:
    BoxAnswer Show(const QString& text, BoxStyle style, const QString& title) override;
};

// Thrown to end the program at once, without a closing request. Main catches
// it and returns the status; nothing between runs on the way out.
struct ProgramEnd {
    int status;
};
[[noreturn]] inline void EndProgram(int status) {
    throw ProgramEnd{status};
}

} // namespace toolkit
