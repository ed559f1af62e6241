// The pictures' file form: uncompressed 24-bit bitmaps, rows bottom-up.
#pragma once

#include <QByteArray>
#include <QImage>

// Encodes the image as a 24-bit BMP with the given resolution (pixels per
// metre on both axes; 0 leaves it unset).
QByteArray EncodeBmp24(const QImage& image, int pixelsPerMetre);
