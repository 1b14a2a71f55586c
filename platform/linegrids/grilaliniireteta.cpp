#include "platform/linegrids/grilaliniireteta.h"

#include "platform/forms/msgbox.h"

namespace platform::linegrids {

namespace {

bool esteMaterialSauRezidu(const QString &tip) { return tip == QLatin1String("P") || tip == QLatin1String("R"); }

// Production lines carry no discount: a line's value is quantity x price.
double valoareSimpla(const RandDocument &r) { return r.Cantitate() * r.pretNeconvertit(); }

}  // namespace

void TotaluriProductie(const ColectieRanduri &linii, double &materiale, double &operatii, double &reziduri)
{
    materiale = operatii = reziduri = 0;
    for (int i = 1; i <= linii.NumarElemente(); ++i) {
        const RandDocument *r = linii.Element(i);
        const QString tip = r->Text().toUpper();
        const double v = r->Cantitate() * r->pretNeconvertit();
        if (tip == QLatin1String("P"))
            materiale += v;
        else if (tip == QLatin1String("O"))
            operatii += v;
        else if (tip == QLatin1String("R"))
            reziduri += v;
    }
}

// ---- what both grids share ----

void GrilaLiniiProductie::ReiaEditarea()
{
    inregistreaza(QStringLiteral("ReiaEditarea"), {});
    Activeaza(true);
}

bool GrilaLiniiProductie::linieGoala(const RandDocument &rand) const
{
    return rand.Cod().isEmpty() && rand.Denumire().isEmpty();
}

int GrilaLiniiProductie::coloanaDeFoc(int col) const
{
    const int cantitate = coloanaCampului(Camp::Cantitate);
    return col == 2 && cantitate >= 0 ? cantitate : col;
}

void GrilaLiniiProductie::totaluri()
{
    double m = 0, o = 0, r = 0;
    TotaluriProductie(*Linii(), m, o, r);
    Q_EMIT Totaluri(m, o, r);
}

// ---- technical-sheet lines ----

GrilaLiniiReteta::GrilaLiniiReteta(QWidget *parent) : GrilaLiniiProductie(parent)
{
    setColoane({
        {Camp::Text, QStringLiteral("Tip"), 40, true, 0},
        {Camp::Cod, QStringLiteral("Cod"), 110, true, 0},
        {Camp::Denumire, QStringLiteral("Denumire"), 280, true, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 90, true, 3},
        {Camp::Pret, QStringLiteral("Pret"), 90, true, 4},
        {Camp::Valoare, QStringLiteral("Valoare"), 100, false, 2},
        {Camp::Accize, QStringLiteral("Faza"), 60, true, 0},
    });
    Linii()->setFormulaValoare(valoareSimpla);
}

void GrilaLiniiReteta::PuneLinie(const QString &Tip, const QString &Cod, const QString &Denumire, double Cantitate,
                                 double Pret, double Faza, bool LinieNoua)
{
    inregistreaza(QStringLiteral("PuneLinie"), {Tip, Cod, Denumire, Cantitate, Pret, Faza, LinieNoua});
    const QString tip = Tip.trimmed().toUpper();
    const bool pus = puneLinie(Cod, Denumire, Cantitate, Pret, 0, Faza, 0, 1, LinieNoua, [&](RandDocument &r) {
        r.setText(tip);
        if (!LinieNoua)
            Linii()->setModificat(true);
    });
    // A pick raised the totals with the line's kind already set; a line put in raises them here.
    if (pus && LinieNoua)
        semnaleazaTotaluri();
}

void GrilaLiniiReteta::OpresteEditarea()
{
    inregistreaza(QStringLiteral("OpresteEditarea"), {});
    Activeaza(false);
}

bool GrilaLiniiReteta::normalizeazaText(const RandDocument &rand, QString &text) const
{
    // A sheet keeps materials, residues and operations only: another letter would be looked up
    // as an operation and then refused by the save. A blank line may stay without a kind (its
    // lookup takes it for a material): refusing the empty cell would hold the user on the blank
    // line the keys appended, Up and Enter included.
    text = text.trimmed().toUpper();
    if (text.isEmpty() && linieGoala(rand))
        return true;
    return text == QLatin1String("P") || text == QLatin1String("R") || text == QLatin1String("O");
}

bool GrilaLiniiReteta::celulaEditabila(const RandDocument &rand, int col) const
{
    const Camp camp = coloana(col).camp;
    if (linieGoala(rand))
        return camp == Camp::Text || camp == Camp::Cod || camp == Camp::Denumire;
    // A line keeps its kind and its product or operation: another one is another line.
    return camp != Camp::Text && camp != Camp::Cod && camp != Camp::Denumire;
}

void GrilaLiniiReteta::cautaProdus(const QString &filtru)
{
    const RandDocument *r = randCurent();
    QString tip = r ? r->Text().toUpper() : QString();
    if (tip.isEmpty()) {
        tip = QStringLiteral("P");
        if (RandDocument *curent = randCurent())
            curent->setText(tip);
    }
    QString conditie = filtru;
    if (!esteMaterialSauRezidu(tip)) {
        // Operations are looked up among the production operations, by their own columns.
        conditie.replace(QStringLiteral("[Cod Produs]"), QStringLiteral("[Cod]"));
        conditie.replace(QStringLiteral("[Denumire Produs]"), QStringLiteral("[Denumire]"));
    }
    Q_EMIT CautaProdus(conditie, tip);
}

void GrilaLiniiReteta::sfarsitLinii(bool &refuz)
{
    Q_EMIT SfarsitLinii();
    // A sheet always keeps a line to go on with: the blank one Escape dropped comes back.
    refuz = Linii()->NumarElemente() == 0;
}

bool GrilaLiniiReteta::tastaAlt(QChar litera)
{
    if (litera != QLatin1Char('E') || LinieCurenta() < 1)
        return false;
    // A blank line is no line of the sheet yet: phases given to it would belong to no code and
    // never be stored, nor printed.
    if (const RandDocument *r = randCurent(); !r || linieGoala(*r))
        return true;
    Q_EMIT CereEtape(LinieCurenta());
    return true;
}

// ---- production-note lines ----

GrilaLiniiFabricatie::GrilaLiniiFabricatie(QWidget *parent) : GrilaLiniiProductie(parent)
{
    setColoane({
        {Camp::Text, QStringLiteral("Tip"), 40, false, 0},
        {Camp::Cod, QStringLiteral("Cod"), 110, false, 0},
        {Camp::Denumire, QStringLiteral("Denumire"), 260, false, 0},
        {Camp::Cantitate, QStringLiteral("Cantitate"), 90, true, 3},
        {Camp::Pret, QStringLiteral("Pret"), 90, true, 4},
        {Camp::Discount, QStringLiteral("Cant. Fisa"), 90, false, 3},
        {Camp::Accize, QStringLiteral("Pret Fisa"), 90, false, 4},
    });
    Linii()->setFormulaValoare(valoareSimpla);
}

void GrilaLiniiFabricatie::PuneLinie(const QString &Tip, const QString &Cod, const QString &Denumire, double Cantitate,
                                     double Pret, double PretPlanificat, double CantitatePlanificata)
{
    inregistreaza(QStringLiteral("PuneLinie"), {Tip, Cod, Denumire, Cantitate, Pret, PretPlanificat, CantitatePlanificata});
    // The lines are laid down by the note's start or load, never typed: they are appended
    // even though the keys add none.
    RandDocument *r = Linii()->Insereaza(Linii()->NumarElemente() + 1);
    r->setCrt(Linii()->NumarElemente());
    r->setText(Tip.trimmed().toUpper());
    r->setCod(Cod);
    r->setDenumire(Denumire);
    r->setFel(1);
    r->setCantitate(Cantitate);
    r->setPret(Pret);
    r->setDiscount(CantitatePlanificata);
    r->setAccize(PretPlanificat);
    if (LinieCurenta() == 0)
        mergiLa(1, 3);
    reafiseaza();
    semnaleazaTotaluri();
}

bool GrilaLiniiFabricatie::celulaEditabila(const RandDocument &rand, int col) const
{
    const Camp camp = coloana(col).camp;
    return !linieGoala(rand) && (camp == Camp::Cantitate || camp == Camp::Pret);
}

int GrilaLiniiFabricatie::semnStoc(const RandDocument &rand) const
{
    const QString tip = rand.Text().toUpper();
    if (tip == QLatin1String("P"))
        return -1;
    if (tip == QLatin1String("R"))
        return 1;
    return 0;
}

void GrilaLiniiFabricatie::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int)
{
    Q_EMIT SchimbaCantitatea(restituie, cod, veche, cantitate);
}

void GrilaLiniiFabricatie::cereMesaj(const QString &text, int butoane, bool &nu)
{
    (void)butoane;
    nu = false;
    platform::forms::MsgBox(text, 48);
}

void GrilaLiniiFabricatie::sfarsitLinii(bool &refuz)
{
    refuz = false;
    Q_EMIT SfarsitLinii();
}

}  // namespace platform::linegrids
