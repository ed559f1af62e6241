/*
 * Implements the Qt widgets behind the window's controls, the translation of mouse state for their
 * handlers, and the real message boxes. ButtonOf and ShiftOf pack a mouse event into the small bit
 * masks that MouseDown and MouseMove receive. TextBox keeps its painted face in a pixmap that
 * every setter and every font, palette or size change drops, so a paint only lays out text after
 * such a change and otherwise copies pixels. MemoBox, PictureBox and CommandButton draw their own
 * edges or faces over Qt's painting or in place of it. QtMessageBoxes turns a BoxStyle into
 * standard buttons and the button that closed the box back into a BoxAnswer.
 */
#include "toolkit.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>

namespace toolkit {

int ButtonOf(const QMouseEvent* e) {
    // A press or release names the one changed button in button(), but a move reports NoButton
    // there, so the mask of held buttons is used instead: a left press gives 1, and a move with
    // left and right held gives 3.
    const Qt::MouseButtons b = e->button() != Qt::NoButton ? e->button() : e->buttons();
    int v = 0;
    if (b & Qt::LeftButton) v |= 1;
    if (b & Qt::RightButton) v |= 2;
    if (b & Qt::MiddleButton) v |= 4;
    return v;
}

// Shift counts 1, Ctrl 2 and Alt 4, so Ctrl with Shift gives 3.
int ShiftOf(const QMouseEvent* e) {
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(QWidget* parent, PressTracker& presses) : Control<QWidget>(parent, presses, 1) {
    // paintEvent always covers the whole widget with the face pixmap, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The box must be able to take focus before keyPressEvent can receive typing.
    setFocusPolicy(Qt::StrongFocus);
}

void TextBox::SetText(const QString& text) {
    text_ = text;
    // DropFace empties the cached pixmap and schedules a repaint, so the next paintEvent lays the
    // text out anew.
    DropFace();
}

void TextBox::SetBackColor(const QColor& color) {
    back_ = color;
    DropFace();
}

void TextBox::SetCentred(bool centred) {
    centred_ = centred;
    DropFace();
}

void TextBox::changeEvent(QEvent* e) {
    // Both the font and the palette's text colour feed PaintFace, so either change makes the
    // cached face stale.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) DropFace();
    Control<QWidget>::changeEvent(e);
}

void TextBox::resizeEvent(QResizeEvent* e) {
    // The face pixmap is sized to the widget, so a new size needs a new face.
    DropFace();
    Control<QWidget>::resizeEvent(e);
}

void TextBox::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // A change of device pixel ratio, as on another screen, also forces a new face. At ratio 2, a
    // 100x20 box gets a 200x40 pixmap that is drawn back at 100x20 logical pixels.
    if (face_.isNull() || face_.devicePixelRatio() != ratio) {
        face_ = QPixmap(size() * ratio);
        face_.setDevicePixelRatio(ratio);
        PaintFace();
    }
    QPainter(this).drawPixmap(0, 0, face_);
}

void TextBox::PaintFace() {
    QPainter p(&face_);
    // rect() is in logical pixels, and the pixmap's device pixel ratio scales the painting to fill
    // it.
    p.fillRect(rect(), back_);
    p.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline of rect() would reach one pixel past the right and bottom edges, so the
    // rectangle is shrunk by one.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The text keeps a small margin clear of the frame; a line end (CR LF)
    // starts a new line.
    QString shown = text_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // For a 100x20 box the text area runs from (3,1) with width 94 and height 18.
    const QRect inside = rect().adjusted(3, 1, -3, -1);
    p.setFont(font());
    p.drawText(inside, (centred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop, shown);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt delivers the second press of a quick pair here instead of to mousePressEvent. When the
    // tracker shows that the first press was not this box's own, the press goes through Control's
    // handler, which notes it and raises MouseDown.
    if (!Presses().LastWas(this)) {
        mousePressEvent(e);
        return;
    }
    // Accepting keeps the double click from reaching the parent window.
    e->accept();
    if (DblClick) DblClick();
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    // A locked box takes no typing; an unlocked one takes plain text.
    if (locked_ || e->text().isEmpty() || !e->text().at(0).isPrint()) {
        // Refused keys go to the base handler rather than being consumed here.
        Control<QWidget>::keyPressEvent(e);
        return;
    }
    // Each printable key appends its text, and SetText drops the face so that the box repaints:
    // typing "a" after "Turn" shows "Turna".
    SetText(text_ + e->text());
}

// ---------------------------------------------------------------- MemoBox

MemoBox::MemoBox(QWidget* parent, PressTracker& presses) : Control<QLineEdit>(parent, presses, 2) {
    // Qt's own frame is off because paintEvent draws a two-pixel edge, and the two-pixel margins
    // keep the text clear of that edge.
    setFrame(false);
    setTextMargins(2, 2, 2, 2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MemoBox::paintEvent(QPaintEvent* e) {
    // The line edit paints first, so the edge is drawn on top of its text and background.
    QLineEdit::paintEvent(e);
    // The sunken edge: shadow above and left, light below and right.
    QPainter p(this);
    // For a 100x20 box, Mid runs along row 0 and column 0, Shadow along row 1 and column 1, Light
    // along row 19 and column 99, and Button along row 18 and column 98.
    const int w = width(), h = height();
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(pal.color(QPalette::Button));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(QWidget* parent, PressTracker& presses)
    : Control<QWidget>(parent, presses, 0) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With static contents, growing the widget only exposes the new area, and paintEvent repaints
    // just e->rect().
    setAttribute(Qt::WA_StaticContents);
}

void PictureBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    // The picture is drawn only in paintEvent, so a new one needs a scheduled repaint.
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // Only the exposed rectangle is filled and then copied from the same rectangle of the picture,
    // so picture pixels map one to one at their own coordinates.
    p.fillRect(e->rect(), palette().color(QPalette::Base));
    if (!picture_.isNull()) p.drawPixmap(e->rect(), picture_, e->rect());
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(QWidget* parent, PressTracker& presses, bool graphical)
    : Control<QPushButton>(parent, presses, 0), graphical_(graphical) {
    // A focused button answers Enter as well as the space bar.
    setAutoDefault(true);
}

void CommandButton::SetBackColor(const QColor& color) {
    back_ = color;
    // back_ is used only by the graphical paint; a plain button stores it without showing it.
    update();
}

void CommandButton::paintEvent(QPaintEvent* e) {
    if (!graphical_) {
        QPushButton::paintEvent(e);
        return;
    }
    // A graphical button's face is flat in its exact colour, with a raised
    // edge that turns sunken while it is pressed.
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    const QPalette& pal = palette();
    // isDown is true while the button is held, and it swaps the light and shadow colours of the
    // outer edge.
    const bool down = isDown();
    const QColor outerTopLeft = down ? pal.color(QPalette::Shadow) : pal.color(QPalette::Light);
    const QColor outerBottomRight = down ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow);
    p.setPen(outerTopLeft);
    // The top and left lines stop one pixel short, so the bottom and right lines own the corners.
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(outerBottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(pal.color(QPalette::Mid));
    // The inner Mid line deepens only the raised edge; a pressed face has none.
    if (!down) {
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    p.setPen(pal.color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(down ? r.translated(1, 1) : r, Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        // For an 80x30 button the dotted focus frame spans x 4 to 75 and y 4 to 25, leaving four
        // clear pixels on each side.
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

// ---------------------------------------------------------------- message boxes

BoxAnswer QtMessageBoxes::Show(const QString& text, BoxStyle style, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    QString shown = text;
    // The logic joins lines with CR LF, while QMessageBox breaks lines at LF.
    shown.replace(kBoxLineBreak, QStringLiteral("\n"));
    box.setText(shown);
    box.setWindowModality(Qt::ApplicationModal);
    switch (style) {
    case BoxStyle::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Pressing Esc gives Cancel in the three-button box and No in the two-button one.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case BoxStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case BoxStyle::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    }
    // exec returns the standard button that closed the box. Anything other than Yes, No or Cancel
    // maps to Ok, which is the only button an Information box offers.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        return BoxAnswer::Ok;
    }
}

} // namespace toolkit
