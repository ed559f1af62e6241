// Window tests for Form1 on Qt's offscreen platform: the layout as the window
// first shows, start-up, the stacking of the controls, locked counters, focus,
// and how mouse, keyboard and timer events reach the handlers.
//
// Two ways of delivering mouse events are used on purpose:
// - Pointer goes through the window system's entry point, so Qt itself picks
//   the receiving widget, keeps the implicit grab of a pressed button and turns
//   a quick second press into a double click, as it does for a user;
// - sendMouse hands an event to one widget, for cases where the pointer could
//   not get there (a press on the map while a counter follows the pointer).
#include <QtTest>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>

#include "fakes.h"
#include "form1.h"
#include "savefile.h"

namespace {

constexpr int kTwips = toolkit::kTwipsPerPixel;

const QString kClosingPrompt = QStringLiteral("DATA SAVE [3] データをセーブしますか？");
const QString kSavePrompt =
    QStringLiteral("DATA SAVE [4] データをセーブします。\r\nよろしいですか？");

using testsupport::FakeMessageBoxes;
using testsupport::FixedRandom;

// The mouse as the window system reports it, in the window's client pixels.
class Pointer {
  public:
    explicit Pointer(QWidget& window) : window_(window.windowHandle()) { Pause(); }
    ~Pointer() { ReleaseAll(); }

    void Move(QPoint at, Qt::KeyboardModifiers mods = {}) {
        Send(at, Qt::NoButton, QEvent::MouseMove, mods);
    }
    void Press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        held_ |= b;
        Send(at, b, QEvent::MouseButtonPress, mods);
    }
    // A release followed soon by a press of the same button makes a double click;
    // call Pause() in between to keep two clicks apart.
    void Release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        held_ &= ~b;
        Send(at, b, QEvent::MouseButtonRelease, mods);
    }
    void Click(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Press(at, b, mods);
        Release(at, b, mods);
        Pause();
    }
    // Two clicks within the double-click time, at `first` and then at
    // `second`; the pointer moves to each unless it is there already.
    void QuickClicks(QPoint first, QPoint second) {
        for (QPoint at : {first, second}) {
            if (at != last_) Move(at);
            Press(at);
            Release(at);
        }
        Pause();
    }
    // Longer than any double-click interval.
    void Pause() { stamp_ += 5000; }
    void ReleaseAll() {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held_ & b) Release(last_, b);
    }

  private:
    void Send(QPoint at, Qt::MouseButton b, QEvent::Type type, Qt::KeyboardModifiers mods) {
        if (!window_) return;
        stamp_ += 20;
        last_ = at;
        qt_handleMouseEvent(window_, at, window_->mapToGlobal(QPointF(at)), held_, b, type, mods,
                            stamp_);
        QCoreApplication::processEvents();
    }

    QPointer<QWindow> window_;
    Qt::MouseButtons held_;
    QPoint last_;
    // Shared by all tests, so that time never runs backwards between them.
    static inline int stamp_ = 1000000;
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// A press and release straight on one widget; the release lands outside it,
// so that a button takes no click from it.
void pressOn(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
             Qt::KeyboardModifiers mods = {}) {
    sendMouse(w, QEvent::MouseButtonPress, at, b, b, mods);
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(-1, -1), b, Qt::NoButton, mods);
}

// A control by the name the handlers use; "Form1" is the window background.
QWidget* controlOf(Form1& form, const QString& name) {
    QWidget* w = name == form.objectName() ? &form : form.findChild<QWidget*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}

QString nameOf(const QObject* w) {
    if (!w) return QStringLiteral("none");
    return w->objectName().isEmpty() ? QStringLiteral("other %1").arg(w->metaObject()->className())
                                     : w->objectName();
}

// Left and Top in twips, as the handlers read them.
QPointF twipsOf(QWidget* w) {
    if (auto* c = dynamic_cast<toolkit::TextBox*>(w)) return {c->Left(), c->Top()};
    if (auto* c = dynamic_cast<toolkit::CommandButton*>(w)) return {c->Left(), c->Top()};
    if (auto* c = dynamic_cast<toolkit::PictureBox*>(w)) return {c->Left(), c->Top()};
    if (auto* c = dynamic_cast<toolkit::MemoBox*>(w)) return {c->Left(), c->Top()};
    qFatal("%s is no control", qPrintable(w->objectName()));
}

// The window's child widgets as Qt stacks them, lowest first.
QStringList bottomToTop(Form1& form) {
    QStringList names;
    for (const QObject* o : form.children())
        if (o->isWidgetType()) names << nameOf(o);
    return names;
}

// A point of a control in the window's client pixels.
QPoint inWindow(QWidget* control, QPoint local) {
    return control->mapTo(control->window(), local);
}

QList<QPointF> unitPlaces(Form1& form) {
    QList<QPointF> places;
    for (int n = 1; n <= kUnitCount; ++n)
        places << QPointF(form.txtUnit[n]->Left(), form.txtUnit[n]->Top());
    return places;
}

QList<int> stamps(const BasCommon& c) {
    return {c.StackStamp.begin() + 1, c.StackStamp.end()};
}

QString rgb(QColor c) {
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Empty when the die button's face, away from its edge, the caption and the
// focus mark, is one flat colour.
QString faceFault(QWidget* button, QColor expected) {
    const QImage face = button->grab().toImage();
    const QPoint samples[] = {{2, 2},   {2, 32},  {32, 2},  {62, 62}, {10, 10}, {55, 10},
                              {10, 55}, {55, 55}, {10, 32}, {55, 32}, {32, 8},  {32, 57}};
    for (QPoint p : samples) {
        const QColor got = face.pixelColor(p);
        if (got.rgb() != expected.rgb())
            return QStringLiteral("face at (%1,%2) is %3, want %4")
                .arg(p.x())
                .arg(p.y())
                .arg(rgb(got), rgb(expected));
    }
    return {};
}

// Empty when every pixel of the window that no control covers shows, as it
// stands on the screen, the map (within the map's 589 x 794 pixels) or else
// the button face.
QString backgroundFault(Form1& form) {
    QCoreApplication::processEvents();
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    const QImage map(QStringLiteral(":/pictures/map.bmp"));
    const QRgb face = form.palette().color(QPalette::Button).rgb();
    QList<QRect> controls;
    for (const QObject* o : form.children())
        if (o->isWidgetType()) controls << static_cast<const QWidget*>(o)->geometry();
    for (int y = 0; y < form.height(); ++y)
        for (int x = 0; x < form.width(); ++x) {
            const QPoint p(x, y);
            if (std::any_of(controls.begin(), controls.end(),
                            [p](const QRect& r) { return r.contains(p); }))
                continue;
            const QRgb want = map.rect().contains(p) ? map.pixel(p) : face;
            if (shown.pixel(p) != want)
                return QStringLiteral("(%1,%2) is %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(rgb(shown.pixelColor(p)), rgb(QColor(want)));
        }
    return {};
}

// The Gothic face's candidates, first choice first.
const QStringList kGothic{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPAGothic"};

const QColor kGrey(224, 224, 224);
const QColor kPink(255, 192, 255);
const QColor kWhite(255, 255, 255);
const QColor kRolling(192, 192, 192);
const QColor kSettled(255, 255, 192);

// QTest sends keys to the focus widget when it is given no widget.
QWidget* const kFocusWidget = nullptr;

// Where the pointer rests between tests: the background, clear of every control.
const QPoint kRestingPoint(1010, 700);

struct Fixture {
    BasCommon common;
    // Every box is answered No unless a test says otherwise.
    FakeMessageBoxes boxes{{}, BoxAnswer::No};
    FixedRandom random;
    std::unique_ptr<Form1> form;
    std::unique_ptr<Pointer> pointer;

    Fixture() {
        common.InitStackOrder();
        form = std::make_unique<Form1>(common, Services{boxes, random});
        form->Show();
    }
    ~Fixture() {
        pointer.reset();
        form.reset();
    }
};

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

    // The save file lives in the working folder; each run gets an empty one.
    QTemporaryDir workDir_;
    std::unique_ptr<Fixture> f_;
    Form1& form() { return *f_->form; }
    BasCommon& common() { return f_->common; }
    Pointer& pointer() { return *f_->pointer; }

    // Picks counter n up with a press at pixel `at` of the counter.
    void pickUp(int n, QPoint at) {
        pressOn(form().txtUnit[n], at);
        QCOMPARE(common().HeldUnit, n);
    }

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowAtStartUp();
    void backgroundShowsTheMapAndTheButtonFace();
    void resizingMovesNothing();
    void counters_data();
    void counters();
    void fonts_data();
    void fonts();
    void installedFamily_data();
    void installedFamily();
    void startUpState();
    void frontToBackOrder();

    void lockedCountersTakeNoTyping();
    void focusStartsOnCloseButtonAndTabsInOrder();
    void focusedCloseButtonTakesKeys_data();
    void focusedCloseButtonTakesKeys();

    void pressOnCounterPicksItUp_data();
    void pressOnCounterPicksItUp();
    void pressOnCounterWhileHoldingDrops_data();
    void pressOnCounterWhileHoldingDrops();
    void pressElsewhereNeitherDropsNorPicksUp_data();
    void pressElsewhereNeitherDropsNorPicksUp();
    void movesCarryTheHeldCounter_data();
    void movesCarryTheHeldCounter();
    void movesWithNothingHeldMoveNothing();
    void buttonsKeepTheirPressesAndMoves_data();
    void buttonsKeepTheirPressesAndMoves();
    void doubleClickRaisesWithoutSecondPress_data();
    void doubleClickRaisesWithoutSecondPress();
    void quickPressAfterOneElsewherePicksUp_data();
    void quickPressAfterOneElsewherePicksUp();
    void pressOnCounterFrame_data();
    void pressOnCounterFrame();
    void counterPressedOnItsFrameIsNotCarried_data();
    void counterPressedOnItsFrameIsNotCarried();
    void clickPutsDownACounterGrabbedAtAnyInnerEdge_data();
    void clickPutsDownACounterGrabbedAtAnyInnerEdge();
    void doubleClickTouchingTheFrame_data();
    void doubleClickTouchingTheFrame();
    void doubleClickOnTheHeldCountersFrame_data();
    void doubleClickOnTheHeldCountersFrame();
    void doubleClickOnAnotherCountersFrameWhileHolding();
    void carriedStepMovesTheCounterOnce_data();
    void carriedStepMovesTheCounterOnce();
    void refusedSecondCoordinateKeepsTheFirst();

    void dieRollsOnTicks_data();
    void dieRollsOnTicks();
    void dieRollsOnItsOwnTimer();

    void closeButtonAsksBeforeClosing_data();
    void closeButtonAsksBeforeClosing();
    void saveButtonAsksAndKeepsTheHeldCounter_data();
    void saveButtonAsksAndKeepsTheHeldCounter();
};

void Form1Test::initTestCase() {
    QVERIFY(workDir_.isValid());
    QVERIFY(QDir::setCurrent(workDir_.path()));
}

void Form1Test::init() {
    f_ = std::make_unique<Fixture>();
    QVERIFY(QTest::qWaitForWindowActive(f_->form.get()));
    f_->pointer = std::make_unique<Pointer>(*f_->form);
    f_->pointer->Move(kRestingPoint);
}

void Form1Test::cleanup() {
    f_.reset();
    QFile::remove(QString::fromLatin1(kSaveFileName));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Start-up sets the arrow; take it back so the next test sees its own.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// ------------------------------------------------------------------ layout

void Form1Test::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");

    const auto row = [](const char* name, QRect px, double left, double top) {
        QTest::newRow(name) << QString::fromLatin1(name) << px << left << top;
    };
    row("comDice", {608, 16, 65, 65}, 9120, 240);
    row("cmdSave", {696, 16, 65, 65}, 10440, 240);
    row("cmdExit", {928, 16, 65, 65}, 13920, 240);
    row("Picture1", {600, 96, 398, 245}, 9000, 1440);
    row("Picture2", {600, 360, 217, 163}, 9000, 5400);
    row("Text2", {832, 360, 166, 161}, 12480, 5400);

    struct Start {
        int n, left, top, x, y;
    };
    const Start starts[] = {
        {1, 9000, 8280, 600, 552},
        {2, 9720, 8280, 648, 552},
        {3, 10440, 8280, 696, 552},
        {4, 11160, 8280, 744, 552},
        {5, 9000, 9000, 600, 600},
        {6, 9720, 9000, 648, 600},
        {7, 10440, 9000, 696, 600},
        {8, 11160, 9000, 744, 600},
        {9, 11880, 9000, 792, 600},
        {10, 12600, 9000, 840, 600},
        {11, 3360, 5880, 224, 392},
        {12, 4080, 5880, 272, 392},
        {13, 3360, 5160, 224, 344},
        {14, 4080, 5160, 272, 344},
        {15, 3360, 4440, 224, 296},
        {16, 4080, 4440, 272, 296},
        {17, 11880, 8280, 792, 552},
        {18, 12600, 8280, 840, 552},
        // 1640 twips is 109 1/3 pixels: shown at 109, but Top must read 1640.
        {19, 13920, 1640, 928, 109},
    };
    for (const Start& s : starts)
        QTest::addRow("txtUnit%d", s.n)
            << QStringLiteral("txtUnit%1").arg(s.n) << QRect(s.x, s.y, 41, 41) << double(s.left)
            << double(s.top);
}

// Every control stands where the design puts it, in pixels on screen and in
// twips as the handlers read it, inside the client area.
void Form1Test::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(double, left);
    QFETCH(double, top);

    QWidget* c = controlOf(form(), name);
    QCOMPARE(c->geometry(), pixels);
    QCOMPARE(twipsOf(c), QPointF(left, top));
    QVERIFY(c->isVisible());
    QVERIFY(QRect(0, 0, 1016, 734).contains(pixels));
}

void Form1Test::windowAtStartUp() {
    QCOMPARE(form().windowTitle(), QStringLiteral("Zelvane ver1.1.4"));
    QCOMPARE(form().size(), QSize(1016, 734));
    QVERIFY(form().isVisible());
    QCOMPARE(form().windowState(), Qt::WindowNoState);

    // The die shows "6" on a flat white face until the first roll.
    QCOMPARE(form().comDice->Caption(), QStringLiteral("6"));
    QCOMPARE(form().comDice->BackColor(), kWhite);
    const QString fault = faceFault(form().comDice, kWhite);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QCOMPARE(form().cmdSave->Caption(), QStringLiteral("SAVE"));
    QCOMPARE(form().cmdExit->Caption(), QStringLiteral("閉じる"));
    QCOMPARE(form().Text2->text(), QStringLiteral("memo"));
    QVERIFY(!form().Text2->isReadOnly());

    QVERIFY(form().Timer1->isActive());
    QCOMPARE(form().Timer1->interval(), 50);
}

// Around the controls the window shows the map and, beyond it, the button
// face: when it first shows, where a carried counter has just been, and
// below the map in a taller window.
void Form1Test::backgroundShowsTheMapAndTheButtonFace() {
    QString fault = backgroundFault(form());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Counter 13 on the map, carried 30 px right and 20 px down.
    pickUp(13, QPoint(20, 20));
    pointer().Move(inWindow(form().txtUnit[13], QPoint(50, 40)));
    QCOMPARE(form().txtUnit[13]->pos(), QPoint(254, 364));
    fault = backgroundFault(form());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    form().resize(1016, 820);
    fault = backgroundFault(form());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The frame is sizable, but a larger or smaller window moves and resizes no control.
void Form1Test::resizingMovesNothing() {
    QList<QRect> before;
    for (QObject* o : form().children())
        if (o->isWidgetType()) before << static_cast<QWidget*>(o)->geometry();
    const QList<QPointF> places = unitPlaces(form());

    for (QSize size : {QSize(1300, 950), QSize(500, 400)}) {
        form().resize(size);
        QCoreApplication::processEvents();
        QCOMPARE(form().size(), size);
        QList<QRect> after;
        for (QObject* o : form().children())
            if (o->isWidgetType()) after << static_cast<QWidget*>(o)->geometry();
        QCOMPARE(after, before);
        QCOMPARE(unitPlaces(form()), places);
    }
}

void Form1Test::counters_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");

    const QString pz = QStringLiteral("Pz\r\n5-5");
    const QString inf = QStringLiteral("Inf\r\n4-3");
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("txtUnit%d", n) << n << pz << kGrey;
    for (int n = 5; n <= 10; ++n)
        QTest::addRow("txtUnit%d", n) << n << inf << kGrey;
    for (int n = 11; n <= 16; ++n)
        QTest::addRow("txtUnit%d", n) << n << inf << kPink;
    for (int n = 17; n <= 18; ++n)
        QTest::addRow("txtUnit%d", n) << n << QStringLiteral("AP1") << kGrey;
    QTest::addRow("txtUnit19") << 19 << QStringLiteral("Turn") << kGrey;
}

// After start-up each counter shows its label without the trailing line end,
// is locked, and is painted in its exact colour inside a one-pixel frame.
void Form1Test::counters() {
    QFETCH(int, n);
    QFETCH(QString, label);
    QFETCH(QColor, colour);

    toolkit::TextBox* unit = form().txtUnit[n];
    QCOMPARE(unit->Text(), label);
    QVERIFY(unit->Locked());
    QVERIFY(unit->isVisible());

    const QImage img = unit->grab().toImage();
    QCOMPARE(img.size(), QSize(41, 41));
    // The frame is the outermost pixel and only that: the grab offset is
    // measured from the pixel inside it.
    for (QPoint frame : {QPoint(0, 20), QPoint(40, 20), QPoint(20, 0), QPoint(20, 40)})
        QVERIFY2(img.pixelColor(frame).rgb() != colour.rgb(),
                 qPrintable(rgb(img.pixelColor(frame))));
    for (QPoint fill : {QPoint(1, 20), QPoint(39, 39), QPoint(20, 39), QPoint(1, 1)})
        QCOMPARE(rgb(img.pixelColor(fill)), rgb(colour));

    // "Turn" fills its counter's width, so only the left-aligned labels show
    // their alignment: ink from the left margin, room to the right.
    if (n == kUnitCount) return;
    int minX = 40, maxX = 0;
    for (int y = 1; y < 40; ++y)
        for (int x = 1; x < 40; ++x)
            if (img.pixelColor(x, y).rgb() != colour.rgb()) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    QVERIFY2(maxX >= minX, "no label drawn");
    const int leftGap = minX - 1, rightGap = 39 - maxX;
    QVERIFY2(leftGap <= 4 && rightGap > leftGap + 4,
             qPrintable(QStringLiteral("gaps %1 and %2").arg(leftGap).arg(rightGap)));
}

void Form1Test::fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("glyphs");
    QTest::addColumn<QStringList>("families");

    // The Japanese captions need a face that holds them, the counters and the
    // memo box the same Gothic face.
    const QString japanese = QStringLiteral("閉じるＭＳ Ｐゴシック");
    QTest::newRow("cmdExit") << "cmdExit" << 16 << true << japanese << QStringList();
    QTest::newRow("cmdSave") << "cmdSave" << 16 << true << japanese << QStringList();
    QTest::newRow("Text2") << "Text2" << 12 << false << japanese << QStringList();
    QTest::newRow("txtUnit1") << "txtUnit1" << 13 << true << japanese << QStringList();
    QTest::newRow("txtUnit11") << "txtUnit11" << 13 << true << japanese << QStringList();
    QTest::newRow("txtUnit19") << "txtUnit19" << 16 << true << japanese << QStringList();
    QTest::newRow("comDice") << "comDice" << 32 << true << "123456"
                             << QStringList{"Arial", "Liberation Sans", "Arimo"};
    QTest::newRow("Form1") << "Form1" << 19 << false << "Zelvane"
                           << QStringList{"Century", "Liberation Serif", "Tinos"};
}

// Fonts resolve to a real face of the right size and weight that holds the
// glyphs itself, not through a fallback face.
void Form1Test::fonts() {
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QString, glyphs);
    QFETCH(QStringList, families);

    const QFont font = controlOf(form(), name)->font();
    const QFontInfo info(font);
    // The font names just the face it gets: a missing family named first
    // would send Qt searching the font database at every size and weight.
    QCOMPARE(font.families(), QStringList{info.family()});
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
    if (!families.isEmpty()) QVERIFY2(families.contains(info.family()), qPrintable(info.family()));

    QFont face(info.family());
    face.setStyleStrategy(QFont::NoFontMerging);
    face.setPixelSize(pixelSize);
    face.setBold(bold);
    const QFontMetrics metrics(face);
    for (char32_t c : glyphs.toUcs4())
        QVERIFY2(
            metrics.inFontUcs4(c),
            qPrintable(QStringLiteral("%1 lacks U+%2").arg(info.family()).arg(uint(c), 4, 16)));
}

void Form1Test::installedFamily_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("the first choice, where it is installed")
        << QStringList{"DejaVu Sans", "IPAGothic", "ＭＳ Ｐゴシック"}
        << QStringList{"ＭＳ Ｐゴシック"};
    QTest::newRow("else the first installed one")
        << QStringList{"IPAGothic", "IPAPGothic"} << QStringList{"IPAPGothic"};
    QTest::newRow("one listed with its foundry")
        << QStringList{"IPAGothic", "MS PGothic [Ricoh]"} << QStringList{"MS PGothic"};
    QTest::newRow("in other letter case") << QStringList{"ipagothic"} << QStringList{"IPAGothic"};
    QTest::newRow("names that only start alike are others")
        << QStringList{"MS PGothic UI", "IPAPGothicX"} << kGothic;
    QTest::newRow("none installed: every candidate") << QStringList{"DejaVu Sans"} << kGothic;
}

// A font names the first installed family of its candidates alone, or all of
// them where none is installed, for Qt to find a substitute.
void Form1Test::installedFamily() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, named);
    QCOMPARE(InstalledFamily(kGothic, installed), named);
}

// ------------------------------------------------------------------ start-up

void Form1Test::startUpState() {
    const BasCommon& c = common();
    QCOMPARE(c.DiceSpin, -1);
    QCOMPARE(c.HeldUnit, 0);
    QCOMPARE(c.HeldX, 0);
    QCOMPARE(c.HeldY, 0);
    QCOMPARE(c.StackTop, 19);
    QList<int> expected;
    for (int n = 1; n <= kUnitCount; ++n)
        expected << n;
    QCOMPARE(stamps(c), expected);

    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    // No save file in the working folder: nothing is offered for loading.
    QCOMPARE(f_->boxes.Asked(), QStringList());

    // Seeded once; the die timer runs from the start and its idle ticks roll
    // nothing. The spy, connected after the window's handler, sees each tick
    // once the handler has had it.
    QCOMPARE(f_->random.seeds, 1);
    QSignalSpy ticks(form().Timer1, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 5000);
    QCOMPARE(f_->random.draws, 0);
    QCOMPARE(c.DiceSpin, -1);
    QCOMPARE(form().comDice->Caption(), QStringLiteral("6"));
    QCOMPARE(form().comDice->BackColor(), kWhite);
}

// Charts and memo box lie beneath everything, so counters pass over them.
void Form1Test::frontToBackOrder() {
    QStringList expected{"Text2", "Picture2", "Picture1", "cmdExit", "comDice"};
    for (int n = 1; n <= 18; ++n)
        expected << QStringLiteral("txtUnit%1").arg(n);
    expected << "cmdSave"
             << "txtUnit19";
    QCOMPARE(bottomToTop(form()), expected);

    // What the user sees where "Turn" starts on the turn record.
    QCOMPARE(nameOf(form().childAt(930, 111)), QStringLiteral("txtUnit19"));
}

// ------------------------------------------------------------------ keyboard

void Form1Test::lockedCountersTakeNoTyping() {
    QStringList before;
    for (int n = 1; n <= kUnitCount; ++n)
        before << form().txtUnit[n]->Text();

    for (int n = 1; n <= kUnitCount; ++n) {
        toolkit::TextBox* unit = form().txtUnit[n];
        unit->setFocus();
        QCOMPARE(QApplication::focusWidget(), unit);
        QTest::keyClicks(kFocusWidget, QStringLiteral("Zx 9-"));
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(kFocusWidget, key);
        QTest::keyClick(kFocusWidget, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(kFocusWidget, Qt::Key_X, Qt::ControlModifier);
    }
    QStringList after;
    for (int n = 1; n <= kUnitCount; ++n)
        after << form().txtUnit[n]->Text();
    QCOMPARE(after, before);
    QCOMPARE(common().HeldUnit, 0);

    // The same keys do reach the memo box, which stays editable.
    form().Text2->setFocus();
    QTest::keyClicks(kFocusWidget, QStringLiteral("Zx"));
    QCOMPARE(form().Text2->text(), QStringLiteral("memoZx"));
}

void Form1Test::focusStartsOnCloseButtonAndTabsInOrder() {
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("cmdExit"));

    QStringList expected{"Picture1", "comDice", "Picture2", "Text2"};
    for (int n = 1; n <= kUnitCount; ++n)
        expected << QStringLiteral("txtUnit%1").arg(n);
    expected << "cmdSave"
             << "cmdExit";
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(form().windowHandle(), Qt::Key_Tab);
        visited << nameOf(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

void Form1Test::focusedCloseButtonTakesKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// The close button has the focus when the window first shows, so the space bar
// or Enter presses it.
void Form1Test::focusedCloseButtonTakesKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTest::keyClick(form().windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f_->boxes.Asked(), QStringList{kClosingPrompt});
    QVERIFY(!form().isVisible());
}

// ------------------------------------------------------------------ carrying

void Form1Test::pressOnCounterPicksItUp_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("heldX");
    QTest::addColumn<int>("heldY");
    QTest::addColumn<int>("stamp");

    const int none = Qt::NoModifier;
    const int all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The offset counts from the first pixel inside the one-pixel frame.
    QTest::newRow("left, first pixel inside the frame")
        << 7 << QPoint(1, 1) << int(Qt::LeftButton) << none << 0 << 0 << 20;
    QTest::newRow("right button") << 7 << QPoint(8, 15) << int(Qt::RightButton) << none << 105
                                  << 210 << 20;
    QTest::newRow("middle button, shift ctrl alt")
        << 12 << QPoint(39, 39) << int(Qt::MiddleButton) << all << 570 << 570 << 20;
    QTest::newRow("left with shift")
        << 1 << QPoint(20, 5) << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 285 << 60 << 20;
    // Counter 19 already holds the top stamp and lies over Picture1.
    QTest::newRow("counter 19 on the turn record")
        << 19 << QPoint(20, 20) << int(Qt::LeftButton) << none << 285 << 285 << 19;
}

// Any button, any shift state: the press picks the counter up where it stands
// and brings it to the front.
void Form1Test::pressOnCounterPicksItUp() {
    QFETCH(int, n);
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(int, heldX);
    QFETCH(int, heldY);
    QFETCH(int, stamp);

    toolkit::TextBox* unit = form().txtUnit[n];
    const QList<QPointF> places = unitPlaces(form());
    const QPoint where = inWindow(unit, at);
    pointer().Move(where);
    pointer().Press(where, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    pointer().Release(where, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(common().HeldUnit, n);
    QCOMPARE(common().HeldX, heldX);
    QCOMPARE(common().HeldY, heldY);
    QCOMPARE(common().StackTop, stamp);
    QCOMPARE(common().StackStamp[n], stamp);
    QCOMPARE(bottomToTop(form()).last(), nameOf(unit));
    QCOMPARE(unitPlaces(form()), places);
}

void Form1Test::pressOnCounterWhileHoldingDrops_data() {
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("button");
    QTest::newRow("the held counter, left") << 7 << int(Qt::LeftButton);
    QTest::newRow("the held counter, right") << 7 << int(Qt::RightButton);
    QTest::newRow("another counter, left") << 3 << int(Qt::LeftButton);
    QTest::newRow("another counter, middle") << 3 << int(Qt::MiddleButton);
}

// The next press on any counter drops the held one where it stands and does
// nothing else; a second press on a counter picks that one up.
void Form1Test::pressOnCounterWhileHoldingDrops() {
    QFETCH(int, pressed);
    QFETCH(int, button);

    pickUp(7, QPoint(8, 15));
    // Carry it a little, so that "where it stands" is not its start place.
    sendMouse(&form(), QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    const QList<QPointF> places = unitPlaces(form());
    const QList<int> stampsBefore = stamps(common());
    const QStringList order = bottomToTop(form());

    pressOn(form().txtUnit[pressed], QPoint(20, 20), Qt::MouseButton(button));
    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(common().HeldX, 0);
    QCOMPARE(common().HeldY, 0);
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(stamps(common()), stampsBefore);
    QCOMPARE(bottomToTop(form()), order);

    pressOn(form().txtUnit[pressed], QPoint(20, 20), Qt::MouseButton(button));
    QCOMPARE(common().HeldUnit, pressed);
}

void Form1Test::pressElsewhereNeitherDropsNorPicksUp_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("holding");

    const char* targets[] = {"Form1",   "Picture1", "Picture2", "Text2",
                             "comDice", "cmdSave",  "cmdExit"};
    const std::pair<Qt::MouseButton, const char*> buttons[] = {
        {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
    for (const char* target : targets)
        for (const auto& [button, buttonName] : buttons)
            for (bool holding : {false, true})
                QTest::addRow("%s, %s, %s", target, buttonName, holding ? "holding" : "free")
                    << QString::fromLatin1(target) << int(button) << holding;
}

// Presses on the map, the charts, the memo box and the buttons leave the held
// counter held and pick nothing up.
void Form1Test::pressElsewhereNeitherDropsNorPicksUp() {
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, holding);

    if (holding) pickUp(7, QPoint(8, 15));
    const BasCommon before = common();
    const QList<QPointF> places = unitPlaces(form());
    const QStringList order = bottomToTop(form());

    QWidget* w = controlOf(form(), target);
    // On the map, a point clear of every control.
    const QPoint at = target == u"Form1" ? QPoint(300, 200) : QPoint(10, 10);
    pressOn(w, at, Qt::MouseButton(button), Qt::ShiftModifier);

    QCOMPARE(common().HeldUnit, before.HeldUnit);
    QCOMPARE(common().HeldX, before.HeldX);
    QCOMPARE(common().HeldY, before.HeldY);
    QCOMPARE(stamps(common()), stamps(before));
    QCOMPARE(common().StackTop, before.StackTop);
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(bottomToTop(form()), order);
    QVERIFY(form().isVisible());
}

enum class Route { Window, Direct };

void Form1Test::movesCarryTheHeldCounter_data() {
    QTest::addColumn<int>("route");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("at"); // in pixels of the control that reports the move
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");

    // Counter 7 (10440, 9000) is held with grab offset (105, 210).
    const int w = int(Route::Window), d = int(Route::Direct);
    const int none = Qt::NoButton, plain = Qt::NoModifier;
    QTest::newRow("map") << w << "Form1" << QPoint(300, 200) << none << plain << 4395.0 << 2790.0;
    QTest::newRow("Picture1") << w << "Picture1" << QPoint(10, 20) << none << plain << 9045.0
                              << 1530.0;
    QTest::newRow("Picture2") << w << "Picture2" << QPoint(4, 6) << none << plain << 8955.0
                              << 5280.0;
    // The memo box reports from inside its two-pixel edge; the 30 twips put
    // the edge back.
    QTest::newRow("memo box") << w << "Text2" << QPoint(10, 20) << none << plain << 12525.0
                              << 5490.0;
    QTest::newRow("memo box, first pixel inside its edge")
        << w << "Text2" << QPoint(2, 2) << none << plain << 12405.0 << 5220.0;
    QTest::newRow("another counter")
        << w << "txtUnit5" << QPoint(20, 20) << none << plain << 9180.0 << 9075.0;
    // Counter 19 shows at pixel row 109 but stands at 1640 twips.
    QTest::newRow("counter 19, read in twips")
        << w << "txtUnit19" << QPoint(1, 1) << none << plain << 13815.0 << 1430.0;
    QTest::newRow("held counter at its grab point")
        << w << "txtUnit7" << QPoint(8, 15) << none << plain << 10440.0 << 9000.0;
    QTest::newRow("held counter off its grab point")
        << w << "txtUnit7" << QPoint(20, 30) << none << plain << 10620.0 << 9225.0;

    // Handlers read neither the buttons nor the shift state.
    QTest::newRow("map, left down, shift")
        << d << "Form1" << QPoint(300, 200) << int(Qt::LeftButton) << int(Qt::ShiftModifier)
        << 4395.0 << 2790.0;
    QTest::newRow("Picture2, right down")
        << d << "Picture2" << QPoint(4, 6) << int(Qt::RightButton) << plain << 8955.0 << 5280.0;
    QTest::newRow("memo box, middle down, ctrl alt")
        << d << "Text2" << QPoint(10, 20) << int(Qt::MiddleButton)
        << int(Qt::ControlModifier | Qt::AltModifier) << 12525.0 << 5490.0;
    QTest::newRow("another counter, left and right down")
        << d << "txtUnit5" << QPoint(20, 20) << int(Qt::LeftButton | Qt::RightButton) << plain
        << 9180.0 << 9075.0;
    // Nothing clamps a counter to the visible client area.
    QTest::newRow("map, beyond the window's edges")
        << d << "Form1" << QPoint(-40, 800) << int(Qt::LeftButton) << plain << -705.0 << 11790.0;
}

void Form1Test::movesCarryTheHeldCounter() {
    QFETCH(int, route);
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(double, left);
    QFETCH(double, top);

    pickUp(7, QPoint(8, 15));
    QCOMPARE(common().HeldX, 105);
    QCOMPARE(common().HeldY, 210);
    QList<QPointF> expected = unitPlaces(form());

    QWidget* w = controlOf(form(), over);
    if (Route(route) == Route::Window) {
        const QPoint where = inWindow(w, at);
        QWidget* under = form().childAt(where);
        QCOMPARE(nameOf(under ? under : &form()), over);
        pointer().Move(where, Qt::KeyboardModifiers(modifiers));
    } else {
        sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::MouseButtons(buttons),
                  Qt::KeyboardModifiers(modifiers));
    }

    toolkit::TextBox* held = form().txtUnit[7];
    QCOMPARE(double(held->Left()), left);
    QCOMPARE(double(held->Top()), top);
    QCOMPARE(held->pos(), QPoint(qRound(left / kTwips), qRound(top / kTwips)));
    QCOMPARE(common().HeldUnit, 7);
    // Only the held counter moves.
    expected[7 - 1] = QPointF(left, top);
    QCOMPARE(unitPlaces(form()), expected);
}

// Moves of any kind before the first press change nothing.
void Form1Test::movesWithNothingHeldMoveNothing() {
    const QList<QPointF> places = unitPlaces(form());
    for (const char* name : {"Form1", "Picture1", "Picture2", "Text2", "txtUnit5", "txtUnit19",
                             "comDice", "cmdSave", "cmdExit"}) {
        QWidget* w = controlOf(form(), QString::fromLatin1(name));
        const QPoint at = w == &form() ? QPoint(300, 200) : QPoint(12, 12);
        pointer().Move(inWindow(w, at));
        sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(common().HeldUnit, 0);
}

void Form1Test::buttonsKeepTheirPressesAndMoves_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mouseButton");
    const std::pair<Qt::MouseButton, const char*> mouse[] = {{Qt::NoButton, "hovering"},
                                                             {Qt::LeftButton, "left down"},
                                                             {Qt::RightButton, "right down"},
                                                             {Qt::MiddleButton, "middle down"}};
    for (const char* button : {"comDice", "cmdSave", "cmdExit"})
        for (const auto& [b, how] : mouse)
            QTest::addRow("%s, %s", button, how) << QString::fromLatin1(button) << int(b);
}

// Over a button nothing moves. A button also keeps the moves that follow a
// press on it, with any mouse button, wherever the pointer goes until the
// release; were they to reach the window, it would carry the counter.
void Form1Test::buttonsKeepTheirPressesAndMoves() {
    QFETCH(QString, button);
    QFETCH(int, mouseButton);
    const auto b = Qt::MouseButton(mouseButton);

    pickUp(7, QPoint(8, 15));
    const QList<QPointF> places = unitPlaces(form());
    QWidget* w = controlOf(form(), button);
    const QPoint centre = w->geometry().center();

    pointer().Move(centre);
    pointer().Move(centre + QPoint(5, 7));
    if (b != Qt::NoButton) {
        pointer().Press(centre, b);
        pointer().Move(centre + QPoint(3, 3));
        pointer().Move(QPoint(300, 200)); // the map
        pointer().Move(QPoint(650, 400)); // Picture2
        pointer().Release(QPoint(650, 400), b);
    }
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(common().HeldUnit, 7);
    QVERIFY(form().isVisible());
}

namespace {
// Logs which of a counter's press and double-click handlers run, in order,
// and still runs them.
void RecordHandlers(toolkit::TextBox* unit, QStringList& handlers) {
    const toolkit::MouseHandler down = unit->MouseDown;
    unit->MouseDown = [&handlers, down](int b, int s, float x, float y) {
        handlers << "MouseDown";
        down(b, s, x, y);
    };
    const std::function<void()> dbl = unit->DblClick;
    unit->DblClick = [&handlers, dbl] {
        handlers << "DblClick";
        dbl();
    };
}
} // namespace

void Form1Test::doubleClickRaisesWithoutSecondPress_data() {
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("heldBefore");
    QTest::addColumn<QPoint>("moveBetween"); // pixels the pointer moves between the clicks
    QTest::addColumn<int>("stackTop");

    QTest::newRow("free counter") << 5 << 0 << QPoint() << 20;
    QTest::newRow("free counter, moved between the clicks") << 5 << 0 << QPoint(3, 2) << 20;
    QTest::newRow("free counter on top already") << 19 << 0 << QPoint() << 19;
    QTest::newRow("another counter held") << 5 << 7 << QPoint() << 21;
    QTest::newRow("the held counter") << 5 << 5 << QPoint() << 20;
}

// A double click delivers one press (its first) and then the double click:
// the counter ends in front with the top stamp, nothing is held, and it has
// moved only with the pointer between the two clicks.
void Form1Test::doubleClickRaisesWithoutSecondPress() {
    QFETCH(int, clicked);
    QFETCH(int, heldBefore);
    QFETCH(QPoint, moveBetween);
    QFETCH(int, stackTop);

    toolkit::TextBox* unit = form().txtUnit[clicked];
    const QPoint where = inWindow(unit, QPoint(20, 20));
    // The pointer reaches the counter before anything is held.
    pointer().Move(where);
    if (heldBefore != 0) pickUp(heldBefore, QPoint(10, 10));
    const QList<QPointF> places = unitPlaces(form());

    QStringList events, handlers;
    struct Log : QObject {
        QStringList* events;
        bool eventFilter(QObject*, QEvent* e) override {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
                *events << "press";
                break;
            case QEvent::MouseButtonRelease:
                *events << "release";
                break;
            case QEvent::MouseButtonDblClick:
                *events << "double click";
                break;
            default:
                break;
            }
            return false;
        }
    } log;
    log.events = &events;
    unit->installEventFilter(&log);
    RecordHandlers(unit, handlers);

    pointer().QuickClicks(where, where + moveBetween);
    unit->removeEventFilter(&log);

    QCOMPARE(events, (QStringList{"press", "release", "double click", "release"}));
    QCOMPARE(handlers, (QStringList{"MouseDown", "DblClick"}));
    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(common().HeldX, 0);
    QCOMPARE(common().HeldY, 0);
    QCOMPARE(common().StackTop, stackTop);
    QCOMPARE(common().StackStamp[clicked], stackTop);
    QCOMPARE(bottomToTop(form()).last(), nameOf(unit));

    QList<QPointF> expected = places;
    // Held by the first press, it followed the pointer (as seen from inside itself).
    if (heldBefore == 0) expected[clicked - 1] += QPointF(moveBetween * kTwips);
    QCOMPARE(unitPlaces(form()), expected);
}

// Qt pairs presses into double clicks per window: a press just beside a
// counter and a quick second one on it must still pick the counter up.
void Form1Test::quickPressAfterOneElsewherePicksUp_data() {
    QTest::addColumn<QPoint>("unitAt"); // counter 5's top-left, window pixels
    QTest::addColumn<QPoint>("first");  // the press beside it
    QTest::addColumn<QPoint>("second"); // the press on it

    QTest::newRow("window background") << QPoint(600, 600) << QPoint(598, 620) << QPoint(602, 620);
    QTest::newRow("Picture2") << QPoint(700, 524) << QPoint(710, 522) << QPoint(710, 525);
    QTest::newRow("memo box") << QPoint(900, 522) << QPoint(910, 520) << QPoint(910, 523);
}

void Form1Test::quickPressAfterOneElsewherePicksUp() {
    QFETCH(QPoint, unitAt);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);

    toolkit::TextBox* unit = form().txtUnit[5];
    unit->SetLeft(static_cast<float>(unitAt.x() * kTwips));
    unit->SetTop(static_cast<float>(unitAt.y() * kTwips));
    QStringList handlers;
    RecordHandlers(unit, handlers);

    pointer().QuickClicks(first, second);

    QCOMPARE(handlers, QStringList{"MouseDown"});
    QCOMPARE(common().HeldUnit, 5);
    QCOMPARE(common().StackStamp[5], 20);
}

// The frame line is not the counter's client area: with nothing held a press
// there picks nothing up, as a press beside the counter would (the grab point
// would lie outside the counter). While a counter is held it puts it down as a
// press inside does, whichever counter's frame it is.
void Form1Test::pressOnCounterFrame_data() {
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QPoint>("at"); // pixels of the counter, frame included
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("button");

    const std::pair<QPoint, const char*> frame[] = {
        {QPoint(20, 0), "top line"},       {QPoint(0, 20), "left line"},
        {QPoint(20, 40), "bottom line"},   {QPoint(40, 20), "right line"},
        {QPoint(0, 0), "top left corner"}, {QPoint(40, 40), "bottom right corner"}};
    const std::pair<int, const char*> buttons[] = {{Qt::LeftButton, "left"},
                                                   {Qt::RightButton, "right"}};
    for (const auto& [at, where] : frame)
        for (const auto& [button, name] : buttons) {
            QTest::addRow("free, %s, %s button", where, name) << 4 << at << 0 << button;
            QTest::addRow("holding another, %s, %s button", where, name) << 4 << at << 7 << button;
            QTest::addRow("the held counter, %s, %s button", where, name) << 7 << at << 7 << button;
        }
}

void Form1Test::pressOnCounterFrame() {
    QFETCH(int, pressed);
    QFETCH(QPoint, at);
    QFETCH(int, held);
    QFETCH(int, button);

    if (held != 0) pickUp(held, QPoint(8, 15));
    const QList<int> stampsBefore = stamps(common());
    const QList<QPointF> places = unitPlaces(form());
    const QStringList order = bottomToTop(form());
    QStringList handlers;
    RecordHandlers(form().txtUnit[pressed], handlers);

    pressOn(form().txtUnit[pressed], at, Qt::MouseButton(button));

    QCOMPARE(handlers, held != 0 ? QStringList{"MouseDown"} : QStringList());
    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(common().HeldX, 0);
    QCOMPARE(common().HeldY, 0);
    QCOMPARE(stamps(common()), stampsBefore);
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(bottomToTop(form()), order);
}

void Form1Test::counterPressedOnItsFrameIsNotCarried_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QPoint>("press"); // window pixels, on the counter's frame
    QTest::addColumn<QPoint>("step");  // the pointer's way, one pixel at a time
    QTest::addColumn<int>("steps");

    // Counter 4 stands at (744, 552), below Picture2; counter 3 at (696, 552),
    // with the map between it and counter 2.
    QTest::newRow("counter 4, top line, up onto Picture2")
        << 4 << QPoint(764, 552) << QPoint(0, -1) << 30;
    QTest::newRow("counter 3, left line, left onto the map")
        << 3 << QPoint(696, 575) << QPoint(-1, 0) << 6;
}

// A user's way: press on the frame line, move away a pixel at a time, click.
// Nothing may be left following the pointer.
void Form1Test::counterPressedOnItsFrameIsNotCarried() {
    QFETCH(int, n);
    QFETCH(QPoint, press);
    QFETCH(QPoint, step);
    QFETCH(int, steps);

    const QList<QPointF> places = unitPlaces(form());
    QCOMPARE(form().childAt(press), form().txtUnit[n]);
    pointer().Move(press);
    pointer().Click(press);
    QPoint at = press;
    for (int i = 0; i < steps; ++i)
        pointer().Move(at += step);
    pointer().Click(at);
    pointer().Move(QPoint(300, 200));

    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(unitPlaces(form()), places);
}

void Form1Test::clickPutsDownACounterGrabbedAtAnyInnerEdge_data() {
    QTest::addColumn<QPoint>("grab"); // pixels of counter 11 at (224, 392), inside its frame
    QTest::addColumn<QPoint>("step"); // the pointer's way over the map
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("onFrame"); // the click lands on the frame line

    // A grab on the first inner row or column leaves the pointer on the frame
    // line after a move up or left: the counter's corner goes to the pointer
    // minus a grab offset that is measured inside the frame.
    QTest::newRow("first inner row, up") << QPoint(20, 1) << QPoint(0, -2) << 100 << true;
    QTest::newRow("first inner column, left") << QPoint(1, 20) << QPoint(-3, 0) << 30 << true;
    QTest::newRow("first inner corner, up and left")
        << QPoint(1, 1) << QPoint(-2, -2) << 40 << true;
    QTest::newRow("first inner row, down") << QPoint(20, 1) << QPoint(0, 2) << 50 << false;
    QTest::newRow("last inner row, down") << QPoint(20, 39) << QPoint(0, 2) << 50 << false;
    QTest::newRow("last inner column, right") << QPoint(39, 20) << QPoint(2, 0) << 30 << false;
}

// Picked up at an inner edge and carried over the map, a counter is put down
// by the next click wherever it lands on the counter, and then stays.
void Form1Test::clickPutsDownACounterGrabbedAtAnyInnerEdge() {
    QFETCH(QPoint, grab);
    QFETCH(QPoint, step);
    QFETCH(int, steps);
    QFETCH(bool, onFrame);

    toolkit::TextBox* unit = form().txtUnit[11];
    QCOMPARE(unit->pos(), QPoint(224, 392));
    QPoint at = inWindow(unit, grab);
    pointer().Move(at);
    pointer().Click(at);
    QCOMPARE(common().HeldUnit, 11);
    for (int i = 0; i < steps; ++i)
        pointer().Move(at += step);
    QCOMPARE(form().childAt(at), unit);
    const QPoint local = unit->mapFrom(&form(), at);
    const bool frameLine = local.x() == 0 || local.y() == 0 || local.x() == 40 || local.y() == 40;
    QCOMPARE(frameLine, onFrame);
    const QPointF put(unit->Left(), unit->Top());

    pointer().Click(at);
    for (QPoint away : {at + QPoint(-30, -30), QPoint(300, 200)})
        pointer().Move(away);

    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(QPointF(unit->Left(), unit->Top()), put);
}

void Form1Test::doubleClickTouchingTheFrame_data() {
    QTest::addColumn<QPoint>("first"); // pixels of counter 5, frame included
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<int>("held");

    // With nothing held a press on the frame is a press beside the counter:
    // the quick press inside after it is a first press and picks it up.
    QTest::newRow("first on the frame")
        << QPoint(0, 20) << QPoint(2, 20) << QStringList{"MouseDown"} << 5;
    QTest::newRow("both on the frame") << QPoint(20, 0) << QPoint(20, 0) << QStringList() << 0;
}

void Form1Test::doubleClickTouchingTheFrame() {
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(QStringList, handlers);
    QFETCH(int, held);

    toolkit::TextBox* unit = form().txtUnit[5];
    QStringList ran;
    RecordHandlers(unit, ran);
    pointer().QuickClicks(inWindow(unit, first), inWindow(unit, second));

    QCOMPARE(ran, handlers);
    QCOMPARE(common().HeldUnit, held);
}

void Form1Test::doubleClickOnTheHeldCountersFrame_data() {
    QTest::addColumn<QPoint>("second"); // from the first press, window pixels

    QTest::newRow("both on the frame") << QPoint(0, 0);
    QTest::newRow("second inside") << QPoint(0, 2);
}

// Counter 11 grabbed on its first inner row and carried up leaves the pointer
// on its top line. A double click there is a double click on the counter, as
// it would be inside: the first press puts it down, the second raises it.
void Form1Test::doubleClickOnTheHeldCountersFrame() {
    QFETCH(QPoint, second);

    toolkit::TextBox* unit = form().txtUnit[11];
    QPoint at = inWindow(unit, QPoint(20, 1));
    pointer().Move(at);
    pointer().Click(at);
    for (int i = 0; i < 100; ++i)
        pointer().Move(at += QPoint(0, -2));
    QCOMPARE(unit->mapFrom(&form(), at).y(), 0);
    const QList<QPointF> places = unitPlaces(form());
    const int stackTop = common().StackTop;
    QStringList ran;
    RecordHandlers(unit, ran);

    pointer().QuickClicks(at, at + second);
    pointer().Move(QPoint(300, 200));

    QCOMPARE(ran, (QStringList{"MouseDown", "DblClick"}));
    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(common().StackTop, stackTop);
    QCOMPARE(common().StackStamp[11], stackTop);
    QCOMPARE(bottomToTop(form()).last(), nameOf(unit));
    QCOMPARE(unitPlaces(form()), places);
}

// Counter 7 held, a press on counter 5's frame puts 7 down and is 5's first
// press: a double click that it starts raises 5 as one inside would.
void Form1Test::doubleClickOnAnotherCountersFrameWhileHolding() {
    pickUp(7, QPoint(8, 15));
    toolkit::TextBox* unit = form().txtUnit[5];
    const QList<QPointF> places = unitPlaces(form());
    QStringList ran;
    RecordHandlers(unit, ran);

    sendMouse(unit, QEvent::MouseButtonPress, QPoint(20, 0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(unit, QEvent::MouseButtonRelease, QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
    sendMouse(unit, QEvent::MouseButtonDblClick, QPoint(20, 0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(unit, QEvent::MouseButtonRelease, QPoint(20, 0), Qt::LeftButton, Qt::NoButton);

    QCOMPARE(ran, (QStringList{"MouseDown", "DblClick"}));
    QCOMPARE(common().HeldUnit, 0);
    QCOMPARE(common().StackStamp[5], common().StackTop);
    QCOMPARE(bottomToTop(form()).last(), nameOf(unit));
    QCOMPARE(unitPlaces(form()), places);
}

void Form1Test::carriedStepMovesTheCounterOnce_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<QPoint>("at"); // pixels of the control that reports the move
    QTest::newRow("map, Top first") << "Form1" << QPoint(300, 200);
    QTest::newRow("Picture2") << "Picture2" << QPoint(4, 6);
    QTest::newRow("memo box") << "Text2" << QPoint(10, 20);
    QTest::newRow("the held counter") << "txtUnit7" << QPoint(20, 30);
}

// One step of the pointer moves the carried counter once, however many of its
// coordinates change: one geometry change and one exposure per step.
void Form1Test::carriedStepMovesTheCounterOnce() {
    QFETCH(QString, over);
    QFETCH(QPoint, at);

    pickUp(7, QPoint(8, 15));
    toolkit::TextBox* held = form().txtUnit[7];
    struct MoveCounter : QObject {
        int moves = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Move) ++moves;
            return false;
        }
    } counter;
    held->installEventFilter(&counter);
    const QPointF before(held->Left(), held->Top());
    pointer().Move(inWindow(controlOf(form(), over), at));
    held->removeEventFilter(&counter);

    QVERIFY(held->Left() != before.x() && held->Top() != before.y());
    QCOMPARE(counter.moves, 1);
    QCOMPARE(held->pos(), QPoint(qRound(held->Left() / kTwips), qRound(held->Top() / kTwips)));
}

// A place set in one step keeps the order of two assignments: a refused second
// value throws and leaves the first one assigned, and the counter shows there.
void Form1Test::refusedSecondCoordinateKeepsTheFirst() {
    toolkit::TextBox* unit = form().txtUnit[7];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QVERIFY_THROWS_EXCEPTION(RuntimeError, unit->SetPlace(150, nan, AssignOrder::LeftFirst));
    QCOMPARE(unit->Left(), 150.0f);
    QCOMPARE(unit->Top(), 9000.0f);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, unit->SetPlace(3e9f, 300, AssignOrder::TopFirst));
    QCOMPARE(unit->Left(), 150.0f);
    QCOMPARE(unit->Top(), 300.0f);
    QCOMPARE(unit->pos(), QPoint(10, 20));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, unit->SetPlace(nan, 600, AssignOrder::LeftFirst));
    QCOMPARE(unit->Top(), 300.0f);
}

// ------------------------------------------------------------------ die

void Form1Test::dieRollsOnTicks_data() {
    QTest::addColumn<QList<int>>("clicksBeforeTick");
    QTest::addColumn<int>("greyFaces");
    QTest::newRow("one click") << QList<int>{0} << 10;
    QTest::newRow("two clicks before the first tick") << QList<int>{0, 0} << 10;
    QTest::newRow("clicked again after four faces") << QList<int>{0, 4} << 14;
}

// Each tick shows a fresh face: grey while rolling, then the last on pale
// yellow; the face is flat in exactly that colour. Idle ticks change nothing.
void Form1Test::dieRollsOnTicks() {
    QFETCH(QList<int>, clicksBeforeTick);
    QFETCH(int, greyFaces);

    form().Timer1->stop();
    f_->random.values = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.99f}; // faces 1 to 6 in turn
    toolkit::CommandButton* die = form().comDice;

    form().Timer1_Timer();
    QCOMPARE(die->Caption(), QStringLiteral("6"));
    QCOMPARE(die->BackColor(), kWhite);
    QCOMPARE(f_->random.draws, 0);

    const int ticks = greyFaces + 3;
    for (int tick = 0; tick < ticks; ++tick) {
        for (int at : clicksBeforeTick)
            if (at == tick) {
                pointer().Click(die->geometry().center());
                QCOMPARE(common().DiceSpin, 10);
            }
        form().Timer1_Timer();

        const int shown = std::min(tick, greyFaces);
        const QString face = QString::number(shown % 6 + 1);
        const QColor colour = tick < greyFaces ? kRolling : kSettled;
        QCOMPARE(die->Caption(), face);
        QCOMPARE(die->BackColor(), colour);
        const QString fault = faceFault(die, colour);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("tick %1: %2").arg(tick).arg(fault)));
        QCOMPARE(f_->random.draws, shown + 1);
        QCOMPARE(common().DiceSpin < 0, tick >= greyFaces);
    }
}

// The running timer drives a click through a whole roll by itself.
void Form1Test::dieRollsOnItsOwnTimer() {
    f_->random.values = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.99f};
    pointer().Click(form().comDice->geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(common().DiceSpin, -1, 5000);
    QCOMPARE(f_->random.draws, 11);
    QCOMPARE(form().comDice->Caption(), QStringLiteral("5"));
    QCOMPARE(form().comDice->BackColor(), kSettled);
}

// ------------------------------------------------------------------ closing

void Form1Test::closeButtonAsksBeforeClosing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saves");
    QTest::newRow("yes") << int(BoxAnswer::Yes) << true << true;
    QTest::newRow("no") << int(BoxAnswer::No) << true << false;
    QTest::newRow("cancel") << int(BoxAnswer::Cancel) << false << false;
}

// The close button goes through the closing request: it asks once; Cancel
// leaves everything as it was, the held counter included.
void Form1Test::closeButtonAsksBeforeClosing() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saves);

    f_->boxes.fallback = BoxAnswer(answer);
    pickUp(7, QPoint(8, 15));
    const QList<QPointF> places = unitPlaces(form());
    const QList<int> stampsBefore = stamps(common());

    pointer().Click(form().cmdExit->geometry().center());
    QCOMPARE(f_->boxes.Asked(), QStringList{kClosingPrompt});
    QCOMPARE(form().isVisible(), !closes);
    QCOMPARE(QFileInfo(QString::fromLatin1(kSaveFileName)).size(), saves ? kSaveFileLength : 0);
    QCOMPARE(common().HeldUnit, 7);
    QCOMPARE(unitPlaces(form()), places);
    QCOMPARE(stamps(common()), stampsBefore);
}

void Form1Test::saveButtonAsksAndKeepsTheHeldCounter_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(BoxAnswer::Yes);
    QTest::newRow("no") << int(BoxAnswer::No);
}

// A save, or a declined one, leaves the window open and the counter held.
void Form1Test::saveButtonAsksAndKeepsTheHeldCounter() {
    QFETCH(int, answer);

    f_->boxes.fallback = BoxAnswer(answer);
    pickUp(7, QPoint(8, 15));
    const QList<QPointF> places = unitPlaces(form());

    pointer().Click(form().cmdSave->geometry().center());
    QCOMPARE(f_->boxes.Asked(), QStringList{kSavePrompt});
    QCOMPARE(QFileInfo(QString::fromLatin1(kSaveFileName)).size(),
             BoxAnswer(answer) == BoxAnswer::Yes ? kSaveFileLength : 0);
    QVERIFY(form().isVisible());
    QCOMPARE(common().HeldUnit, 7);
    QCOMPARE(common().HeldX, 105);
    QCOMPARE(unitPlaces(form()), places);
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
