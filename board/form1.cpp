#include "form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QResource>
#include <QStyle>

#include "bmp.h"
#include "carrying.h"
#include "savedgame.h"
#include "savefile.h"

namespace {

struct UnitDesign {
    const char* label;
    bool pink;
    float left, top;
};

// Each counter's label, colour and start place. The labels end with a line
// end, which Form_Load cuts off.
constexpr UnitDesign kUnits[kUnitCount + 1] = {
    {"", false, 0, 0},
    {"Pz\r\n5-5\r\n", false, 9000, 8280},
    {"Pz\r\n5-5\r\n", false, 9720, 8280},
    {"Pz\r\n5-5\r\n", false, 10440, 8280},
    {"Pz\r\n5-5\r\n", false, 11160, 8280},
    {"Inf\r\n4-3\r\n", false, 9000, 9000},
    {"Inf\r\n4-3\r\n", false, 9720, 9000},
    {"Inf\r\n4-3\r\n", false, 10440, 9000},
    {"Inf\r\n4-3\r\n", false, 11160, 9000},
    {"Inf\r\n4-3\r\n", false, 11880, 9000},
    {"Inf\r\n4-3\r\n", false, 12600, 9000},
    {"Inf\r\n4-3\r\n", true, 3360, 5880},
    {"Inf\r\n4-3\r\n", true, 4080, 5880},
    {"Inf\r\n4-3\r\n", true, 3360, 5160},
    {"Inf\r\n4-3\r\n", true, 4080, 5160},
    {"Inf\r\n4-3\r\n", true, 3360, 4440},
    {"Inf\r\n4-3\r\n", true, 4080, 4440},
    {"AP1\r\n", false, 11880, 8280},
    {"AP1\r\n", false, 12600, 8280},
    {"Turn\r\n", false, 13920, 1640},
};
constexpr float kUnitSize = 615;
const QColor kGrey(224, 224, 224);
const QColor kPink(255, 192, 255);
const QColor kDieWhite(255, 255, 255);

// One of the pictures embedded in the program. They are stored uncompressed,
// so the bitmap is read where it lies, without a copy and without a search
// of Qt's image format plug-ins.
QPixmap EmbeddedPicture(const QString& path) {
    const QByteArray bmp = QResource(path).uncompressedData();
    return QPixmap::fromImage(DecodeBmp(bmp));
}

// A font by pixel size (points at 96 dots per inch).
QFont FontOf(const QStringList& families, int pixels, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QStringList InstalledFamily(const QStringList& candidates, const QStringList& installed) {
    for (const QString& family : candidates)
        for (const QString& listed : installed) {
            // A family from several foundries is listed once for each, as
            // "Family [Foundry]".
            const QStringView name = QStringView(listed).left(listed.indexOf(u" ["));
            if (name.compare(family, Qt::CaseInsensitive) == 0) return {family};
        }
    return candidates;
}

Form1::Form1(BasCommon& common, Services services)
    : QWidget(nullptr), common_(common), services_(services) {
    Form_Initialize();
}

Form1::~Form1() {
    // The controls keep a reference to the press tracker, a member that goes
    // before the base class deletes its children: the controls go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form1::Form_Initialize() {
    common_.DiceSpin = -1;
    common_.HeldUnit = 0;
}

void Form1::BuildControls() {
    setWindowTitle(QStringLiteral("Zelvane ver1.1.4"));
    // Every control is named as the handlers name it, so it can be found.
    setObjectName(QStringLiteral("Form1"));
    // Each face is chosen once, from the families the system has: the
    // window's own faces first, then free faces of the same build (IPA,
    // Liberation) where those are missing. A font that names a missing
    // family makes Qt search the whole font database and list substitutes
    // for it again at every new size and weight.
    const QStringList installed = QFontDatabase::families();
    const QStringList gothic =
        InstalledFamily({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                         QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")},
                        installed);
    const QStringList dieFace =
        InstalledFamily({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, installed);
    const QStringList windowFace =
        InstalledFamily({QStringLiteral("Century"), QStringLiteral("Liberation Serif")}, installed);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(toolkit::TwipsToPixels(kClientWidthTwips), toolkit::TwipsToPixels(kClientHeightTwips));
    map_ = EmbeddedPicture(QStringLiteral(":/pictures/map.bmp"));

    // Fonts go on before texts, so no text is laid out twice. Created from
    // the bottom up, so that each new control lies above the ones
    // before it: cmdExit lowest, counter 19 on top.
    cmdExit = new toolkit::CommandButton(this, presses_, false);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->Place(13920, 240, 975, 975);
    cmdExit->setFont(FontOf(gothic, 16, true));
    cmdExit->SetCaption(QStringLiteral("閉じる"));

    Picture1 = new toolkit::PictureBox(this, presses_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Place(9000, 1440, 5970, 3675);
    Picture1->SetPicture(EmbeddedPicture(QStringLiteral(":/pictures/turnrecord.bmp")));

    comDice = new toolkit::CommandButton(this, presses_, true);
    comDice->setObjectName(QStringLiteral("comDice"));
    comDice->Place(9120, 240, 975, 975);
    comDice->setFont(FontOf(dieFace, 32, true));
    comDice->SetCaption(QStringLiteral("6"));
    comDice->SetBackColor(kDieWhite);

    Picture2 = new toolkit::PictureBox(this, presses_);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->Place(9000, 5400, 3260, 2450);
    Picture2->SetPicture(EmbeddedPicture(QStringLiteral(":/pictures/terrain.bmp")));

    Text2 = new toolkit::MemoBox(this, presses_);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->Place(12480, 5400, 2490, 2415);
    Text2->setFont(FontOf(gothic, 12, false));
    Text2->setText(QStringLiteral("memo"));

    for (int n = 1; n <= kUnitCount; ++n) {
        if (n == kUnitCount) {
            cmdSave = new toolkit::CommandButton(this, presses_, false);
            cmdSave->setObjectName(QStringLiteral("cmdSave"));
            cmdSave->Place(10440, 240, 975, 975);
            cmdSave->setFont(FontOf(gothic, 16, true));
            cmdSave->SetCaption(QStringLiteral("SAVE"));
        }
        auto* unit = new toolkit::TextBox(this, presses_);
        unit->setObjectName(QStringLiteral("txtUnit%1").arg(n));
        unit->Place(kUnits[n].left, kUnits[n].top, kUnitSize, kUnitSize);
        unit->SetText(QString::fromLatin1(kUnits[n].label));
        unit->SetBackColor(kUnits[n].pink ? kPink : kGrey);
        const bool turn = n == kUnitCount;
        unit->setFont(FontOf(gothic, turn ? 16 : 13, true));
        unit->SetCentred(turn);
        unit->setVisible(false);
        const auto index = static_cast<int16_t>(n);
        unit->MouseDown = [this, index](int b, int s, float x, float y) {
            txtUnit_MouseDown(index, b, s, x, y);
        };
        unit->MouseMove = [this, index](int b, int s, float x, float y) {
            txtUnit_MouseMove(index, b, s, x, y);
        };
        unit->DblClick = [this, index] { txtUnit_DblClick(index); };
        unit->BorderPressCounts = [this] { return PressOnFrameCounts(common_); };
        txtUnit[n] = unit;
    }

    Text2->MouseMove = [this](int b, int s, float x, float y) { Text2_MouseMove(b, s, x, y); };
    Picture1->MouseMove = [this](int b, int s, float x, float y) {
        Picture1_MouseMove(b, s, x, y);
    };
    Picture2->MouseMove = [this](int b, int s, float x, float y) {
        Picture2_MouseMove(b, s, x, y);
    };
    connect(comDice, &QPushButton::clicked, this, [this] { comDice_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    // The charts take the focus from Tab only, not from a click. Tab visits
    // the controls in this order, the save button after every counter.
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture2->setFocusPolicy(Qt::TabFocus);
    QList<QWidget*> tabs{cmdExit, Picture1, comDice, Picture2, Text2};
    for (int n = 1; n <= kUnitCount; ++n)
        tabs.append(txtUnit[n]);
    tabs.append(cmdSave);
    for (qsizetype i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    // The window's own font last: it draws no text, and every control that
    // does has a font of its own, so this face is never loaded. Set first,
    // the memo box would load it to lay out its empty text while being made.
    setFont(FontOf(windowFace, 19, false));
}

void Form1::Show() {
    if (!loaded_) {
        BuildControls();
        loaded_ = true;
        Form_Load();
    }
    show();
    cmdExit->setFocus();
}

void Form1::Form_Load() {
    // A fresh sequence of rolls at every start.
    services_.random.SeedFromClock();

    // The arrow over the window and every control, text boxes included.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);

    for (int n = 1; n <= kUnitCount; ++n) {
        txtUnit[n]->SetText(CutLineEnd(txtUnit[n]->Text()));
        txtUnit[n]->setVisible(true);
        txtUnit[n]->SetLocked(true);
    }

    // Charts and memo box beneath every other control, so that a carried
    // counter passes over them.
    Picture1->ZOrder(1);
    Picture2->ZOrder(1);
    Text2->ZOrder(1);

    // Saved-game step: a file that fails to load ends the program before
    // the window was ever shown.
    if (SavedGameStep(common_, services_.boxes, *this) == LoadOutcome::Failed)
        toolkit::EndProgram(1);
}

void Form1::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    // One rectangle of the region at a time: clipped to a rectangle, the
    // painter copies the map's rows straight across, while over the whole
    // region, full of holes where the controls lie, it would blend it span
    // by span on worker threads.
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawPixmap(0, 0, map_);
        // The button face where the map does not reach.
        for (const QRect& rest : QRegion(r).subtracted(map_.rect()))
            p.fillRect(rest, face);
    }
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    Form_MouseMove(toolkit::ButtonOf(e), toolkit::ShiftOf(e),
                   static_cast<float>(e->position().x() * toolkit::kTwipsPerPixel),
                   static_cast<float>(e->position().y() * toolkit::kTwipsPerPixel));
}

void Form1::mousePressEvent(QMouseEvent* e) {
    // A press on the map does nothing, but the next press on a counter must
    // not pair with it into a double click.
    presses_.Note(this);
    QWidget::mousePressEvent(e);
}

void Form1::closeEvent(QCloseEvent* e) {
    int16_t cancel = 0;
    Form_QueryUnload(cancel, e->spontaneous() ? CloseSource::User : CloseSource::Program);
    if (cancel)
        e->ignore();
    else
        e->accept();
}

void Form1::Form_QueryUnload(int16_t& Cancel, CloseSource /*source*/) {
    if (ClosingPrompt(common_, services_.boxes, *this)) Cancel = -1;
}

void Form1::cmdExit_Click() {
    Unload();
}

void Form1::cmdSave_Click() {
    SaveButtonClick(common_, services_.boxes, *this);
}

// ---------------------------------------------------------------- carrying

void Form1::txtUnit_MouseDown(int16_t Index, int, int, float X, float Y) {
    PressOnUnit(common_, *this, Index, X, Y);
}

void Form1::txtUnit_MouseMove(int16_t Index, int, int, float X, float Y) {
    CarryHeldUnit(common_, *this, txtUnit[Index]->Left(), txtUnit[Index]->Top(), X, Y, 0,
                  AssignOrder::LeftFirst);
}

void Form1::txtUnit_DblClick(int16_t Index) {
    DoubleClickOnUnit(common_, *this, Index);
}

void Form1::Form_MouseMove(int, int, float X, float Y) {
    CarryHeldUnit(common_, *this, 0, 0, X, Y, 0, AssignOrder::TopFirst);
}

void Form1::Text2_MouseMove(int, int, float X, float Y) {
    CarryHeldUnit(common_, *this, Text2->Left(), Text2->Top(), X, Y, 30, AssignOrder::LeftFirst);
}

void Form1::Picture1_MouseMove(int, int, float X, float Y) {
    CarryHeldUnit(common_, *this, Picture1->Left(), Picture1->Top(), X, Y, 0,
                  AssignOrder::LeftFirst);
}

void Form1::Picture2_MouseMove(int, int, float X, float Y) {
    CarryHeldUnit(common_, *this, Picture2->Left(), Picture2->Top(), X, Y, 0,
                  AssignOrder::LeftFirst);
}

// ---------------------------------------------------------------- die

void Form1::comDice_Click() {
    common_.DiceSpin = kDieSpinStart;
}

void Form1::Timer1_Timer() {
    const auto face = TickDie(common_.DiceSpin, services_.random);
    if (!face) return;
    comDice->SetBackColor(QColor(face->colour.r, face->colour.g, face->colour.b));
    comDice->SetCaption(face->caption);
}

// ---------------------------------------------------------------- start-up

int Main(BasCommon& common, Services services) {
    // The window's colours are fixed light ones (map, counters, die face);
    // a dark desktop palette would put light text on them.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    common.InitStackOrder();
    Form1 form(common, services);
    try {
        form.Show();
    } catch (const toolkit::ProgramEnd& end) {
        return end.status;
    }
    return QApplication::exec();
}
