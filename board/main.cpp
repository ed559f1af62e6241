#include <QApplication>

#include "form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BasCommon common;
    vb::QtMsgBox msgBox;
    ClockRandom random;
    return Main(common, Services{msgBox, random});
}
