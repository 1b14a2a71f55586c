// The menu option control: what the menu writes is read back exactly (geometry in twips, the
// colours it reads the highlight from), elements loaded at run time copy the design element,
// and its mouse and key events reach the control array with the element's index; a press on
// an option stays with the option.
#include "platform/controls/butonnavigare.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using platform::controls::ButonNavigare;
using namespace platform::forms;

namespace {
// Counts the presses that reach the window beneath the options.
class Fundal : public QWidget {
public:
    int apasari = 0;
protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};
}  // namespace

class TstButonNavigare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void propertiesReadBackAsWritten() {
        Fundal fundal;
        ButonNavigare o(&fundal);
        QCOMPARE(o.Height(), 360.0);
        o.Move(3058, 2655, 3500);
        o.setCaption(QStringLiteral("Documente furnizori"));
        o.setAreSubMeniu(true);
        o.setTag(QStringLiteral("13"));
        o.setBackColor(0x4000);
        o.setForeColor(0xFF);
        QCOMPARE(o.Left(), 3058.0);
        QCOMPARE(o.Top(), 2655.0);
        QCOMPARE(o.Width(), 3500.0);
        QCOMPARE(o.Height(), 360.0);
        QCOMPARE(o.Caption(), QStringLiteral("Documente furnizori"));
        QVERIFY(o.AreSubMeniu());
        QCOMPARE(o.Tag(), QStringLiteral("13"));
        QCOMPARE(o.BackColor(), 0x4000u);
        QCOMPARE(o.ForeColor(), 0xFFu);
    }

    void arrayLoadAndEvents() {
        Fundal fundal;
        fundal.resize(800, 600);
        ControlArray<ButonNavigare> mnuOptiune(QStringLiteral("mnuOptiune"));
        auto *primul = mnuOptiune.add(1, new ButonNavigare(&fundal));
        primul->Move(120, 3210, 2085);
        primul->setTag(QStringLiteral("71"));
        primul->setCaption(QStringLiteral("Plan Conturi"));
        auto *doi = mnuOptiune.Load(2);
        QCOMPARE(doi->Tag(), QStringLiteral("71"));
        QCOMPARE(doi->Caption(), QStringLiteral("Plan Conturi"));
        QCOMPARE(doi->Width(), 2085.0);
        QCOMPARE(doi->Height(), 360.0);
        QVERIFY(doi->isHidden());
        doi->Move(120, 3560, 2085);
        doi->setVisible(true);
        primul->setVisible(true);

        QSignalSpy apasari(&mnuOptiune, &ControlArrayBase::MouseDown);
        QList<QPair<int, int>> taste;
        QObject::connect(&mnuOptiune, &ControlArrayBase::KeyDown, &fundal,
                         [&](int Index, int &KeyCode, int) { taste.append({Index, KeyCode}); });
        QVERIFY(showActive(&fundal));
        clickOn(doi);
        QCOMPARE(apasari.count(), 1);
        QCOMPARE(apasari[0][0].toInt(), 2);
        QCOMPARE(fundal.apasari, 0);
        QVERIFY(doi->hasFocus());
        sendKey(doi, vbKey::Down);
        QCOMPARE(taste, (QList<QPair<int, int>>{{2, vbKey::Down}}));
    }
};

QTEST_MAIN(TstButonNavigare)
#include "tst_butonnavigare.moc"
