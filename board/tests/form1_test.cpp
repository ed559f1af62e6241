#include <QtTest>

#include "form1.h"

class Form1Test : public QObject {
    Q_OBJECT
private slots:
    void opens();
};

void Form1Test::opens() {}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
