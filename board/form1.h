// The program's only window: the map, the two charts, the 19 counters, the die
// button, the memo box and the save and close buttons.
#pragma once

#include <array>

#include <QTimer>
#include <QWidget>

#include "basCommon.h"
#include "dice.h"
#include "services.h"
#include "toolkit.h"

// What the window needs from outside: message boxes and the die's generator.
struct Services {
    MessageBoxes& boxes;
    DieRandom& random;
};

// Where a closing request came from: the user (the close box, the window
// menu, the desktop) or the program itself (Unload).
enum class CloseSource { User, Program };

class Form1 : public QWidget, public CounterBoard {
  public:
    Form1(BasCommon& common, Services services);
    ~Form1() override;

    // Builds the controls, runs Form_Load, then shows the window. A failed
    // load ends the program from inside (toolkit::ProgramEnd) and shows nothing.
    void Show();
    // Closes the window through the closing request.
    void Unload() { close(); }

    // Controls, as the handlers name them.
    std::array<toolkit::TextBox*, kUnitCount + 1> txtUnit{};
    toolkit::CommandButton* comDice = nullptr;
    toolkit::CommandButton* cmdSave = nullptr;
    toolkit::CommandButton* cmdExit = nullptr;
    toolkit::PictureBox* Picture1 = nullptr;
    toolkit::PictureBox* Picture2 = nullptr;
    toolkit::MemoBox* Text2 = nullptr;
    QTimer* Timer1 = nullptr;

    // Event handlers.
    void Form_Initialize();
    void Form_Load();
    // Cancel set to -1 keeps the window open. Every request asks alike,
    // whatever its source.
    void Form_QueryUnload(int16_t& Cancel, CloseSource source);
    void Form_MouseMove(int Button, int Shift, float X, float Y);
    void txtUnit_MouseDown(int16_t Index, int Button, int Shift, float X, float Y);
    void txtUnit_MouseMove(int16_t Index, int Button, int Shift, float X, float Y);
    void txtUnit_DblClick(int16_t Index);
    void Text2_MouseMove(int Button, int Shift, float X, float Y);
    void Picture1_MouseMove(int Button, int Shift, float X, float Y);
    void Picture2_MouseMove(int Button, int Shift, float X, float Y);
    void comDice_Click();
    void Timer1_Timer();
    void cmdSave_Click();
    void cmdExit_Click();

    // CounterBoard
    float UnitLeft(int n) const override { return txtUnit[n]->Left(); }
    float UnitTop(int n) const override { return txtUnit[n]->Top(); }
    void SetUnitLeft(int n, float left) override { txtUnit[n]->SetLeft(left); }
    void SetUnitTop(int n, float top) override { txtUnit[n]->SetTop(top); }
    void SetUnitPlace(int n, float left, float top, AssignOrder order) override {
        txtUnit[n]->SetPlace(left, top, order);
    }
    void UnitToFront(int n) override { txtUnit[n]->ZOrder(0); }

    // The window's client size as it first shows (1016 x 734 pixels).
    static constexpr int kClientWidthTwips = 15240;
    static constexpr int kClientHeightTwips = 11010;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void BuildControls();

    BasCommon& common_;
    Services services_;
    // Which control took the last press, for pairing double clicks.
    toolkit::PressTracker presses_;
    QPixmap map_;
    bool loaded_ = false;
};

// The families a font names: the first of the candidates that is installed
// (as QFontDatabase::families() lists them), alone; where none is, all of
// them, for Qt to find a substitute.
QStringList InstalledFamily(const QStringList& candidates, const QStringList& installed);

// The program: fills the stacking table, creates and shows the window and
// runs until it has closed. Returns the exit status.
int Main(BasCommon& common, Services services);
