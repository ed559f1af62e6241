/*
 * Drives the save prompts and the loading of a saved game at start-up through the MessageBoxes and
 * CounterBoard interfaces. Both save prompts ask one question and call SaveGame only on Yes.
 * SavedGameStep checks HasSaveData, asks, and reads the file with ReadSaveFile. It then splits the
 * positions line into fields for ApplyPositions and replays the stacking line through
 * RaiseStackOrder. A refused read or any std::exception ends in one invalid-data message and
 * Failed.
 */
#include "savedgame.h"

#include <exception>

#include <QString>

#include "savefile.h"

void SaveButtonClick(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board) {
    const QString prompt = QStringLiteral("データをセーブします。") + kBoxLineBreak +
                           QStringLiteral("よろしいですか？");
    if (boxes.Show(prompt, BoxStyle::YesNo, QStringLiteral("DATA SAVE")) == BoxAnswer::Yes)
        SaveGame(common, boxes, board);
}

bool ClosingPrompt(BasCommon& common, MessageBoxes& boxes, const CounterBoard& board) {
    const BoxAnswer answer = boxes.Show(QStringLiteral("データをセーブしますか？"),
                                        BoxStyle::YesNoCancel, QStringLiteral("DATA SAVE"));
    if (answer == BoxAnswer::Yes) return !SaveGame(common, boxes, board);
    return answer == BoxAnswer::Cancel;
}

std::vector<std::string> SplitAtSlash(std::string_view line) {
    std::vector<std::string> pieces;
    // Empty pieces are kept, so "3/1/" gives "3", "1" and an empty last piece, and only an empty
    // line gives none.
    if (line.empty()) return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = line.find('/', start);
        if (slash == std::string_view::npos) {
            pieces.emplace_back(line.substr(start));
            return pieces;
        }
        pieces.emplace_back(line.substr(start, slash - start));
        start = slash + 1;
    }
}

SavedPositions TakePositionsApart(std::string_view line) {
    const std::vector<std::string> fields = SplitAtSlash(line);
    // Fields are numbered from 1, and asking past the last one throws, so a line with too few
    // fields fails the whole load.
    auto field = [&](int number) -> const std::string& {
        if (number > static_cast<int>(fields.size()))
            throw RuntimeError(RuntimeError::Kind::IndexOutOfRange);
        return fields[number - 1];
    };
    SavedPositions p;
    for (int n = 1; n <= kUnitCount; ++n) {
        const std::string& left = field(2 * n - 1);
        if (left.empty()) continue;
        p.PosX[n] = ReadWholeNumber(left);
        p.PosY[n] = ReadWholeNumber(field(2 * n));
    }
    return p;
}

void ApplyPositions(CounterBoard& board, const SavedPositions& positions) {
    for (int n = 1; n <= kUnitCount; ++n) {
        board.SetUnitLeft(n, static_cast<float>(positions.PosX[n]));
        board.SetUnitTop(n, static_cast<float>(positions.PosY[n]));
    }
}

void ReplayStackingLine(BasCommon& common, CounterBoard& board, std::string_view line) {
    if (line.empty()) return;
    const std::vector<std::string> entries = SplitAtSlash(line);
    // Going from the last entry to the first gives the first entry the last raise, so "3/1" leaves
    // counter 3 frontmost with the highest stamp.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const int32_t t = ReadWholeNumber(*it);
        if (t < 1 || t > kUnitCount) continue;
        board.UnitToFront(t);
        // RaiseStackOrder takes the counter from HeldUnit, so HeldUnit is set for each call and
        // reset to 0 afterwards.
        common.HeldUnit = t;
        common.RaiseStackOrder();
        common.HeldUnit = 0;
    }
}

LoadOutcome SavedGameStep(BasCommon& common, MessageBoxes& boxes, CounterBoard& board) {
    // Without a saved game no box is shown at all.
    if (!HasSaveData(common)) return LoadOutcome::Skipped;
    if (boxes.Show(QStringLiteral("データをロードしますか？"), BoxStyle::YesNo,
                   QStringLiteral("DATA LOAD")) != BoxAnswer::Yes)
        return LoadOutcome::Skipped;
    try {
        std::string positions, stacking;
        if (ReadSaveFile(common, positions, stacking)) {
            // Positions are applied before the stacking line is replayed, so a throw during the
            // replay reaches the failure message with the positions already set.
            ApplyPositions(board, TakePositionsApart(positions));
            ReplayStackingLine(common, board, stacking);
            return LoadOutcome::Loaded;
        }
    } catch (const std::exception&) {
        // Every failure gets the same message below.
    }
    boxes.Show(QStringLiteral("セーブデータが不正です。") + kBoxLineBreak +
                   QStringLiteral("ファイルの読み込みを中止しました。"),
               BoxStyle::Information, QStringLiteral("データロード"));
    return LoadOutcome::Failed;
}
