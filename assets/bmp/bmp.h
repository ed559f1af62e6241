// The pictures' file form: uncompressed 24-bit bitmaps, rows bottom-up.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// Encodes the image as a 24-bit BMP with the given resolution (pixels per
// metre on both axes; 0 leaves it unset).
QByteArray EncodeBmp24(const QImage& image, int pixelsPerMetre);
// Decodes a picture. The form EncodeBmp24 writes becomes an RGB32 image in
// one pass over the bytes; any other goes through Qt's image readers. A null
// image if the bytes are no picture.
QImage DecodeBmp(QByteArrayView bmp);
