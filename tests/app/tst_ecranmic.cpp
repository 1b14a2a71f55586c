// Every screen the menu opens, and the editor or card its list adds with, on the smallest screen
// the program serves (1024 x 768): every control that shows lies whole inside the screen's
// window and inside the container that holds it, so nothing is cut off or out of reach.
#include "tests/app/ecranetestsupport.h"
#include "platform/forms/control.h"
#include "platform/forms/forma.h"
#include "shell/amdialba.h"

#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

using platform::forms::Control;
using platform::forms::Forma;

namespace {

constexpr int An = 2009;

QString numele(const QWidget *w)
{
    const Control *c = Control::of(const_cast<QWidget *>(w));
    const int index = c ? c->Index() : -1;
    return index >= 0 ? QStringLiteral("%1(%2)").arg(w->objectName()).arg(index) : w->objectName();
}

// The controls of the screen in front that show, each with where it lies outside what holds it:
// its container (a frame, a page) or the main window's area for screens.
QStringList taiate(const Forma &f)
{
    QStringList probleme;
    QWidget *zona = aMdiAlba::instance().mdiArea()->viewport();
    const QRect vizibil(zona->mapToGlobal(QPoint(0, 0)), zona->size());
    for (QWidget *w : f.host()->findChildren<QWidget *>()) {
        if (!Control::of(w) || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        const QRect aici(w->mapToGlobal(QPoint(0, 0)), w->size());
        // A pixel of tolerance: edges rounded from twips.
        if (!vizibil.adjusted(-1, -1, 1, 1).contains(aici))
            probleme << QStringLiteral("%1 %2 at %3,%4 %5x%6 leaves the window (%7x%8)")
                            .arg(f.Name(), numele(w))
                            .arg(aici.x() - vizibil.x())
                            .arg(aici.y() - vizibil.y())
                            .arg(aici.width())
                            .arg(aici.height())
                            .arg(vizibil.width())
                            .arg(vizibil.height());
        else if (QWidget *p = w->parentWidget(); p && p != f.host() && Control::of(p) &&
                                                 !p->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            probleme << QStringLiteral("%1 %2 is cut off by %3").arg(f.Name(), numele(w), numele(p));
    }
    return probleme;
}

}  // namespace

class TestEcranMic : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;

    static Forma *inFata() { return aMdiAlba::instance().ActiveForm(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        mesaj_ = ecranetest::pornesteDemo(dir_.path(), An, QSize(1024, 768));
    }

    void cleanupTestCase() { ecranetest::opresteDemo(mesaj_); }

    void screensFit_data() { ecranetest::randuriOptiuniEcran(); }

    void screensFit()
    {
        QFETCH(QString, cod);
        QFETCH(bool, adauga);
        ecranetest::descarcaTot();
        Forma *f = ecranetest::deschideOptiunea(cod, adauga);
        if (adauga && !f)
            QSKIP("the list opens no screen of its own to add");
        QVERIFY(f && f->Name() != QLatin1String("frmBackground"));
        QCoreApplication::processEvents();
        const QStringList probleme = taiate(*f);
        ecranetest::descarcaTot();
        for (const QString &p : probleme)
            qWarning("%s", qPrintable(p));
        QVERIFY2(probleme.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(probleme.size())));
    }

};

QTEST_MAIN(TestEcranMic)
#include "tst_ecranmic.moc"
