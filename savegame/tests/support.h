// Fakes and a temporary working folder for the saved-game tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QString>

#include "basCommon.h"
#include "services.h"

namespace savetest {

// Records every box and answers from a script; once the script is used up
// every further box gets `fallback`.
class FakeMsgBox : public MsgBoxService {
  public:
    struct Box {
        std::string prompt;
        int style;
        std::string title;
        bool operator==(const Box&) const = default;
    };
    explicit FakeMsgBox(std::deque<int> answers = {}, int fallback = vbOK)
        : answers_(std::move(answers)), fallback_(fallback) {}
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        boxes.push_back({prompt.toStdString(), style, title.toStdString()});
        if (answers_.empty()) return fallback_;
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::vector<Box> boxes;

  private:
    std::deque<int> answers_;
    int fallback_;
};

inline void PrintTo(const FakeMsgBox::Box& b, std::ostream* os) {
    *os << "{\"" << b.prompt << "\", " << b.style << ", \"" << b.title << "\"}";
}

// The boxes the saved game shows, as the fake records them.
inline const FakeMsgBox::Box kWriteFailed{"データ書き込みできません。", 64, "データセーブ"};
inline const FakeMsgBox::Box kLoadQuestion{"データをロードしますか？", 4, "DATA LOAD"};
inline const FakeMsgBox::Box kLoadFailed{
    "セーブデータが不正です。\r\nファイルの読み込みを中止しました。", 64, "データロード"};
inline const FakeMsgBox::Box kSaveQuestion{"データをセーブします。\r\nよろしいですか？", 4,
                                           "DATA SAVE"};
inline const FakeMsgBox::Box kClosingQuestion{"データをセーブしますか？", 3, "DATA SAVE"};

// Counters in their start places; UnitToFront appends to `front`, so its
// last element is the frontmost counter.
class FakeBoard : public CounterBoard {
  public:
    FakeBoard();
    float UnitLeft(int n) const override { return left[n]; }
    float UnitTop(int n) const override { return top[n]; }
    void SetUnitLeft(int n, float v) override;
    void SetUnitTop(int n, float v) override;
    void UnitToFront(int n) override { front.push_back(n); }
    // Front-to-back order of the counters: the raised ones from the last
    // raise back, then the others as the window stacks them (19, 18, ..., 1).
    std::vector<int> FrontToBack() const;

    std::array<float, kUnitCount + 1> left{};
    std::array<float, kUnitCount + 1> top{};
    std::vector<int> front;
    // When set, refuses this position as the toolkit may.
    std::function<bool(float)> refuses;
};

// The start places of the 19 counters.
extern const std::array<std::array<float, 2>, kUnitCount + 1> kStartPlaces;

// A BasCommon as start-up leaves it: stacking table filled, nothing held.
BasCommon Started();

// The counters from the highest stamp down.
std::vector<int> Ranking(const BasCommon& c);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Names in the folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& folder = ".");

// Each test runs in a fresh folder of its own as the current folder.
class InTempFolder {
  public:
    InTempFolder();
    ~InTempFolder();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A well-formed file as the writer makes it from the start position.
std::string StartPositionFile();

// The stacking line before any raise.
inline const std::string kStartStacking =
    "19/18/17/16/15/14/13/12/11/10/09/08/07/06/05/04/03/02/01";

// A file with the given lines whose header states its real length, so it
// passes both tests of the reader. `rest` follows the third line end; the
// header line is `headerWidth` characters, its number padded with zeros.
std::string FileWith(const std::string& positions, const std::string& stacking,
                     const std::string& rest = "", std::size_t headerWidth = 15);

} // namespace savetest
