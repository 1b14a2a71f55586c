#include "platform/linegrids/grilaliniinumarare.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <limits>

namespace platform::linegrids {

GrilaLiniiNumarare::GrilaLiniiNumarare(QWidget *parent) : GrilaLiniiIncarcate(parent)
{
    // Within the stock-taking screen's grid with its vertical scroll bar (a depot's whole stock
    // is many lines): the last column stands whole beside the others, its long heading too.
    setColoane({
        {Camp::Cod, QStringLiteral("Cod Produs"), 85, false, 0},
        {Camp::Denumire, QStringLiteral("Denumire Produs"), 180, false, 0},
        {Camp::Cantitate, QStringLiteral("Stoc Scriptic"), 85, false, 3},
        {Camp::Pret, QStringLiteral("Stoc Faptic"), 80, true, 3},
        {Camp::Discount, QStringLiteral("Diferente"), 75, false, 3},
        {Camp::Accize, QStringLiteral("Pret Unitar"), 80, false, 4},
        {Camp::Valoare, QStringLiteral("Valoare  Stoc Scriptic"), 140, false, 2},
    });
    setTitluNumere(QStringLiteral("Crt"));
    // A stock-taking lists every product of the depot: no line limit.
    setNrLiniiDoc(std::numeric_limits<int>::max());
    golesteApeluri();
    Linii()->setFormulaValoare([](const RandDocument &r) { return ColectieRanduri::ValoareNeta(r.Cantitate(), r.Accize(), 0); });
}

void GrilaLiniiNumarare::PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double StocScriptic,
                                   double PretUnitar, double StocFaptic)
{
    inregistreaza(QStringLiteral("PuneLinie"), {CodProdus, DenumireProdus, StocScriptic, PretUnitar, StocFaptic});
    puneRandIncarcat(CodProdus, DenumireProdus, StocScriptic, StocFaptic, StocFaptic - StocScriptic, PretUnitar);
}

GrilaLiniiNumarare::Sume GrilaLiniiNumarare::sume() const
{
    Sume s;
    for (int i = 1; i <= Linii()->NumarElemente(); ++i) {
        const RandDocument *r = Linii()->Element(i);
        const double pret = r->Accize();
        const double diferenta = r->Pret() - r->Cantitate();
        s.valoareStoc += r->Cantitate() * pret;
        if (diferenta > 0)
            s.plusuri += diferenta * pret;
        else
            s.minusuri -= diferenta * pret;
    }
    return s;
}

void GrilaLiniiNumarare::totaluri()
{
    // The difference column follows the count just typed.
    for (int i = 1; i <= Linii()->NumarElemente(); ++i) {
        RandDocument *r = Linii()->Element(i);
        const double diferenta = r->Pret() - r->Cantitate();
        if (r->Discount() != diferenta)
            r->setDiscount(diferenta);
    }
    reafiseaza();
    const Sume s = sume();
    Q_EMIT Totaluri(s.valoareStoc, s.plusuri, s.minusuri);
}

void GrilaLiniiNumarare::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii(0);
}

bool GrilaLiniiNumarare::tastaAlt(QChar litera)
{
    if (litera != QLatin1Char('F'))
        return false;
    const QString text = textEditor().trimmed();
    if (!cauta(text)) {
        // The typed text is no count: the cell shows its value again.
        reafiseaza();
        Q_EMIT SfarsitLinii(-1);
    }
    return true;
}

// The next line after the current one (wrapping round) whose code or name begins with `text`,
// "/" standing for any text; it becomes current on its counted stock.
bool GrilaLiniiNumarare::cauta(const QString &text)
{
    if (text.isEmpty() || text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char(';')))
        return false;
    QStringList parti;
    for (const QString &parte : text.split(QLatin1Char('/')))
        parti << QRegularExpression::escape(parte);
    const QRegularExpression re(QStringLiteral("^") + parti.join(QStringLiteral(".*")),
                                QRegularExpression::CaseInsensitiveOption);
    const int n = Linii()->NumarElemente();
    for (int pas = 1; pas <= n; ++pas) {
        const int crt = (LinieCurenta() - 1 + pas) % n + 1;
        const RandDocument *r = Linii()->Element(crt);
        if (re.match(r->CodProdus()).hasMatch() || re.match(r->DenumireProdus()).hasMatch()) {
            mergiLa(crt, coloanaCampului(Camp::Pret));
            return true;
        }
    }
    return false;
}

}  // namespace platform::linegrids
