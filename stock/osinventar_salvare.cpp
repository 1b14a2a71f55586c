// The stock-taking's save (header and lines in one transaction, a new one numbered and locked
// there) and the load of a stored one.
#include "stock/osinventar.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/asteptareanulabila.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/stoc.h"

namespace stock {

namespace {

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
ContextDocument &ctx() { return ModulSubrutine::Context(); }

}  // namespace

OSInventar::Salvare OSInventar::SalveazaInventarul()
{
    if (LiniiInv->vizualizeaza())
        return Salvare::NimicDeScris;
    auto linii = LiniiInv->Linii();
    const bool nou = !document_.inModificare;
    // A new stock-taking is saved even when no count was touched: its list is the document.
    if (!nou && !(*txt)(0)->DataChanged() && !(*txt)(1)->DataChanged() && !(*txt)(2)->DataChanged() &&
        !linii->Modificat()) {
        ModulSubrutine::ElibereazaDocument(document_.cheie);
        blocat_ = false;
        return Salvare::NimicDeScris;
    }
    const int n = linii->NumarElemente();
    Bar->setValue(0);
    Bar->setMax(n);
    const QString cheieVeche = document_.cheie;
    shell::SalvareDocument salvare(frmAsteapta);
    // A new stock-taking is numbered inside the save, so its key is made there.
    const bool scris = salvare.scrie(nou ? QString() : cheieVeche, [&](shell::ScriereDocument &s) {
        shell::DocumentDeschis &c = document_;
        if (nou) {
            platform::db::blocheazaNumerotarea(s.legatura, QStringLiteral("CapInventar INVENTAR"));
            // A key whose number is not all digits counts as 0: only digits are converted.
            const int numar = s.legatura
                                  .Execute(QStringLiteral("SELECT coalesce(max(CASE WHEN substr(IdInventar, 10) <> ''"
                                                          " AND substr(IdInventar, 10) NOT GLOB '*[^0-9]*'"
                                                          " THEN CAST(substr(IdInventar, 10) AS INTEGER) ELSE 0 END) + 1, 0)"
                                                          " FROM CapInventar WHERE IdInventar LIKE 'INVENTAR %'"))
                                  ->Fields(0).Value().toInt();
            c.cheie = QStringLiteral("INVENTAR %1").arg(numar);
            // The server's refusal of the lock waits for the rollback and is the save's message.
            if (ModulSubrutine::IncepeDocument(c, {.Operatiune = 10}) != 0) {
                const auto &m = s.tranzactie.mesajeAmanate();
                throw m.isEmpty() ? shell::RefuzSalvare{} : shell::RefuzSalvare{m.last().text, m.last().icon, m.last().titlu};
            }
            s.legatura.Execute(
                QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                               " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                               " [Diferente Minus]) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {c.cheie, c.data.toString(Qt::ISODate), c.depozit,
                 txtCod->text().section(u'-', 1), (*txt)(0)->text(), (*txt)(1)->text(), (*txt)(2)->text(),
                 lblValStoc->Valoare(), lblPlus->Valoare(), lblMinus->Valoare()});
        } else {
            s.legatura.Execute(QStringLiteral("UPDATE CapInventar SET Gestionar = ?, Contabilitate = ?,"
                                              " [Comisie Inventariere] = ?, [Total Stoc] = ?, [Diferente Plus] = ?,"
                                              " [Diferente Minus] = ? WHERE IdInventar = ?"),
                               {(*txt)(0)->text(), (*txt)(1)->text(), (*txt)(2)->text(), lblValStoc->Valoare(),
                                lblPlus->Valoare(), lblMinus->Valoare(), s.cheie});
            s.legatura.Execute(QStringLiteral("DELETE FROM LiniiInv WHERE Document = ?"), {s.cheie});
        }
        // A depot's whole list is many rows: the save shows how far it got in Bar, and Escape or
        // "Renunta" stops it, the whole document rolling back.
        shell::AsteptareAnulabila asteptare(frmAsteapta, Bar);
        for (int i = 1; i <= n; ++i) {
            if ((i % PasAsteptare == 0 || i == n) && !asteptare.continua(i, n))
                throw shell::AsteptareAnulabila::Anulare();
            const auto *r = linii->Element(i);
            s.legatura.Execute(QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret,"
                                              " [Stoc Scriptic], Crt, Diferente) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {c.cheie, r->CodProdus(), r->DenumireProdus(), r->Accize(), r->Cantitate(),
                                r->Crt(), r->Pret() - r->Cantitate()});
            Bar->setValue(i);
        }
        // Released with the save (a new one's lock was taken above, in the same transaction).
        ModulSubrutine::ElibereazaDocument(c.cheie);
    });
    if (!scris) {
        // Nothing was stored: the counts stay on the screen for another try.
        document_.cheie = cheieVeche;
        ctx().DocumentCurent = cheieVeche;
        return Salvare::Esuata;
    }
    blocat_ = false;
    document_.inModificare = true;
    ctx().InModificare = true;
    for (int i = 0; i < 3; ++i)
        (*txt)(i)->setDataChanged(false);
    linii->setModificat(false);
    return Salvare::Scrisa;
}

void OSInventar::SalveazaSiTipareste()
{
    const QString cheie = document_.cheie;
    if (SalveazaInventarul() == Salvare::Esuata)
        return;
    // The mark follows the print whatever became of it, unless the user stopped the print.
    if (!PrinteazaInventarul(true)) {
        inchide();
        return;
    }
    try {
        legatura().Execute(QStringLiteral("UPDATE [CapInventar] SET [Printat] = 1 WHERE IdInventar = ?"),
                           {document_.cheie.isEmpty() ? cheie : document_.cheie});
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
    inchide();
}

void OSInventar::SalveazaDocument()
{
    if (SalveazaInventarul() == Salvare::Esuata)
        return;
    inchide();
}

void OSInventar::Incarca(const shell::DocumentDeschis &document)
{
    if (!isLoaded())
        return;
    document_ = document;
    document_.inModificare = true;
    document_.activeaza();
    frmAntet->setEnabled(false);
    arataAsteptarea(true);
    blocat_ = true;
    const QString cheie = document_.cheie;
    auto iesire = [this](const QString &text) {
        blocat_ = false;
        shell::IncarcareOprita(frmAsteapta, text);
        inchide();
    };
    try {
        auto cap = legatura().Execute(QStringLiteral("SELECT * FROM CapInventar WHERE IdInventar = ?"), {cheie});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"));
            return;
        }
        // The date, depot and depot name are the second, fourth and fifth columns.
        const QDate data = QDate::fromString(cap->Fields(1).Value().toString().left(10), Qt::ISODate);
        txtCod->setText(cap->Fields(3).Value().toString() + u'-' + cap->Fields(4).Value().toString());
        document_.depozit = cap->Fields(3).Value().toInt();
        document_.data = data;
        document_.dataPlatii = data;
        document_.activeaza();
        DataInv->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
        (*txt)(0)->setText(cap->Fields(QStringLiteral("Gestionar")).Value().toString());
        (*txt)(1)->setText(cap->Fields(QStringLiteral("Contabilitate")).Value().toString());
        (*txt)(2)->setText(cap->Fields(QStringLiteral("Comisie Inventariere")).Value().toString());
        const bool validat = cap->Fields(QStringLiteral("Validat")).Value().toInt() != 0;
        const double minus = cap->Fields(QStringLiteral("Diferente Minus")).Value().toDouble();
        const double plus = cap->Fields(QStringLiteral("Diferente Plus")).Value().toDouble();
        const double valoare = cap->Fields(QStringLiteral("Total Stoc")).Value().toDouble();
        cap->Close();
        if (validat) {
            LiniiInv->setVizualizeaza(true);
            ModulSubrutine::ElibereazaDocument(document_.cheie);
            blocat_ = false;
            arata(QStringLiteral("Acest Document nu poate fi modificat !"), 48, QStringLiteral("Vizualizare Document"));
            LiniiInv->Vizul();
        }
        auto rs = legatura().Execute(QStringLiteral("SELECT [Cod Produs], [Denumire Produs], [Stoc Scriptic], Diferente, Pret"
                                                    " FROM LiniiInv WHERE LiniiInv.Document = ? ORDER BY LiniiInv.Crt"),
                                     {cheie});
        if (rs->Eof()) {
            // A header without lines was left by a save that failed half-way in earlier
            // versions; a validated one is kept all the same.
            if (!validat)
                legatura().Execute(QStringLiteral("DELETE FROM CapInventar WHERE IdInventar = ? AND Validat = 0"), {cheie});
            iesire(QStringLiteral("Acest document este invalid !!"));
            return;
        }
        Bar->setMin(0);
        Bar->setValue(0);
        const int n = rs->RecordCount();
        Bar->setMax(n + 100);
        bool oprita = false;
        {
            // A depot's whole list is many rows: Escape or "Renunta" stops the load, and the
            // stock-taking is left as stored, its lock given back.
            shell::AsteptareAnulabila asteptare(frmAsteapta, Bar);
            const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiInv);
            for (int i = 1; !rs->Eof(); rs->MoveNext(), ++i) {
                const double scriptic = rs->Fields(2).Value().toDouble();
                LiniiInv->PuneLinie(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(), scriptic,
                                    rs->Fields(4).Value().toDouble(), scriptic + rs->Fields(3).Value().toDouble());
                Bar->setValue(Bar->Value() + 1);
                if ((i % PasAsteptare == 0 || i == n) && !asteptare.continua(Bar->Value(), Bar->Max())) {
                    oprita = true;
                    break;
                }
            }
        }
        if (oprita) {
            frmAsteapta->hide();
            shell::ParasesteEditorul(*this, blocat_);
            return;
        }
        LiniiInv->IncheieIncarcarea();
        LiniiInv->IncheieIncarcarea();
        // The stored totals are what the header says.
        lblMinus->setValoare(minus);
        lblPlus->setValoare(plus);
        lblValStoc->setValoare(valoare);
        for (int i = 0; i < 3; ++i)
            (*txt)(i)->setDataChanged(false);
        arataAsteptarea(false);
        LiniiInv->Activeaza(true);
        LiniiInv->Foc(3);
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
}

}  // namespace stock
