#include "chartfont.h"

#include <QFontInfo>
#include <QRawFont>

QFont ChartFont(int pixelSize) {
    QFont font(QString::fromLatin1(kChartFontFamily));
    font.setPixelSize(pixelSize);
    // No merging: a glyph the font lacks must not quietly come from another
    // font, so that ChartFontProblem() speaks for every pixel drawn.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    return font;
}

QString ChartFontProblem() {
    const QString family = QString::fromLatin1(kChartFontFamily);
    const QFont font = ChartFont(12);
    // Font configuration hands out a substitute for a missing family.
    if (QFontInfo(font).family() != family)
        return QStringLiteral("the Japanese font %1 is missing (install fonts-ipafont-gothic)")
            .arg(family);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != family)
        return QStringLiteral(
                   "the Japanese font %1 cannot be loaded (reinstall fonts-ipafont-gothic)")
            .arg(family);
    for (const QString& text : ChartTexts())
        for (const char32_t c : text.toUcs4())
            if (c != U' ' && !raw.supportsCharacter(c))
                return QStringLiteral("the font %1 lacks U+%2 of \"%3\"")
                    .arg(family)
                    .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                    .arg(text);
    return {};
}
