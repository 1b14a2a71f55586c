#include "platform/linegrids/grilaliniiinregistrari.h"

#include <QRegularExpression>
#include <cmath>

namespace platform::linegrids {

GrilaLiniiInregistrari::GrilaLiniiInregistrari(QWidget *parent) : GrilaLiniiBaza(parent)
{
    setColoane({
        {Camp::Cod, QStringLiteral("Cont "), 110, true, 0},
        {Camp::Denumire, QStringLiteral("Explicatie Cont "), 380, true, 0},
        {Camp::Pret, QStringLiteral("Suma Debitoare"), 130, true, 2},
        {Camp::Cantitate, QStringLiteral("Suma Creditoare"), 130, true, 2},
    });
    setTitluNumere(QStringLiteral("Crt"));
}

void GrilaLiniiInregistrari::PuneLinie(const QString &Cont, const QString &Text, double Credit, double Debit, bool flag)
{
    inregistreaza(QStringLiteral("PuneLinie"), {Cont, Text, Credit, Debit, flag});
    RandDocument *curent = randCurent();
    if (!flag && curent && !curent->esteText() && (curent->esteGol() || !Cont.isEmpty())) {
        // A pick for the current line: its account and title, its amounts kept.
        curent->setCodProdus(Cont);
        curent->setDenumireProdus(Text);
        curent->setFel(1);
        const int crt = curent->Crt();
        Linii()->setModificat(true);
        Linii()->anuntaSchimbarea();
        mergiLa(crt, 2);
        semnaleazaTotaluri();
        return;
    }
    puneLinie(Cont, Text, Credit, Debit, 0, 0, 0, 1, true);
}

void GrilaLiniiInregistrari::PregatesteVizualizarea()
{
    inregistreaza(QStringLiteral("PregatesteVizualizarea"), {});
    setVizualizeaza(true);
    Vizul();
}

void GrilaLiniiInregistrari::GolesteLiniile(bool anunta)
{
    inregistreaza(QStringLiteral("GolesteLiniile"), {anunta});
    Linii()->Goleste();
    Linii()->setModificat(false);
    mergiLa(0, 0);
    if (anunta)
        semnaleazaTotaluri();
}

void GrilaLiniiInregistrari::SuspendaLiniile()
{
    inregistreaza(QStringLiteral("SuspendaLiniile"), {});
    Activeaza(false);
}

void GrilaLiniiInregistrari::ReiaLiniile()
{
    inregistreaza(QStringLiteral("ReiaLiniile"), {});
    Activeaza(true);
}

bool GrilaLiniiInregistrari::Foc(int coloana)
{
    if (!isEnabled() || isHidden())
        return false;
    // Sent back to the lines after its last line was dropped (No to leaving the entry), the
    // grid offers a blank line: without one nothing typed would go anywhere.
    if (!DoarVizualizare() && Linii()->NumarElemente() == 0)
        puneLiniaGoala();
    GrilaLiniiBaza::Foc(coloana);
    return true;
}

double GrilaLiniiInregistrari::TotalDebit() const
{
    double t = 0;
    for (int i = 1; i <= Linii()->NumarElemente(); ++i)
        t += Linii()->Element(i)->Pret();
    return t;
}

double GrilaLiniiInregistrari::TotalCredit() const
{
    double t = 0;
    for (int i = 1; i <= Linii()->NumarElemente(); ++i)
        t += Linii()->Element(i)->Cantitate();
    return t;
}

bool GrilaLiniiInregistrari::DesparteConditia(const QString &Filtru, QString &coloana, QString &model)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\[Cont\\]|\\[Titlu Cont\\])\\s+LIKE\\s+'([^']*)'\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = forma.match(Filtru);
    if (!m.hasMatch())
        return false;
    coloana = m.captured(1).compare(QLatin1String("[Cont]"), Qt::CaseInsensitive) == 0 ? QStringLiteral("[Cont]")
                                                                                       : QStringLiteral("[Titlu Cont]");
    model = m.captured(2);
    return true;
}

void GrilaLiniiInregistrari::cereMesaj(const QString &text, int, bool &nu)
{
    nu = false;
    Q_EMIT CereMesaj(text);
}

void GrilaLiniiInregistrari::cautaProdus(const QString &filtru)
{
    // The base grid words its condition for products; the accounts have their own columns.
    QString coloana, model;
    if (!GrilaLiniiBaza::DesparteConditia(filtru, coloana, model))
        return;
    const QString cont = coloana == QLatin1String("[Cod Produs]") ? QStringLiteral("[Cont]") : QStringLiteral("[Titlu Cont]");
    Q_EMIT CautaCont(QStringLiteral("%1 LIKE '%2'").arg(cont, model));
}

void GrilaLiniiInregistrari::totaluri() { Q_EMIT Totaluri(TotalCredit(), TotalDebit()); }

void GrilaLiniiInregistrari::sfarsitLinii(bool &refuz)
{
    refuz = false;
    if (Linii()->NumarElemente() == 0) {
        Q_EMIT CereMesaj(QStringLiteral("Doriti anularea operatiei?"));
        return;
    }
    // An entry whose debits and credits differ is no entry: it stays in the lines to be
    // corrected or balanced. One without any credit goes on, to be offered leaving unsaved.
    if (!DoarVizualizare() && TotalCredit() != 0 && std::fabs(TotalDebit() - TotalCredit()) >= 0.005) {
        refuz = true;
        Q_EMIT CereMesaj(QStringLiteral("Inregistrarea nu este echilibrata!\r\nSoldare inregistrarea Alt + S"));
        return;
    }
    Q_EMIT SfarsitLinii();
}

void GrilaLiniiInregistrari::modificaLinii(double suma, int crt) { Q_EMIT ModificaLinii(suma, crt); }

bool GrilaLiniiInregistrari::tastaAlt(QChar litera)
{
    // Alt+C spreads the line's amount as the line shows it, Alt+S balances against it: the
    // amount being typed counts, and a line the commit took away is acted on no more.
    if ((litera != QLatin1Char('C') && litera != QLatin1Char('S')) || !randCurent())
        return false;
    RandDocument *rand = comiteLiniaComenzii();
    if (!rand)
        return true;
    if (rand->CodProdus().isEmpty())
        return false;
    if (litera == QLatin1Char('C')) {
        Q_EMIT ModificaLinii(rand->Pret() != 0 ? std::fabs(rand->Pret()) : std::fabs(rand->Cantitate()), rand->Crt());
        return true;
    }
    if (litera == QLatin1Char('S') && !DoarVizualizare()) {
        const double diferenta = (TotalDebit() - rand->Pret()) - (TotalCredit() - rand->Cantitate());
        rand->setPret(diferenta < 0 ? -diferenta : 0);
        rand->setCantitate(diferenta > 0 ? diferenta : 0);
        Linii()->setModificat(true);
        reafiseaza();
        semnaleazaTotaluri();
        return true;
    }
    return false;
}

bool GrilaLiniiInregistrari::celulaEditabila(const RandDocument &rand, int col) const
{
    const Camp camp = coloana(col).camp;
    if (rand.esteGol())
        return camp == Camp::Cod || camp == Camp::Denumire;
    return true;
}

}  // namespace platform::linegrids
