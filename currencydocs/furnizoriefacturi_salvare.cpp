// The save of a currency document, its goods receipt note, and the load of a stored one.
//
// The save asks its questions (the receipt note, the right to make it) first, takes the lock of
// an attached expense invoice in a short transaction of its own, then writes everything in one
// guarded transaction: centre rows, text lines, lines, header, the receipt note, the attached
// invoices' mark and the return's allocation rows. A failure rolls all of it back and leaves the
// document open and locked. Amounts go in lei (the lines collection gives them so once it holds
// the rate); the load divides them back.
#include "currencydocs/furnizoriefacturi.h"

#include "platform/components/cutiemesaj.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/documentecomerciale.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/salvare.h"
#include "shell/salvaredocument.h"
#include "shell/modulsubrutine.h"

#include <QApplication>
#include <QSignalBlocker>
#include <optional>

using namespace platform::controls;
using platform::linegrids::ColectieRanduri;
using namespace currencydocs;

namespace {

using shell::comert::CRLF;

bool felNir(int fel) { return fel == 0 || fel == 3 || fel == 4 || fel == 7 || fel == 8; }

QDate dataDinCamp(const QVariant &v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

double numarDinText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace

namespace {

const shell::TabeleComerciale &tabeleValuta()
{
    static const shell::TabeleComerciale t{QStringLiteral("CapDocIntE"), QStringLiteral("[Linii DocIntE]"),
                                           QStringLiteral("Furnizor"), QStringLiteral("[Valoare Taxe]"),
                                           {QStringLiteral("[Codul Marfurilor]"), QStringLiteral("ValoareTaxe")}};
    return t;
}

}  // namespace

bool FurnizoriEFacturi::SalveazaTOT()
{
    // a document only shown is never written
    if (LiniiFacturi->vizualizeaza())
        return true;
    // The key is read once here; every step of the save is handed it.
    const QString cheie = document_.cheie;
    const auto L = LiniiFacturi->LiniiDocument();

    // the receipt-note question and the right come before any transaction
    const QString stare = intrebaDeNota(*L);
    shell::SalvareDocument salvare(frmAsteapta);
    QString blocata, blocataValuta;
    if (!blocheazaCheltuielile(salvare, stare, blocata, blocataValuta))
        return false;

    // from here on the collection gives lei
    const double curs = txtX->Valoare();
    L->SeteazaCurs(curs);
    bool neschimbat = false;
    std::shared_ptr<ColectieRanduri> liniiNir;
    QString numarNir;
    double valoriNir[5] = {};
    const bool scris = salvare.scrie(cheie, [&](shell::ScriereDocument &s) {
        shell::DocumentSalvat(s.legatura, s.cheie);
        scrieCentrele(s, *L, curs);
        // The document's lock goes with whatever the save writes, in its one commit.
        if (neschimbat = documentNeschimbat(*L); neschimbat) {
            ModulSubrutine::ElibereazaDocument(s.cheie);
            return;
        }
        scrieLiniile(s, *L, stare);
        scrieAntetul(s, *L, curs);
        if (stare == QLatin1String("T")) {
            scrieNIR(s, *L, curs, numarNir, valoriNir);
            liniiNir = L;
        }
        // the attached invoices went into the note (only this computer's lock rows go: another
        // computer's belongs to it)
        const bool inNir = stare == QLatin1String("T");
        const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
        if (!(*txt)(9)->Text().isEmpty() && (inNir || !blocata.isEmpty()))
            shell::elibereazaFacturaServicii(s.legatura, (*txt)(9)->Text(), inNir, calculator);
        if (!(*txt)(10)->Text().isEmpty() && (inNir || !blocataValuta.isEmpty()))
            shell::elibereazaFacturaServiciiValuta(s.legatura, (*txt)(10)->Text(), inNir, calculator);
        if (document_.clasa == 78 || document_.clasa == 88)
            scrieAlocarile(s, *L, curs);
        ModulSubrutine::ElibereazaDocument(s.cheie);
    });
    if (!scris || neschimbat)
        L->SeteazaCurs(1);
    if (!scris) {
        // Rolled back: the document stays open and locked, the attached invoice free again.
        for (const QString &numar : {blocata, blocataValuta})
            if (!numar.isEmpty())
                shell::comert::ElibereazaServiciile(numar);
        return false;
    }
    salvare.dupaSalvare([&] {
        salvare.incheie();
        if (liniiNir)
            predaNota(liniiNir, cheie, numarNir, valoriNir);
    });
    return true;
}

// The status letter of an import or supplier invoice ("S" nothing for a note, "N" a note
// possible, "T" the note is written now, "F" no goods); the question is asked here.
QString FurnizoriEFacturi::intrebaDeNota(ColectieRanduri &L)
{
    const int ec = document_.clasa;
    QString s;
    bool p = false;
    if (ec == 63 || ec == 87 || ec == 89) {
        s = QStringLiteral("S");
        for (int i = 1; i <= L.NumarElemente(); ++i) {
            const auto *r = L.Element(i);
            if (!r->CodProdus().isEmpty() && r->Fel() != 2)
                p = true;
            if (felNir(r->Fel()) && !r->CodProdus().isEmpty())
                s = QStringLiteral("N");
        }
        if (s == QLatin1String("N") && p) {
            if (ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti generarea NIR-ului ? "), 32, 4,
                                                 QStringLiteral("NIR"), 3000, 3000) == 6 &&
                ModulSubrutine::AreDrept(QStringLiteral("134"), QStringLiteral("A"))) {
                s = QStringLiteral("T");
                if (L.NumarElemente() > 0)
                    L.Element(1)->setNirGenerat(true);
            }
        }
    }
    if (!p)
        s = QStringLiteral("F");
    return s;
}

// An attached expense invoice goes into the receipt note: locked and checked before the save's
// transaction. False: the save ended, refused.
bool FurnizoriEFacturi::blocheazaCheltuielile(shell::SalvareDocument &salvare, const QString &stare, QString &blocata,
                                              QString &blocataValuta)
{
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString calculator = ModulSubrutine::Sesiune().NumeCalculator;
    const bool cuNir = stare == QLatin1String("T");
    int index = 0;
    shell::FacturaServicii r = shell::FacturaServicii::Blocata;
    if (!(*txt)(9)->DataChanged() && cuNir && ValServ->Valoare() != 0 && !(*txt)(9)->Text().isEmpty()) {
        index = 9;
        if (!salvare.ruleaza([&] {
                r = shell::blocheazaFacturaServicii(l, (*txt)(9)->Text(), ValServ->Valoare(), TvaServicii, calculator);
            }))
            return false;
        if (r == shell::FacturaServicii::Blocata)
            blocata = (*txt)(9)->Text();
    } else if (!(*txt)(10)->DataChanged() && cuNir && lblExtern->Valoare() != 0 && !(*txt)(10)->Text().isEmpty()) {
        index = 10;
        const double cursExtern = numarDinText(lblExtern->Tag());
        if (!salvare.ruleaza([&] {
                r = shell::blocheazaFacturaServiciiValuta(l, (*txt)(10)->Text(), lblExtern->Valoare(), cursExtern,
                                                          calculator);
            }))
            return false;
        if (r == shell::FacturaServicii::Blocata)
            blocataValuta = (*txt)(10)->Text();
    } else if (stare != QLatin1String("N")) {
        (*txt)(9)->setText(QString());
        ValServ->setValoare(0);
        TvaServicii = 0;
        (*txt)(10)->setText(QString());
        (*txt)(10)->setTag(QString());
        lblExtern->setValoare(0);
    }
    if (r == shell::FacturaServicii::Blocata)
        return true;
    const QString fel = index == 9 ? QStringLiteral("interne") : QStringLiteral("externe");
    salvare.esueaza(r == shell::FacturaServicii::Ocupata
                        ? QStringLiteral("Factura de servicii %1 se modifica!").arg(fel) + CRLF + QStringLiteral("Reveniti!")
                        : QStringLiteral("Factura de servicii %1 a fost modificata.Reselectati documentul!").arg(fel),
                    16, QStringLiteral("Modificare Document"));
    (*txt)(index)->setText(QString());
    (*txt)(index)->SetFocus();
    return false;
}

// centre rows (their YCR rows go with the yC3 row)
void FurnizoriEFacturi::scrieCentrele(shell::ScriereDocument &s, const ColectieRanduri &L, double curs)
{
    const shell::DocumentDeschis &c = document_;
    shell::scrieCentre(s.legatura, true,
                       shell::AntetCentre{s.cheie, c.data, txtTert->Text(), txtClient->Caption(), c.clasa,
                                          LiniiCentre->NumarElemente() > 0
                                              ? shell::contCategoriePartener(s.legatura, clasaClientValuta(c.clasa),
                                                                             txtTert->Text())
                                              : QString()},
                       shell::comert::RanduriCentre(*LiniiCentre, L, curs));
}

// a new document never touched has nothing more to write than its centre rows
bool FurnizoriEFacturi::documentNeschimbat(const ColectieRanduri &L) const
{
    bool h = DataInv->DataChanged();
    for (int i = 2; i <= 8; ++i)
        h = h || (*txt)(i)->DataChanged();
    return !AlocariRetur && !L.Modificat() && !h && !document_.inModificare;
}

// text lines and goods lines; a supplier document also takes its status letter
void FurnizoriEFacturi::scrieLiniile(shell::ScriereDocument &s, const ColectieRanduri &L, const QString &stare)
{
    shell::scrieLiniiText(s.legatura, s.cheie, shell::comert::LiniiText(L));
    shell::scrieLiniiComerciale(
        s.legatura, tabeleValuta(), s.cheie, true,
        clasaFurnizorValuta(document_.clasa) ? stare : QString(),
        shell::comert::LiniiComerciale(L, [](const platform::linegrids::RandDocument &r) {
            return QVariantList{r.CodVamal(), r.TaxaVamala()};
        }));
}

void FurnizoriEFacturi::scrieAntetul(shell::ScriereDocument &s, const ColectieRanduri &L, double curs)
{
    const int ec = document_.clasa;
    QStringList transport;
    const int ultim = (ec == 63 || ec == 87 || ec == 89) ? 10 : 7;
    for (int i = 2; i <= ultim; ++i)
        transport << (*txt)(i)->Text();
    shell::AntetComercial a;
    a.valoareNeta = curs * txtVAlNet->Valoare();
    a.taxe = L.TotalTaxe();
    a.valoareTva = txtXtva->Valoare();
    a.dateFactura = shell::comert::CompuneDateFactura(transport);
    a.dinData = DataInv->Value().date();
    a.nrEx = chk->Value() != 0 ? 1 : 0;
    a.agent = txtAgent->Tag().toInt();
    a.denumireAgent = txtAgent->Text();
    a.tert = txtTert->Text();
    a.denumireTert = txtClient->Caption();
    a.alteColoane = {qMakePair(QStringLiteral("[Tip Valuta]"), QVariant(cmbValuta->Text())),
                     qMakePair(QStringLiteral("[Curs Valutar]"), QVariant(curs))};
    shell::scrieAntetComercial(s.legatura, tabeleValuta(), s.cheie, a);
}

// the note goes to its screen
void FurnizoriEFacturi::predaNota(std::shared_ptr<ColectieRanduri> linii, const QString &cheie, const QString &numar,
                                  const double valori[5])
{
    shell::comert::PredareNIR nir;
    nir.ecranSursa = QStringLiteral("FurnizoriEFacturi");
    nir.client = txtClient->Caption();
    nir.dataDocument = lblDataDocument->Caption();
    nir.numar = numar;
    nir.depozit = quint8(document_.depozit);
    nir.tipDocument = QStringLiteral("Factura Externa Nr:");
    nir.document = cheie;
    for (int i = 0; i < 5; ++i)
        nir.valori[i] = valori[i];
    nir.transport[0] = (*txt)(9)->Text();
    nir.transport[1] = (*txt)(2)->Text();
    nir.transport[2] = (*txt)(7)->Text();
    nir.transport[3] = (*txt)(8)->Text();
    nir.clasa = quint8(document_.clasa);
    shell::comert::PredaNIR(nir, std::move(linii));
}

// The receipt note of the invoice: its number (the depot's next), its header in lei with the
// attached expense invoices, and the stock lines; the collection keeps only the note's lines.
void FurnizoriEFacturi::scrieNIR(shell::ScriereDocument &s, ColectieRanduri &L, double curs, QString &numarNir,
                                 double valori[5])
{
    const shell::DocumentDeschis &c = document_;
    const double cursExtern = numarDinText(lblExtern->Tag());
    const double tva = numarDinText((*txt)(10)->Tag()) + txtXtva->Valoare();
    const double cheltuieli = ValServ->Valoare() + lblExtern->Valoare() * cursExtern;
    const double transport = L.CalculeazaTransport(cheltuieli);
    const double neta = lblExtern->Valoare() * cursExtern + (ValServ->Valoare() + (curs * txtVAlNet->Valoare() - transport));
    numarNir = shell::numarNirUrmator(s.legatura, c.depozit);
    // The note takes the stock lines; the others leave the collection (the grid is told once).
    QList<shell::LinieNir> linii;
    const int numarInitial = L.NumarElemente();
    linii.reserve(numarInitial);
    {
        const QSignalBlocker liniste(&L);
        for (int i = 1; i <= L.NumarElemente();) {
            const auto *r = L.Element(i);
            if (felNir(r->Fel()) && !r->CodProdus().isEmpty()) {
                linii << shell::LinieNir{r->CodProdus(), r->DenumireProdus(), r->Pret(), r->Cantitate(), r->Tva()};
                ++i;
            } else {
                L.Elimina(i);
            }
        }
    }
    shell::scrieNir(s.legatura,
                    shell::AntetNir{QStringLiteral("FE"), s.cheie, numarNir, c.data, c.depozit,
                                    txtTert->Text(), txtClient->Caption(), (*txt)(8)->Text(), (*txt)(2)->Text(),
                                    (*txt)(7)->Text(), (*txt)(9)->Text(), neta, tva, transport, L.TotalTaxe()},
                    linii);
    if (linii.size() != numarInitial)
        L.anuntaSchimbarea();
    valori[0] = curs * txtVAlNet->Valoare();
    valori[1] = L.TotalTaxe();
    valori[2] = lblExtern->Valoare() * cursExtern + ValServ->Valoare();
    valori[3] = valori[0] + valori[1] + valori[2];
    valori[4] = tva;
}

// The return's allocation rows: the stored or chosen allocation, or the whole return left
// unallocated. The unallocated row is in the document's currency on both sides.
void FurnizoriEFacturi::scrieAlocarile(shell::ScriereDocument &s, const ColectieRanduri &L, double curs)
{
    const shell::DocumentDeschis &c = document_;
    const double neta = txtVAlNet->Valoare();
    const double tvaValuta = curs == 0 ? 0 : L.TotalTva() / curs;
    // Without an allocation the whole return stays unallocated, in the currency on both sides.
    shell::scrieAlocareRetur(s.legatura,
                             shell::Retur{c.clasa == 78, txtTert->Text(), s.cheie, c.data, c.clasa,
                                          tvaValuta + neta, cmbValuta->Text(), curs},
                             AlocariRetur.get());
}

// ---- a stored document -----------------------------------------------------------------------

void FurnizoriEFacturi::IncarcaAviz(const shell::DocumentDeschis &document)
{
    PreiaDocumentul(document);
    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &sesiune = ModulSubrutine::Sesiune();
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString cheie = c.DocumentCurent;
    documentPornit_ = true;   // the browser locked it
    frmAsteapta->show();
    frmAsteapta->raise();
    frmTrans->hide();
    if (sesiune.DataLucru.isValid())
        Calendar->setValue(std::clamp(sesiune.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));

    // A failed load gives the lock back and closes, as the two refusals do.
    auto inchide = [this](const QString &text, const QString &titlu) {
        frmAsteapta->hide();
        if (!text.isEmpty())
            mesaj(text, 16, titlu);
        ModulSubrutine::ParasesteDocumentul();
        documentPornit_ = false;
        Unload();
    };
    try {
        auto cap = l.Execute(QStringLiteral("SELECT * FROM CapDocIntE WHERE Document = ?"), {cheie});
        if (cap->Eof()) {
            cap->Close();
            inchide(QStringLiteral("Acest document a fost sters!!"), QStringLiteral("Inregistrare Stearsa"));
            return;
        }
        auto camp = [&cap](const char *nume) { return cap->Fields(QString::fromLatin1(nume)).Value(); };
        txtTert->setText(camp("Furnizor").toString());
        txtAgent->setText(camp("Denumire Agent").toString());
        txtAgent->setTag(camp("Agent").toString());
        cmbDepozit->AddItem(QString::number(c.DepozitCurent) + QStringLiteral("- Depozit Marfa"));
        cmbDepozit->setListIndex(cmbDepozit->ListCount() - 1);
        c.DataDocCurent = dataDinCamp(camp("Data Documentului"));
        const QDate plata = dataDinCamp(camp("Data Platii"));
        c.DataPlatiiCurenta = plata.isValid() ? plata : DataZero;
        document_.data = c.DataDocCurent;
        document_.dataPlatii = c.DataPlatiiCurenta;
        lblDataDocument->setCaption(c.DataDocCurent.toString(QStringLiteral("dd/MM/yyyy")));
        lblDataPlata->setCaption(plata.isValid() ? plata.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        txtDocument->setText(cheie);
        txtClient->setCaption(camp("Denumire Furnizor").toString());
        txtCredit->setValoare(camp("Debit Maxim").toDouble());
        c.EcCurent = quint8(camp("EC").toInt());
        document_.clasa = c.EcCurent;
        AranjeazaTipDocument();
        cmbValuta->setText(camp("Tip Valuta").toString());
        txtVAlNet->setFormatare(cmbValuta->Text());
        LiniiFacturi->setClasa(c.EcCurent);
        const double curs = camp("Curs Valutar").toDouble();
        txtX->setValoare(curs);
        txtVAlNet->setValoare(curs == 0 ? 0 : camp("Valoare Neta").toDouble() / curs);

        const QStringList piese = shell::comert::PieseDateFactura(camp("DateFactura").toString());
        for (int i = 0; i < piese.size() && i + 2 <= 10; ++i) {
            (*txt)(i + 2)->setText(piese.at(i));
            (*txt)(i + 2)->setDataChanged(false);
        }
        const QDate dinData = dataDinCamp(camp("DinData"));
        const QDate dataInv = dinData.isValid() ? dinData : sesiune.DataLucru;
        if (dataInv.isValid()) {
            DataInv->setMinDate(std::min(DataInv->MinDate(), dataInv));
            DataInv->setValue(QDateTime(std::clamp(dataInv, DataInv->MinDate(), DataInv->MaxDate()), QTime()));
        }
        DataInv->setDataChanged(false);
        chk->setValue(camp("NrEx").isNull() || camp("NrEx").toInt() != 0 ? 1 : 0);
        txtXtva->setValoare(camp("Valoare TVA").toDouble());
        const bool vizualizare =
            shell::comert::DoarVizualizare(camp("Validat").toInt() != 0, camp("Transferat").toString());
        cap->Close();
        LiniiFacturi->setVizualizeaza(vizualizare);
        if (vizualizare) {
            ModulSubrutine::ElibereazaDocument();
            documentPornit_ = false;
            mesaj(QStringLiteral("Acest Document nu poate fi modificat !"), 48, QStringLiteral("Vizualizare Document"));
            LiniiFacturi->Vizul();
            for (int i = 2; i <= 10; ++i)
                (*txt)(i)->setLocked(true);
            DataInv->setEnabled(false);
            txtXtva->setBlocat(true);
        }

        // The attached expense invoices; one that no longer exists is cleared silently.
        if (!(*txt)(9)->Text().isEmpty()) {
            shell::comert::CitesteServiciile(l, *(*txt)(9), *ValServ, TvaServicii);
            (*txt)(9)->setDataChanged(false);
        }
        if (!(*txt)(10)->Text().isEmpty()) {
            auto rs = l.Execute(QStringLiteral("SELECT [Valoare Neta], [Valoare TVA], [Curs Valutar], [Tip Valuta]"
                                               " FROM CapDocIntE WHERE Document = ?"),
                                {(*txt)(10)->Text()});
            if (rs->Eof()) {
                (*txt)(10)->setText(QString());
                (*txt)(10)->setTag(QStringLiteral("0"));
                lblExtern->setValoare(0);
                lblExtern->setTag(QStringLiteral("0"));
            } else {
                const double cursExtern = rs->Fields(2).Value().toDouble();
                (*txt)(10)->setTag(QString::number(rs->Fields(1).Value().toDouble(), 'g', 15));
                lblExtern->setTag(QString::number(cursExtern, 'g', 15));
                lblExtern->setFormatare(rs->Fields(3).Value().toString());
                lblExtern->setValoare(cursExtern == 0 ? 0 : rs->Fields(0).Value().toDouble() / cursExtern);
            }
            rs->Close();
            (*txt)(10)->setDataChanged(false);
        }

        // Goods lines and text lines, in the order of their numbers; a goods line whose product
        // or product type is gone is not loaded.
        auto rs = l.Execute(
            QStringLiteral("SELECT * FROM (SELECT d.Crt AS Crt, d.[Cod Produs], d.[Denumire Produs], d.Cantitatea, d.Pret,"
                           " d.Discount, d.TVA, d.[Codul Marfurilor], d.ValoareTaxe, tp.Fel, 0 AS Text"
                           " FROM [Linii DocIntE] d INNER JOIN CoduriProdus p ON d.[Cod Produs] = p.[Cod Produs]"
                           " INNER JOIN TipuriProduse tp ON p.[Tip Produs] = tp.[Tip Produs] WHERE d.Document = ?"
                           " UNION ALL SELECT t.Crt, t.[Text], '', 0, 0, 0, 0, '', 0, 8, 1 FROM [Linii_Text] t"
                           " WHERE t.Document = ?) linii ORDER BY Crt"),
            {cheie, cheie});
        if (rs->Eof()) {
            rs->Close();
            inchide(QStringLiteral("Acest document nu contine linii!!"), QStringLiteral("Inregistrare Stearsa"));
            return;
        }
        c.InModificare = true;
        document_.inModificare = true;
        const double impartitor = curs == 0 ? 1 : curs;
        std::optional<platform::linegrids::GrilaLiniiBaza::UmplereInBloc> umplere(std::in_place, LiniiFacturi);
        for (; !rs->Eof(); rs->MoveNext()) {
            if (rs->Fields(10).Value().toInt() == 1) {
                // A text line: its text and nothing else.
                LiniiFacturi->PuneLinie(rs->Fields(1).Value().toString(), QStringLiteral(";"), 0, 0, 0, 0, 0, 8, true);
                continue;
            }
            LiniiFacturi->PuneLinie(rs->Fields(1).Value().toString(), rs->Fields(2).Value().toString(),
                                    rs->Fields(3).Value().toDouble(), rs->Fields(4).Value().toDouble() / impartitor,
                                    rs->Fields(5).Value().toDouble(), 0, rs->Fields(6).Value().toDouble(),
                                    quint8(rs->Fields(9).Value().toInt()), true, rs->Fields(7).Value().toString(),
                                    rs->Fields(8).Value().toDouble() / impartitor);
        }
        umplere.reset();
        rs->Close();
        shell::comert::IncarcaCentre(l, cheie, *LiniiCentre, impartitor);

        int nrLinii = 200;
        if (clasaClientValuta(c.EcCurent)) {
            const int blanc = cheie.indexOf(QLatin1Char(' '));
            bool ok = false;
            const qlonglong numar = blanc > 0 ? cheie.mid(blanc + 1).trimmed().toLongLong(&ok) : 0;
            if (ok) {
                auto serie = l.Execute(QStringLiteral("SELECT TipHartie FROM SeriiDocumente WHERE Serie = ?"
                                                      " AND FirstDoc <= ? AND LastDoc >= ?"),
                                       {cheie.left(blanc), numar, numar});
                nrLinii = !serie->Eof() && serie->Fields(0).Value().toString() == QLatin1String("A4") ? 200 : 6;
                serie->Close();
            }
        }
        shell::comert::IncheieIncarcarea(*LiniiFacturi, *frmAntet, *txtTert, *frmAsteapta, nrLinii, vizualizare);
    } catch (const platform::Eroare &e) {
        inchide(e.Descriere, QStringLiteral("Eroare"));
    }
}
