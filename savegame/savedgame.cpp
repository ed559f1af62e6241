#include "savedgame.h"

#include <exception>

#include <QString>

#include "savefile.h"

void SaveButtonClick(BasCommon& common, MsgBoxService& msgBox, const CounterBoard& board) {
    const QString prompt =
        QStringLiteral("データをセーブします。") + vbCrLf + QStringLiteral("よろしいですか？");
    if (msgBox.MsgBox(prompt, vbYesNo, QStringLiteral("DATA SAVE")) == vbYes)
        SaveGame(common, msgBox, board);
}

bool ClosingPrompt(BasCommon& common, MsgBoxService& msgBox, const CounterBoard& board) {
    const int answer = msgBox.MsgBox(QStringLiteral("データをセーブしますか？"), vbYesNoCancel,
                                     QStringLiteral("DATA SAVE"));
    if (answer == vbYes) return !SaveGame(common, msgBox, board);
    return answer == vbCancel;
}

std::vector<std::string> SplitAtSlash(std::string_view line) {
    std::vector<std::string> pieces;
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
    auto field = [&](int number) -> const std::string& {
        if (number > static_cast<int>(fields.size()))
            throw RuntimeError(RuntimeError::SubscriptOutOfRange, "Subscript out of range");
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
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const int32_t t = ReadWholeNumber(*it);
        if (t < 1 || t > kUnitCount) continue;
        board.UnitToFront(t);
        common.HeldUnit = t;
        common.RaiseStackOrder();
        common.HeldUnit = 0;
    }
}

LoadOutcome SavedGameStep(BasCommon& common, MsgBoxService& msgBox, CounterBoard& board) {
    if (!HasSaveData(common)) return LoadOutcome::Skipped;
    if (msgBox.MsgBox(QStringLiteral("データをロードしますか？"), vbYesNo,
                      QStringLiteral("DATA LOAD")) != vbYes)
        return LoadOutcome::Skipped;
    try {
        std::string positions, stacking;
        if (ReadSaveFile(common, positions, stacking)) {
            ApplyPositions(board, TakePositionsApart(positions));
            ReplayStackingLine(common, board, stacking);
            return LoadOutcome::Loaded;
        }
    } catch (const std::exception&) {
        // Every failure gets the same message below.
    }
    msgBox.MsgBox(QStringLiteral("セーブデータが不正です。") + vbCrLf +
                      QStringLiteral("ファイルの読み込みを中止しました。"),
                  vbInformation, QStringLiteral("データロード"));
    return LoadOutcome::Failed;
}
