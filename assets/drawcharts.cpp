#include "pictures.h"

QImage DrawTerrainChart() {
    QImage image(217, 163, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage DrawTurnRecord() {
    QImage image(398, 244, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
