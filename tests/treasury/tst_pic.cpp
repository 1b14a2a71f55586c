#include <QtTest>
class TestPic : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestPic)
#include "tst_pic.moc"
