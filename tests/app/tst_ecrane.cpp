// Every screen of the program opened on the demo company, as the menu and the lists open them,
// and its controls walked: every text readable on its background (a contrast of 3:1 at least,
// also after each box has had the focus and lost it), every enabled command button reachable
// by Tab or by an accelerator, and no two command buttons of one container lying over each
// other, and every text whole in its control.
#include "app/ecraneprogram.h"
#include "tests/app/ecranetestsupport.h"
#include "menu/actiuni.h"
#include "menu/frmbackground.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/db/legatura.h"
#include "platform/forms/control.h"
#include "platform/forms/forma.h"
#include "platform/forms/textintreg.h"
#include "platform/os/screen.h"
#include "server/demo.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "tests/shell/clienttestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using platform::forms::Control;
using platform::forms::Forma;

namespace {

constexpr int An = 2009;

// How a screen is reached: a menu option, then, for a list, its first command ("Adauga"), which
// opens the editor or card of the list's kind.
struct Drum {
    QString cod;
    bool adauga = false;
};

double luminanta(const QColor &c)
{
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminanta(a), lb = luminanta(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether the widget paints its own background (a box, a button) rather than showing its
// container's.
bool fundalPropriu(const QWidget *w)
{
    if (w->autoFillBackground() || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w))
        return true;
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) &&
           !qobject_cast<const QRadioButton *>(w);
}

QPalette::ColorGroup grup(const QWidget *w) { return w->isEnabled() ? QPalette::Active : QPalette::Disabled; }

QColor fundal(const QWidget *w)
{
    const QWidget *p = w;
    while (p && !fundalPropriu(p) && !p->isWindow() && p->parentWidget())
        p = p->parentWidget();
    return p->palette().color(grup(w), p->backgroundRole());
}

QString textul(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *f = qobject_cast<const platform::controls::Frame *>(w))
        return f->Caption();
    return {};
}

QString numele(const QWidget *w)
{
    const Control *c = Control::of(const_cast<QWidget *>(w));
    const int index = c ? c->Index() : -1;
    return index >= 0 ? QStringLiteral("%1(%2)").arg(w->objectName()).arg(index) : w->objectName();
}

// The platform's controls of a screen that are not hidden themselves; those inside a frame
// hidden until it is needed count, as they show with it.
QList<QWidget *> controale(const Forma &f)
{
    QList<QWidget *> lista;
    for (QWidget *w : f.host()->findChildren<QWidget *>())
        if (Control::of(w) && !w->isHidden())
            lista << w;
    return lista;
}

}  // namespace

class TestEcrane : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;
    QSet<QString> parcurse_;

    static void descarcaTot() { ecranetest::descarcaTot(); }

    static Forma *inFata() { return aMdiAlba::instance().ActiveForm(); }

    // One line per fault, then the failure.
    static void raporteaza(const QStringList &probleme)
    {
        for (const QString &p : probleme)
            qWarning("%s", qPrintable(p));
        QVERIFY2(probleme.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(probleme.size())));
    }

    // What is wrong on the screen in front.
    QStringList parcurge(Forma &f)
    {
        parcurse_.insert(f.Name());
        QStringList probleme;
        auto verificaContrastul = [&](const QString &cand) {
            for (QWidget *w : controale(f)) {
                // A disabled control is meant to look faint.
                const QString text = textul(w).trimmed();
                if (text.isEmpty() || !w->isEnabled() || !w->styleSheet().isEmpty())
                    continue;
                const QColor cerneala = w->palette().color(grup(w), w->foregroundRole());
                const QColor spate = fundal(w);
                const double r = contrast(cerneala, spate);
                if (r < 3.0)
                    probleme << QStringLiteral("%1 %2 \"%3\" %4 on %5 (%6:1) %7")
                                    .arg(f.Name(), numele(w), text, cerneala.name(), spate.name())
                                    .arg(r, 0, 'f', 1)
                                    .arg(cand);
            }
        };
        verificaContrastul(QStringLiteral("at load"));
        // Each box as it is once the focus has been in it and left it.
        for (QWidget *w : controale(f)) {
            if (!w->isEnabled() || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                continue;
            Control *c = Control::of(w);
            c->raiseGotFocus();
            if (f.isLoaded())
                c->raiseLostFocus();
            if (!f.isLoaded())
                return probleme;
        }
        verificaContrastul(QStringLiteral("after the focus left"));
        probleme.removeDuplicates();

        QList<QWidget *> butoane;
        for (QWidget *w : controale(f)) {
            auto *b = qobject_cast<platform::controls::CommandButton *>(w);
            if (!b || !b->isEnabled())
                continue;
            butoane << b;
            if (!(b->focusPolicy() & Qt::TabFocus) && !b->text().contains(QLatin1Char('&')))
                probleme << QStringLiteral("%1 %2 \"%3\" reached by neither Tab nor an accelerator")
                                .arg(f.Name(), numele(b), b->text().trimmed());
        }
        for (int i = 0; i < butoane.size(); ++i)
            for (int j = i + 1; j < butoane.size(); ++j)
                if (butoane[i]->parentWidget() == butoane[j]->parentWidget() &&
                    butoane[i]->geometry().adjusted(1, 1, -1, -1).intersects(butoane[j]->geometry()))
                    probleme << QStringLiteral("%1 %2 \"%3\" lies over %4 \"%5\"")
                                    .arg(f.Name(), numele(butoane[i]), textul(butoane[i]).trimmed(),
                                         numele(butoane[j]), textul(butoane[j]).trimmed());

        for (QWidget *w : controale(f)) {
            const QString text = textul(w);
            if (text.trimmed().isEmpty() || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                continue;
            if (!platform::forms::textulIncape(w))
                probleme << QStringLiteral("%1 %2 \"%3\" does not fit its control").arg(f.Name(), numele(w), text);
        }
        return probleme;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        mesaj_ = ecranetest::pornesteDemo(dir_.path(), An);
    }

    void cleanupTestCase()
    {
        ecranetest::opresteDemo(mesaj_);
    }

    void screens_data()
    {
        ecranetest::randuriOptiuniEcran();
    }

    void screens()
    {
        QFETCH(QString, cod);
        QFETCH(bool, adauga);
        descarcaTot();
        Forma *f = ecranetest::deschideOptiunea(cod, adauga);
        if (adauga && !f)
            QSKIP("the list opens no screen of its own to add");
        QVERIFY(f);
        QVERIFY(f->Name() != QLatin1String("frmBackground"));
        const QStringList probleme = parcurge(*f);
        descarcaTot();
        raporteaza(probleme);
    }

    // Left by Escape (answered Yes), a screen gives the keyboard back to the menu: the focus is on
    // a visible menu control of the active main window and Down moves in the menu at once, with
    // no click (a focus left on a control of the screen that went kept the arrows from the menu).
    void leavingAScreenGivesTheMenuItsKeys_data()
    {
        QTest::addColumn<QString>("cod");
        QStringList coduri;
        for (const QString &cod : menu::coduriCunoscute())
            if (menu::felOptiune(cod) == menu::FelOptiune::Ecran)
                coduri << cod;
        std::sort(coduri.begin(), coduri.end());
        for (const QString &cod : coduri)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(cod, menu::ecranOptiune(cod)->ecran))) << cod;
    }

    void leavingAScreenGivesTheMenuItsKeys()
    {
        QFETCH(QString, cod);
        descarcaTot();
        shell::ArataMeniul(QStringLiteral("FIFO"));
        auto &meniu = platform::forms::instance<frmBackground>();
        meniu.ExecutaOptiunea(cod);
        aMdiAlba::instance().Legatura().deliverCompletions();
        QVERIFY(inFata() && inFata() != &meniu);
        mesaj_->setDefaultAnswer(platform::components::CutieMesaj::Da);
        for (int i = 0; i < 3 && !(meniu.isLoaded() && inFata() == &meniu); ++i) {
            QWidget *foc = QApplication::focusWidget();
            QVERIFY2(foc, "the screen has no focus for its Escape");
            QTest::keyClick(foc, Qt::Key_Escape);
            aMdiAlba::instance().Legatura().deliverCompletions();
            QCoreApplication::processEvents();
        }
        mesaj_->setDefaultAnswer(platform::components::CutieMesaj::Nu);
        if (!meniu.isLoaded() || inFata() != &meniu)
            QSKIP("Escape does not lead this screen back to the menu");
        QTRY_VERIFY(aMdiAlba::instance().isActiveWindow());
        QWidget *foc = QApplication::focusWidget();
        QVERIFY(foc);
        QCOMPARE(foc->objectName(), QStringLiteral("cmd"));
        QVERIFY(foc->isVisible());
        QTest::keyClick(foc, Qt::Key_Down);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("mnuOptiune"));
        descarcaTot();
    }

    // The screens opened from inside others (the receipt note after a save, the accounting note
    // from its journal, the stock take, the price list), opened here by name.
    void screensOpenedByOthers_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<int>("clasa");
        QTest::newRow("NIR") << "NIR" << 5;
        QTest::newRow("OSInventar") << "OSInventar" << 4;
        QTest::newRow("OsLp") << "OsLp" << 0;
        QTest::newRow("zNoteConta") << "zNoteConta" << 0;
    }

    void screensOpenedByOthers()
    {
        QFETCH(QString, nume);
        QFETCH(int, clasa);
        descarcaTot();
        ModulSubrutine::Context().EcCurent = quint8(clasa);
        QVERIFY(shell::DeschideEcran(nume));
        aMdiAlba::instance().Legatura().deliverCompletions();
        Forma *f = shell::ecran(nume);
        QVERIFY(f && f->isLoaded());
        const QStringList probleme = parcurge(*f);
        descarcaTot();
        raporteaza(probleme);
    }

    // The menu and every screen the menu and its lists open; the walk has seen each of them.
    void everyRegisteredScreenIsWalked()
    {
        descarcaTot();
        shell::ArataMeniul(QStringLiteral("FIFO"));
        const QStringList probleme = parcurge(platform::forms::instance<frmBackground>());
        descarcaTot();
        raporteaza(probleme);
        QStringList nevazute;
        for (const QString &nume : shell::ecraneInregistrate())
            if (!parcurse_.contains(nume))
                nevazute << nume;
        QVERIFY2(nevazute.isEmpty(), qPrintable(nevazute.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestEcrane)
#include "tst_ecrane.moc"
