// The currency editor by name, and the main window's branches that write a pick into it. They
// are registered for this screen's name: the lei editor keeps its own under the same list names.
#include "currencydocs/ecrane.h"

#include "currencydocs/furnizoriefacturi.h"
#include "platform/components/fereastracautare.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"

namespace currencydocs {

namespace {

const QString Nume = QStringLiteral("FurnizoriEFacturi");

FurnizoriEFacturi &editor() { return platform::forms::instance<FurnizoriEFacturi>(); }

// The branches write only into the editor the pick was asked from (shell::comert::Tinta).
FurnizoriEFacturi *tinta(const shell::RandAles &rand) { return shell::comert::Tinta<FurnizoriEFacturi>(rand); }
using shell::comert::Celula;
using shell::comert::Numar;

void agent(const shell::RandAles &rand)
{
    FurnizoriEFacturi *f = tinta(rand);
    if (!f)
        return;
    shell::comert::PuneAgentul(*f->txtAgent, rand);
    f->cmbValuta->SetFocus();
}

void produs(const shell::RandAles &rand)
{
    FurnizoriEFacturi *f = tinta(rand);
    if (!f)
        return;
    const int ec = ModulSubrutine::Context().EcCurent;
    const double discountTert = ModulSubrutine::Context().DiscountTert;
    const bool cuPret = ec == 13 || ec == 77 || ec == 78;
    // The price is the number the cell begins with ("7.5 lei" is 7.5), kept to the cent with a
    // half going to the even cent, as the lines store it.
    const double pret = cuPret ? platform::os::roundVB(platform::os::valVB(Celula(rand, 8)), 2) : 0;
    const double discount = cuPret ? Numar(rand, 9) + discountTert : discountTert;
    f->LiniiFacturi->PuneLinie(Celula(rand, 1), Celula(rand, 2), 0, pret, discount, 0, Numar(rand, 6),
                               quint8(Numar(rand, 7)), false, ec == 63 ? Celula(rand, 3) : QString(), 0);
    f->LiniiFacturi->Foc(2);
}

void facturaCheltuieli(const shell::RandAles &rand)
{
    FurnizoriEFacturi *f = tinta(rand);
    if (!f)
        return;
    shell::comert::PuneFacturaCheltuieli(*f, f->TvaServicii, rand);
    (*f->txt)(10)->SetFocus();
}

// Column 7 is the invoice's VAT in lei: kept in txt(10).Tag as the load keeps it.
void facturaCheltuieliExterna(const shell::RandAles &rand)
{
    FurnizoriEFacturi *f = tinta(rand);
    if (!f)
        return;
    (*f->txt)(10)->setText(Celula(rand, 2));
    f->lblExtern->setFormatare(Celula(rand, 5));
    (*f->txt)(10)->setTag(QString::number(Numar(rand, 7), 'g', 15));
    f->lblExtern->setTag(QString::number(Numar(rand, 6), 'g', 15));
    f->lblExtern->setValoare(Numar(rand, 4));
    (*f->txt)(10)->setDataChanged(false);
    (*f->cmd)(0)->SetFocus();
}

// The allocation of a return is finished: the editor saves with it and closes.
void alocareTerminata(const QString &, platform::forms::Forma *)
{
    FurnizoriEFacturi &f = editor();
    const std::shared_ptr<platform::components::ListaAlocari> alocari = shell::comert::PreiaAlocarea();
    if (!f.isLoaded())
        return;
    f.SetRepart(alocari);
    if (f.SalveazaTOT()) {
        ModulSubrutine::ElibereazaDocument(f.documentDeschis().cheie);
        f.Unload();
    }
}

}  // namespace

void inregistreazaEcranele()
{
    shell::inregistreazaEcran(Nume, []() -> platform::forms::Forma & { return editor(); });
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Tert Document"), shell::comert::RamuraTert<FurnizoriEFacturi>);
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Agenti"), agent);
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Documente de iesire"),
                                      shell::comert::RamuraSerie<FurnizoriEFacturi>);
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Coduri Produse"), produs);
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Facturi Cheltuieli"), facturaCheltuieli);
    shell::inregistreazaRamuraCautare(Nume, QStringLiteral("Facturi Cheltuieli Externe"), facturaCheltuieliExterna);
    for (const char *lista : {"Alocare Retur Valuta Client", "Alocare Retur Valuta Furnizor"})
        shell::inregistreazaRamuraCevaNou(QString::fromLatin1(lista), alocareTerminata);
}

}  // namespace currencydocs
