// Test doubles for the seams between the logic and the world: message boxes,
// the window's counters and the die's generator, and the stacking table as
// start-up leaves it. The logic and window tests, the fuzz target and the
// carry benchmark use these; none needs a display.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "basCommon.h"
#include "dice.h"
#include "services.h"

namespace testsupport {

// Records every box and answers from a script; once the script is used up
// every further box gets `fallback`.
class FakeMessageBoxes : public MessageBoxes {
  public:
    struct Box {
        std::string text;
        BoxStyle style;
        std::string title;
        bool operator==(const Box&) const = default;
    };
    explicit FakeMessageBoxes(std::deque<BoxAnswer> script = {}, BoxAnswer fallback = BoxAnswer::Ok)
        : script(std::move(script)), fallback(fallback) {}
    BoxAnswer Show(const QString& text, BoxStyle style, const QString& title) override;
    // Each box as "title [style] text", for Qt Test's comparisons.
    QStringList Asked() const;

    std::deque<BoxAnswer> script;
    BoxAnswer fallback;
    std::vector<Box> boxes;
};

void PrintTo(const FakeMessageBoxes::Box& b, std::ostream* os);

// The boxes the program shows, as the fake records them. Defined in the
// header so that tests may build tables of their own from them at start-up.
inline const FakeMessageBoxes::Box kWriteFailed{"データ書き込みできません。", BoxStyle::Information,
                                                "データセーブ"};
inline const FakeMessageBoxes::Box kLoadQuestion{"データをロードしますか？", BoxStyle::YesNo,
                                                 "DATA LOAD"};
inline const FakeMessageBoxes::Box kLoadFailed{
    "セーブデータが不正です。\r\nファイルの読み込みを中止しました。", BoxStyle::Information,
    "データロード"};
inline const FakeMessageBoxes::Box kSaveQuestion{"データをセーブします。\r\nよろしいですか？",
                                                 BoxStyle::YesNo, "DATA SAVE"};
inline const FakeMessageBoxes::Box kClosingQuestion{"データをセーブしますか？",
                                                    BoxStyle::YesNoCancel, "DATA SAVE"};

// The start places of the 19 counters (entry 0 unused).
inline constexpr std::array<std::array<float, 2>, kUnitCount + 1> kStartPlaces = {{
    {0, 0},        {9000, 8280}, {9720, 8280},  {10440, 8280}, {11160, 8280},
    {9000, 9000},  {9720, 9000}, {10440, 9000}, {11160, 9000}, {11880, 9000},
    {12600, 9000}, {3360, 5880}, {4080, 5880},  {3360, 5160},  {4080, 5160},
    {3360, 4440},  {4080, 4440}, {11880, 8280}, {12600, 8280}, {13920, 1640},
}};

// Counters in their start places. Records what the logic does to it in `log`
// ("left 7", "top 7", "front 7"); UnitToFront also appends to `front`, so its
// last element is the frontmost counter. A counter number outside 1..19 is a
// fault of the code under test and aborts.
class FakeBoard : public CounterBoard {
  public:
    FakeBoard();
    float UnitLeft(int n) const override { return left[Checked(n)]; }
    float UnitTop(int n) const override { return top[Checked(n)]; }
    void SetUnitLeft(int n, float v) override;
    void SetUnitTop(int n, float v) override;
    void UnitToFront(int n) override;
    // Front-to-back order of the counters: the raised ones from the last
    // raise back, then the others as the window stacks them (19, 18, ..., 1).
    std::vector<int> FrontToBack() const;

    std::array<float, kUnitCount + 1> left{};
    std::array<float, kUnitCount + 1> top{};
    std::vector<int> front;
    std::vector<std::string> log;
    // When set, refuses such a position as the window may.
    std::function<bool(float)> refuses;

  private:
    static int Checked(int n);
};

// Hands out its values in turn, from the first again after the last, so that
// every die face is known.
class FixedRandom : public DieRandom {
  public:
    explicit FixedRandom(std::vector<float> values = {0.0f}) : values(std::move(values)) {}
    void SeedFromClock() override { ++seeds; }
    float NextDraw() override;

    std::vector<float> values;
    int seeds = 0;
    int draws = 0;
};

// A BasCommon as start-up leaves it: stacking table filled, nothing held.
BasCommon Started();

// Raises counter n as a pick-up does: held for the raise, then let go.
void Raise(BasCommon& c, int n);

// The counters from the highest stamp down.
std::vector<int> Ranking(const BasCommon& c);

} // namespace testsupport
