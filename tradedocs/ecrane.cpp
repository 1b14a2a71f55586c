// The trade editor by name, and the main window's lookup branches that fill it: partner, agent,
// cash desk, attached expense invoice, delegate, the series pick that numbers the document,
// and the product picks (custody and consignment booked through ConsStore first). The new-entry
// requests of its lists that no card answers are here too.
#include "tradedocs/ecrane.h"

#include "platform/components/cutiemesaj.h"
#include "platform/components/fereastracautare.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/stoc.h"
#include "tradedocs/facturi.h"

using platform::controls::TextBox;

namespace tradedocs {

namespace {

Facturi &editor() { return platform::forms::instance<Facturi>(); }

// The branches write only into the editor the pick was asked from (shell::comert::Tinta).
Facturi *tinta(const shell::RandAles &rand) { return shell::comert::Tinta<Facturi>(rand); }
using shell::comert::Celula;
using shell::comert::Numar;

void agent(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    shell::comert::PuneAgentul(*f->txtAgent, rand);
    if (f->LiniiFacturi->Linii()->NumarElemente() == 0) {
        (*f->cmbDepozit)(0)->SetFocus();
    } else {
        f->LiniiFacturi->Foc(0);
        f->frmAntet->setEnabled(false);
    }
}

void casierie(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    f->strCasierieId = Celula(rand, 1);
    f->txtCasierie->setText(Celula(rand, 2));
    f->cmdOk->SetFocus();
    f->txtCasierie->setTag(QStringLiteral("0"));
}

void facturaCheltuieli(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    shell::comert::PuneFacturaCheltuieli(*f, f->TvaServicii, rand);
    (*f->cmd)(0)->SetFocus();
}

void angajat(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    (*f->txt)(2)->setText(Celula(rand, 1) + QLatin1Char(' ') + Celula(rand, 2));
    (*f->txt)(2)->setDataChanged(false);
    for (int i = 3; i <= 7; ++i)
        (*f->txt)(i)->setText(Celula(rand, i));
    if ((*f->txt)(8)->isVisible())
        (*f->txt)(8)->SetFocus();
    else
        (*f->cmd)(0)->SetFocus();
}

void produs(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    f->LiniiFacturi->PuneLinie(Celula(rand, 1), Celula(rand, 2), 0, Numar(rand, 7),
                               ModulSubrutine::Context().DiscountTert + Numar(rand, 10), 0, Numar(rand, 6),
                               quint8(Numar(rand, 8)), false);
    f->LiniiFacturi->Foc(2);
}

// The whole remaining custody or consignment quantity is booked for the line, and a custody
// invoice takes it from the depot too, in one transaction; the line then shows what was granted.
void produsCustodie(const shell::RandAles &rand)
{
    Facturi *f = tinta(rand);
    if (!f)
        return;
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    double cantitate = 0;
    int rezervare = 0;
    try {
        shell::MiscaLinia([&] {
            cantitate = ConsStore(false, c.DocumentCurent, Celula(rand, 8), Celula(rand, 1), !(ec == 72 || ec == 73), 0,
                                  ec, Celula(rand, 2), Numar(rand, 7), Numar(rand, 4), Numar(rand, 5), c.DepozitCurent,
                                  0, 0);
            // The server books a pick after the document's last booking.
            auto rs = l.Execute(QStringLiteral("SELECT max(Crt) FROM Prod WHERE Document = ?"), {c.DocumentCurent});
            rezervare = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
            rs->Close();
            if (cantitate > 0 && ec == 72) {
                const double acordat = cantitate;
                ModulSubrutine::MiscaStocul(false, Celula(rand, 1), 0, cantitate);
                if (cantitate < acordat && rezervare > 0)
                    f->rezervaCatLinia(rezervare, cantitate);
            }
        });
    } catch (const platform::Eroare &e) {
        ModulSubrutine::ArataEroarea(e);
        return;
    }
    if (!f->LiniiFacturi->PuneLinie(Celula(rand, 1), Celula(rand, 2), cantitate, Numar(rand, 5), Numar(rand, 7), 0,
                                    Numar(rand, 4), 4, false)) {
        // The grid refused the line (its line limit, after its message): what was booked for
        // it goes back, or the partner's custody or consignment stays held by a line nobody
        // sees and a custody invoice's depot stays short of it.
        try {
            shell::MiscaLinia([&] {
                if (rezervare > 0)
                    l.Execute(QStringLiteral("DELETE FROM Prod WHERE Document = ? AND Crt = ?"),
                              {c.DocumentCurent, rezervare});
                if (cantitate > 0 && ec == 72) {
                    double inapoi = cantitate;
                    ModulSubrutine::MiscaStocul(true, Celula(rand, 1), cantitate, inapoi);
                }
            });
        } catch (const platform::Eroare &e) {
            ModulSubrutine::ArataEroarea(e);
        }
        return;
    }
    // The line may land elsewhere than after the last booked one (after a text line, in a
    // blank line inserted higher up): the booking takes the line's number, which the later
    // quantity changes and removals name.
    const int linia = f->LiniiFacturi->LinieCurenta();
    if (rezervare > 0 && linia > 0 && linia != rezervare) {
        try {
            l.Execute(QStringLiteral("UPDATE Prod SET Crt = ? WHERE Document = ? AND Crt = ?"),
                      {linia, c.DocumentCurent, rezervare});
        } catch (const platform::Eroare &e) {
            ModulSubrutine::ArataEroarea(e);
        }
    }
    f->LiniiFacturi->Foc(2);
}

// The allocation of a return confirmed in the popup: the editor takes the list and saves the
// whole document. A stored return reopened for change closes after its save; a new one stays
// for the next document. InModificare is read before the save, whose reset clears it.
void alocareRetur(const QString &, platform::forms::Forma *)
{
    Facturi &f = editor();
    if (!f.isLoaded())
        return;
    const std::shared_ptr<platform::components::ListaAlocari> alocari = shell::comert::PreiaAlocarea();
    f.SetRepart(alocari ? alocari : std::make_shared<platform::components::ListaAlocari>());
    const bool modificat = f.documentDeschis().inModificare;
    if (!f.SalveazaTOT())
        return;
    ModulSubrutine::ElibereazaDocument(f.documentDeschis().cheie);
    if (modificat)
        f.Unload();
    else
        f.terminaModificarea();
}

}  // namespace

void inregistreazaEcranele()
{
    shell::inregistreazaEcran(shell::numeecrane::Facturi, []() -> platform::forms::Forma & { return editor(); });

    shell::inregistreazaRamuraCautare(QStringLiteral("Tert Document"), shell::comert::RamuraTert<Facturi>);
    shell::inregistreazaRamuraCautare(QStringLiteral("Agenti"), agent);
    shell::inregistreazaRamuraCautare(QStringLiteral("Casierie"), casierie);
    shell::inregistreazaRamuraCautare(QStringLiteral("Facturi Cheltuieli"), facturaCheltuieli);
    shell::inregistreazaRamuraCautare(QStringLiteral("Angajati"), angajat);
    shell::inregistreazaRamuraCautare(QStringLiteral("Documente de iesire"), shell::comert::RamuraSerie<Facturi>);
    shell::inregistreazaRamuraCautare(QStringLiteral("Coduri Produse - Iesiri"), produs);
    shell::inregistreazaRamuraCautare(QStringLiteral("Coduri Produse - Intrari"), produs);
    shell::inregistreazaRamuraCautare(QStringLiteral("Produse Custodie"), produsCustodie);
    shell::inregistreazaRamuraCautare(QStringLiteral("Produse Consignatie"), produsCustodie);

    shell::inregistreazaRamuraCevaNou(QStringLiteral("Facturi Cheltuieli"),
                                      [](const QString &, platform::forms::Forma *ecran) {
                                          aMdiAlba &principala = aMdiAlba::instance();
                                          if (principala.GridFiltru)
                                              principala.GridFiltru->Inchide();
                                          principala.GridFiltru.reset();
                                          if (ecran && ecran->control(QStringLiteral("txt"), 9))
                                              ecran->control(QStringLiteral("txt"), 9)->setFocus();
                                      });
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Alocare Retur Client"), alocareRetur);
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Alocare Retur Furnizor"), alocareRetur);
}

}  // namespace tradedocs
