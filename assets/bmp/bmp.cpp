#include "bmp.h"

#include <QtEndian>

namespace {
void Put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

constexpr int kHeaderSize = 54;
} // namespace

QByteArray EncodeBmp24(const QImage& source, int pixelsPerMetre) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const quint32 dataSize = static_cast<quint32>(rowBytes) * h;
    QByteArray out;
    out.reserve(kHeaderSize + dataSize);
    out.append("BM", 2);
    Put32(out, kHeaderSize + dataSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kHeaderSize);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, dataSize);
    Put32(out, pixelsPerMetre);
    Put32(out, pixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
        }
        out.append(rowBytes - w * 3, '\0');
    }
    return out;
}

QImage DecodeBmp(QByteArrayView bmp) {
    const auto* bytes = reinterpret_cast<const uchar*>(bmp.data());
    const auto u16 = [bytes](int at) { return qFromLittleEndian<quint16>(bytes + at); };
    const auto u32 = [bytes](int at) { return qFromLittleEndian<quint32>(bytes + at); };
    const auto s32 = [bytes](int at) { return qFromLittleEndian<qint32>(bytes + at); };
    // Ours: the 40-byte info header, one plane, 24 bits, no compression, rows
    // bottom-up, the pixels right after the headers.
    if (bmp.size() < kHeaderSize || !bmp.startsWith("BM") || u32(14) != 40 || u16(26) != 1 ||
        u16(28) != 24 || u32(30) != 0 || u32(10) != kHeaderSize)
        return QImage::fromData(bmp);
    // Rows stored top-down have a negative height. The bound keeps the size
    // check below from overflowing.
    const qint32 w = s32(18), h = s32(22);
    if (w <= 0 || h <= 0 || w > 0x8000 || h > 0x8000) return QImage::fromData(bmp);
    const qsizetype rowBytes = (qsizetype{w} * 3 + 3) / 4 * 4;
    if (bmp.size() - kHeaderSize < rowBytes * h) return QImage::fromData(bmp);

    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uchar* in = bytes + kHeaderSize + (h - 1 - y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Blue, green and red, read as a little-endian number, are the low
        // three bytes of an RGB32 pixel: one 4-byte read for each pixel but
        // the row's last, whose fourth byte may lie past the end of the file.
        for (int x = 0; x < w - 1; ++x)
            out[x] = 0xff000000u | (qFromLittleEndian<quint32>(in + 3 * x) & 0xffffffu);
        const uchar* last = in + 3 * (w - 1);
        out[w - 1] = qRgb(last[2], last[1], last[0]);
    }
    return image;
}
