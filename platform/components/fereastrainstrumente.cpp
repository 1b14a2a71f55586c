#include "platform/components/fereastrainstrumente.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/tastaiesire.h"

#include "platform/controls/monthview.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace platform::components {

namespace {

// A small recursive-descent reader: expr = term {(+|-) term}; term = factor {(*|/) factor};
// factor = [-] (number | "(" expr ")").
class Calculator {
public:
    explicit Calculator(const QString &text) : t_(text) { t_.remove(u' '); t_.replace(u',', u'.'); }

    bool ruleaza(double &rezultat)
    {
        rezultat = expresie();
        return ok_ && i_ == t_.size() && std::isfinite(rezultat);
    }

private:
    QChar urm() const { return i_ < t_.size() ? t_.at(i_) : QChar(); }

    double expresie()
    {
        double v = termen();
        while (ok_ && (urm() == u'+' || urm() == u'-')) {
            const QChar op = t_.at(i_++);
            const double w = termen();
            v = op == u'+' ? v + w : v - w;
        }
        return v;
    }

    double termen()
    {
        double v = factor();
        while (ok_ && (urm() == u'*' || urm() == u'/')) {
            const QChar op = t_.at(i_++);
            const double w = factor();
            if (op == u'/' && w == 0) {
                ok_ = false;
                return 0;
            }
            v = op == u'*' ? v * w : v / w;
        }
        return v;
    }

    double factor()
    {
        if (urm() == u'-') {
            ++i_;
            return -factor();
        }
        if (urm() == u'(') {
            ++i_;
            const double v = expresie();
            if (urm() != u')')
                ok_ = false;
            else
                ++i_;
            return v;
        }
        const qsizetype inceput = i_;
        while (i_ < t_.size() && (t_.at(i_).isDigit() || t_.at(i_) == u'.'))
            ++i_;
        bool conversie = false;
        const double v = t_.mid(inceput, i_ - inceput).toDouble(&conversie);
        if (!conversie)
            ok_ = false;
        return v;
    }

    QString t_;
    qsizetype i_ = 0;
    bool ok_ = true;
};

}  // namespace

FereastraInstrumente::FereastraInstrumente(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FereastraInstrumente"));
    setWindowTitle(QStringLiteral("Instrumente"));
    // The program's own month calendar: its months and days read in Romanian, as every text.
    calendar = new platform::controls::MonthView(this);
    txtExpresie = new QLineEdit(this);
    txtExpresie->setPlaceholderText(QStringLiteral("ex. (120 + 30) * 1.19"));
    lblRezultat = new QLabel(this);
    lblSesiune = new QLabel(this);
    cmdInchide = new QPushButton(QStringLiteral("I&nchide"), this);
    txtValuta = new QLineEdit(this);
    txtValuta->setObjectName(QStringLiteral("txtValuta"));
    txtValuta->setMaxLength(3);
    txtValuta->setPlaceholderText(QStringLiteral("Valuta noua (ex. GBP)"));
    // Wide enough for its hint: a line box is sized for a dozen characters, and the hint that
    // says what to type was cut short.
    txtValuta->setMinimumWidth(txtValuta->fontMetrics().horizontalAdvance(txtValuta->placeholderText()) +
                               2 * txtValuta->fontMetrics().averageCharWidth() + 8);
    cmdAdaugaValuta = new QPushButton(QStringLiteral("Adauga &valuta"), this);
    lblValuta = new QLabel(this);
    auto *valuta = new QHBoxLayout;
    valuta->addWidget(txtValuta);
    valuta->addWidget(cmdAdaugaValuta);
    valuta->addWidget(lblValuta, 1);
    auto *calcul = new QHBoxLayout;
    calcul->addWidget(txtExpresie, 1);
    calcul->addWidget(lblRezultat);
    auto *jos = new QHBoxLayout;
    jos->addWidget(lblSesiune, 1);
    jos->addWidget(cmdInchide);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(calendar);
    tot->addLayout(calcul);
    tot->addLayout(valuta);
    tot->addLayout(jos);
    // Tab walks the window as it reads, top to bottom and left to right, not in the order the
    // widgets happen to be made above.
    QWidget::setTabOrder(calendar, txtExpresie);
    QWidget::setTabOrder(txtExpresie, txtValuta);
    QWidget::setTabOrder(txtValuta, cmdAdaugaValuta);
    QWidget::setTabOrder(cmdAdaugaValuta, cmdInchide);
    connect(txtExpresie, &QLineEdit::returnPressed, this, [this] { Calculeaza(); });
    connect(txtValuta, &QLineEdit::returnPressed, this, [this] { AdaugaValuta(); });
    connect(cmdAdaugaValuta, &QPushButton::clicked, this, [this] { AdaugaValuta(); });
    connect(cmdInchide, &QPushButton::clicked, this, [this] { Iesire_(); });
}

void FereastraInstrumente::Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, qint16 anLucru,
                                    qint32 idSocietate)
{
    // An open window opened again (the user changed company while it stayed up) takes the new
    // connection and values in place and leaves the keyboard where it is.
    const bool dejaDeschisa = isVisible();
    iesit_ = false;
    legatura_ = &legatura;
    lblValuta->clear();
    calendar->setSelectedDate(dataLucru);
    lblSesiune->setText(QStringLiteral("Baza: %1   An: %2   Data de lucru: %3   Societate: %4")
                            .arg(legatura.DefaultDatabase())
                            .arg(anLucru)
                            .arg(dataLucru.toString(QStringLiteral("dd/MM/yyyy")))
                            .arg(idSocietate));
    if (dejaDeschisa)
        return;
    // Like every outside window: the keyboard goes to it (without a window manager nothing else
    // would give it the activation, and F2's keys would stay on the screen behind).
    arataFereastraExterna(*this);
}

void FereastraInstrumente::Deschide(platform::db::Legatura *legatura, const QDate &dataLucru, int anLucru,
                                    int idSocietate)
{
    if (legatura)
        Deschide(*legatura, dataLucru, qint16(anLucru), qint32(idSocietate));
}

bool FereastraInstrumente::calculeaza(const QString &expresie, double &rezultat)
{
    return Calculator(expresie).ruleaza(rezultat);
}

void FereastraInstrumente::Calculeaza()
{
    double rezultat = 0;
    lblRezultat->setText(calculeaza(txtExpresie->text(), rezultat) ? QStringLiteral("= %1").arg(rezultat, 0, 'f', 2)
                                                                   : QStringLiteral("Expresie gresita"));
}

bool FereastraInstrumente::AdaugaValuta()
{
    if (!legatura_) {
        // The connection it was opened with is gone (the login is choosing another company).
        lblValuta->setText(QStringLiteral("Nu exista o conexiune la baza de date."));
        return false;
    }
    const QString cod = txtValuta->text().trimmed().toUpper();
    QString eroare;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        platform::db::Comanda c(legatura_.data());
        c.setCommandText(QStringLiteral("AdaugaValuta"));
        c.setCommandType(platform::db::adCmdStoredProc);
        c.Parameters().Append(
            c.CreateParameter(QStringLiteral("Valuta"), platform::db::adVarWChar, platform::db::adParamInput, 10, cod));
        c.Execute();
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    lblValuta->setText(eroare.isEmpty() ? QStringLiteral("Valuta %1 a fost adaugata.").arg(cod) : eroare);
    if (eroare.isEmpty())
        txtValuta->clear();
    return eroare.isEmpty();
}

void FereastraInstrumente::Iesire_()
{
    close();
}

void FereastraInstrumente::keyPressEvent(QKeyEvent *event)
{
    // Enter in the calculator and the currency box runs them; on a button it presses it.
    if (!EscapeIese(event, [this] { Iesire_(); }) && !EnterApasa(this, event))
        QWidget::keyPressEvent(event);
}

void FereastraInstrumente::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!iesit_) {
        iesit_ = true;
        Q_EMIT Iesire();
    }
}

}  // namespace platform::components
