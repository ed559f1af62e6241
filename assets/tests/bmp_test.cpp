// Reading the pictures' file form back: the window decodes its embedded
// bitmaps itself, so what it reads must be what Qt's own reader sees.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "bmp.h"

namespace {

// Every pixel a different colour, each channel telling its own story, so that
// rows read upside down, swapped channels or a row padding skipped wrongly
// all show.
QImage Pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(10 + 40 * x, 20 + 30 * y, 200 - 7 * x - 11 * y));
    return image;
}

QByteArray FileBytes(const char* name) {
    QFile file(QStringLiteral(PICTURES_DIR "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Widths 1 to 4 give all four row paddings (3, 2, 1 and 0 bytes).
class Roundtrip : public testing::TestWithParam<QSize> {};

TEST_P(Roundtrip, DecodeReadsBackEveryPixelEncodeWrote) {
    const QImage image = Pattern(GetParam().width(), GetParam().height());
    const QImage decoded = DecodeBmp(EncodeBmp24(image, 0));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, image);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Roundtrip,
                         testing::Values(QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 1),
                                         QSize(5, 4)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

class DrawnPicture : public testing::TestWithParam<const char*> {};

TEST_P(DrawnPicture, DecodesAsQtsReaderDoes) {
    const QByteArray bytes = FileBytes(GetParam());
    ASSERT_FALSE(bytes.isEmpty());
    const QImage expected = QImage::fromData(bytes, "BMP");
    ASSERT_FALSE(expected.isNull());
    const QImage decoded = DecodeBmp(bytes);
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_EQ(decoded, expected.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawnPicture,
                         testing::Values("map.bmp", "terrain.bmp", "turnrecord.bmp"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// Bytes in any other form are left to Qt's readers: another picture format,
// rows stored top-down, a bitmap cut short of its pixels.
TEST(DecodeBmp, OtherFormsGoThroughQtsReaders) {
    const QImage image = Pattern(5, 4);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    EXPECT_EQ(DecodeBmp(png).convertToFormat(QImage::Format_RGB32), image);

    QByteArray topDown = EncodeBmp24(image, 0);
    qToLittleEndian<qint32>(-4, topDown.data() + 22);
    EXPECT_EQ(DecodeBmp(topDown).convertToFormat(QImage::Format_RGB32), image.mirrored());

    const QByteArray whole = EncodeBmp24(image, 0);
    for (int cut : {0, 20, 53, 54})
        EXPECT_TRUE(DecodeBmp(whole.left(cut)).isNull()) << "cut at " << cut;
    EXPECT_TRUE(DecodeBmp("no picture at all").isNull());
}

} // namespace
