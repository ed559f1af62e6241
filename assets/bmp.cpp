/*
 * Encodes a QImage as an uncompressed 24-bit BMP: a 54-byte header, then the pixel rows bottom-up,
 * each padded to a multiple of four bytes.
 */
#include "bmp.h"

#include <QtEndian>

namespace {
// Writes the value little-endian, the byte order of BMP header fields.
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
} // namespace

QByteArray EncodeBmp24(const QImage& source, int pixelsPerMetre) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // Rows pad to whole 4-byte words: a width of 5 gives 15 bytes, and (15 + 3) / 4 * 4 = 16.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const quint32 dataSize = static_cast<quint32>(rowBytes) * h;
    QByteArray out;
    out.reserve(54 + dataSize);
    out.append("BM", 2);
    Put32(out, 54 + dataSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 54);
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
    // A positive height in the header means rows are stored bottom-up, so the last scan line goes
    // first.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Each pixel is stored as blue, green, red.
            out.append(static_cast<char>(qBlue(line[x])));
            out.append(static_cast<char>(qGreen(line[x])));
            out.append(static_cast<char>(qRed(line[x])));
        }
        out.append(rowBytes - w * 3, '\0');
    }
    return out;
}
