#include "pictures.h"

QImage DrawMap() {
    QImage image(589, 794, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    return image;
}
