// The grid's lines: a line put in or picked, a blank or text line inserted, a line deleted, a
// quantity changed with the stock direction of its line, and the line limit.
#include "platform/linegrids/grilaliniibaza.h"

#include "platform/linegrids/grilaliniibaza_model.h"
#include "platform/linegrids/politicastoc.h"

namespace platform::linegrids {

using detail::egale;

bool GrilaLiniiBaza::puneLinie(const QString &cod, const QString &denumire, double cantitate, double pret,
                               double discount, double accize, double tva, quint8 fel, bool nou,
                               const std::function<void(RandDocument &)> &completeaza)
{
    const bool text = denumire == QLatin1String(";");
    RandDocument *rand = nullptr;
    RandDocument *curent = randCurent();
    if (!nou && curent && linieGoala(*curent) && linieTextInLucru_ != curent->Crt()) {
        rand = curent;
    } else {
        if (!permiteLiniaNoua())
            return false;
        rand = linii_->Insereaza(linii_->NumarElemente() + 1);
        rand->setCrt(linii_->NumarElemente());
    }
    if (text) {
        // A text line carries its text and nothing else, so no kind test counts it as goods.
        rand->setText(cod);
        rand->setCodProdus({});
        rand->setDenumireProdus({});
        rand->setFel(100);
        rand->setValori(0, 0, 0, 0);
        rand->setTva(0);
    } else {
        rand->setText({});
        rand->setCodProdus(cod);
        rand->setDenumireProdus(denumire);
        rand->setFel(fel);
        rand->setValori(cantitate, pret, discount, accize);
        rand->setTva(tva);
    }
    if (completeaza)
        completeaza(*rand);
    if (!nou) {
        // A pick: the line becomes current, ready for its quantity.
        linie_ = rand->Crt();
        coloana_ = coloanaCampului(Camp::Cantitate);
        if (coloana_ < 0)
            coloana_ = 0;
    } else if (linie_ == 0) {
        linie_ = 1;
    }
    reaseaza();
    if (!nou)
        semnaleazaTotaluri();
    return true;
}
bool GrilaLiniiBaza::permiteLiniaNoua()
{
    if (liniiFixe())
        return false;
    if (linii_->NumarElemente() < nrLiniiDoc_)
        return true;
    bool nu = false;
    cereMesaj(QStringLiteral("Numarul maxim de linii a fost atins !"), 0, nu);
    return false;
}
bool GrilaLiniiBaza::comiteCantitatea(RandDocument &rand, double noua)
{
    const double veche = rand.Cantitate();
    const int crt = rand.Crt();
    const quint64 marca = rand.Marca();
    const QString cod = rand.CodProdus();
    const int semn = cod.isEmpty() ? 0 : semnStoc(rand);
    double rezultat = noua;
    if (semn == MiscareSimpla) {
        double c = noua;
        schimbaCantitatea(false, cod, veche, c, crt);
        rezultat = c;
    } else if (semn < 0) {
        if (noua > veche) {
            double c = noua;
            schimbaCantitatea(false, cod, veche, c, crt);
            rezultat = c;
        } else {
            double c = noua;
            schimbaCantitatea(true, cod, veche - noua, c, crt);
        }
    } else if (semn > 0) {
        if (noua > veche) {
            double c = noua;
            schimbaCantitatea(true, cod, noua - veche, c, crt);
        } else {
            // Less of a line that brought stock in: the depot must give the difference up.
            const double cerut = veche - noua;
            double c = cerut;
            schimbaCantitatea(false, cod, 0, c, crt);
            rezultat = veche - qBound(0.0, c, cerut);
        }
    }
    // The handler reached the screen and may have touched the lines: this one is found again
    // by its mark, not held.
    const int acum = linii_->Pozitia(marca);
    if (acum == 0)
        return false;
    linii_->Element(acum)->setCantitate(rezultat);
    linii_->setModificat(true);
    if (semn == MiscareSimpla && egale(rezultat, 0) && !egale(veche, 0)) {
        // A custody or consignment line left with nothing has lost its bookings, and the
        // later lines' bookings moved up one number: the line goes, so the numbers agree.
        eliminaLinia(acum);
    }
    reafiseaza();
    semnaleazaTotaluri();
    return true;
}

void GrilaLiniiBaza::eliminaLinia(int crt)
{
    linii_->Elimina(crt);
    renumeroteaza();
    linii_->setModificat(true);
    modificaLinii(-1, crt);
    if (linii_->NumarElemente() == 0 && !vizualizeaza_) {
        RandDocument *gol = linii_->Insereaza(1);
        gol->setCrt(1);
        gol->setFel(100);
    }
    linie_ = qBound(linii_->NumarElemente() > 0 ? 1 : 0, crt, linii_->NumarElemente());
    intraInCelulaVizibila();
    model_->reseteaza();
    aranjeazaEditorul();
}

bool GrilaLiniiBaza::stergeLinia()
{
    RandDocument *rand = randCurent();
    if (!rand || vizualizeaza_ || liniiFixe())
        return false;
    const int crt = rand->Crt();
    const quint64 marca = rand->Marca();
    const QString cod = rand->CodProdus();
    const double cantitate = rand->Cantitate();
    // A custody or consignment line reports its removal even at 0: its bookings go with it.
    int semn = cod.isEmpty() ? 0 : semnStoc(*rand);
    if (semn != MiscareSimpla && egale(cantitate, 0))
        semn = 0;
    if (semn == MiscareSimpla || semn < 0) {
        double c = 0;
        schimbaCantitatea(true, cod, cantitate, c, crt);
    } else if (semn > 0) {
        double c = cantitate;
        schimbaCantitatea(false, cod, 0, c, crt);
        c = qBound(0.0, c, cantitate);
        if (!egale(c, cantitate)) {
            // The depot could not give the whole line back: what it could not stays on the line.
            if (const int acum = linii_->Pozitia(marca); acum > 0) {
                linii_->Element(acum)->setCantitate(cantitate - c);
                linii_->setModificat(true);
            }
            reafiseaza();
            semnaleazaTotaluri();
            return false;
        }
    }
    // The handler reached the screen: the line is found again by its mark.
    const int acum = linii_->Pozitia(marca);
    if (acum == 0)
        return false;
    if (linieTextInLucru_ == acum)
        linieTextInLucru_ = 0;
    eliminaLinia(acum);
    semnaleazaTotaluri();
    return true;
}

bool GrilaLiniiBaza::insereazaLinie()
{
    if (vizualizeaza_ || !permiteLiniaNoua())
        return false;
    const int crt = qMin(qMax(1, linie_), linii_->NumarElemente() + 1);
    linii_->Insereaza(crt)->setFel(100);
    renumeroteaza();
    linii_->setModificat(true);
    // The screen hears of it by number: the line is not held across its handler.
    modificaLinii(-2, crt);
    linie_ = crt;
    coloana_ = 0;
    model_->reseteaza();
    aranjeazaEditorul();
    return true;
}

bool GrilaLiniiBaza::linieText()
{
    if (vizualizeaza_)
        return false;
    RandDocument *rand = randCurent();
    if (!rand || !linieGoala(*rand)) {
        if (!insereazaLinie())
            return false;
        rand = randCurent();
    }
    linieTextInLucru_ = rand->Crt();
    const int col = coloanaCampului(Camp::Denumire);
    coloana_ = col >= 0 ? col : coloanaCampului(Camp::Text);
    if (coloana_ < 0)
        coloana_ = 0;
    aranjeazaEditorul();
    return true;
}
bool GrilaLiniiBaza::adaugaLinieGoala()
{
    if (!permiteLiniaNoua())
        return false;
    RandDocument *rand = linii_->Insereaza(linii_->NumarElemente() + 1);
    rand->setCrt(linii_->NumarElemente());
    rand->setFel(100);
    linie_ = rand->Crt();
    model_->reseteaza();
    return true;
}
}  // namespace platform::linegrids
