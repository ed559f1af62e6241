/*
 * Creates the Qt application and shared state, then runs Main with both services.
 */
#include <QApplication>

#include "form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BasCommon common;
    toolkit::QtMessageBoxes boxes;
    ClockRandom random;
    return Main(common, Services{boxes, random});
}
