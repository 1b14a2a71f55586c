// Deleting the selected document: the rights check, the refusals of validated documents and of
// documents others depend on, the question, then the server's Start (trade documents, vouchers
// and transfers) or the browser's own transaction (receipt notes, stock-takings, production
// notes, orders). A transaction is never open while a message waits for the user: the message
// is shown after the commit or the rollback.
#include "browser/adocgrid.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

namespace {

const QString TitluInregistrare = QStringLiteral("Inregistrare Stearsa");

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

bool adevarat(const QVariant &v)
{
    return platform::os::cdblVB(v.isNull() ? QVariant(0) : v) != 0;
}

QDate dataCelulei(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

int incepe(int operatie, const QString &client)
{
    return ModulSubrutine::IncepeDocument({.Operatiune = operatie, .Client = client});
}

bool clasaClient(int ec)
{
    switch (ec) {
    case 5: case 9: case 13: case 70: case 72: case 74: case 75: case 77: case 79:
        return true;
    default:
        return false;
    }
}

bool clasaFurnizor(int ec)
{
    switch (ec) {
    case 55: case 59: case 63: case 80: case 82: case 84: case 85: case 87: case 89:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The refusal shown before the question, or "" when the row may be deleted.
static QString refuzStergere(int clasa, const std::function<QVariant(int)> &celula)
{
    const QString validat = QStringLiteral("Document validat, stergere imposibila !");
    const QString transferat = QStringLiteral("Document Transferat In Gestiune , operatie imposibila !");
    const QString repartizat = QStringLiteral("Valoarea acestui document a fost repartizata in NIR-uri\r\n"
                                              "Stergere imposibila in contextul dat!");
    const int ecRand = celula(3).toInt();
    switch (clasa) {
    case 5: case 9: case 70: case 72: case 74: case 75:
        if (adevarat(celula(8)))
            return validat;
        if (ecRand == 7 || ecRand == 8)
            return QStringLiteral("Aviz facturat - operatie imposibila !");
        return {};
    case 13: case 63: case 77: case 79: case 87: case 89:
        if (clasa == 63 || clasa == 87 || clasa == 89) {
            const QString t = celula(10).toString().trimmed().toUpper();
            if (t == QLatin1String("T"))
                return transferat;
            if (t == QLatin1String("R"))
                return repartizat;
        }
        return adevarat(celula(9)) ? validat : QString();
    case 55: case 59: case 80: case 82: case 84: case 85: {
        if (adevarat(celula(8)))
            return validat;
        const QString t = celula(9).toString().trimmed().toUpper();
        if (t == QLatin1String("T"))
            return transferat;
        if (t == QLatin1String("R"))
            return repartizat;
        if (ecRand == 57 || ecRand == 58)
            return QStringLiteral("Aviz transferat in factura, operatie imposibila !");
        return {};
    }
    case 64:
        if (adevarat(celula(11)))
            return QStringLiteral("Document validat, modificare imposibila !");
        if (celula(3).toString().trimmed().toUpper() == QLatin1String("A")) {
            auto rs = legatura().Execute(
                QStringLiteral("SELECT count(*) FROM CapDocInt WHERE Document = ? AND EC IN (57, 58)"),
                {celula(4).toString().trimmed()});
            if (rs->Fields(0).Value().toInt() >= 1)
                return QStringLiteral("Aviz trasferat in factura! Stergere imposibila!");
        }
        return {};
    case 2: case 3: case 4: case 90:
        return adevarat(celula(9)) ? QStringLiteral("Document Validat, stergere imposibila !") : QString();
    case 1:
        return adevarat(celula(7)) ? QStringLiteral("Document Validat, modificare imposibila !") : QString();
    default:
        return {};
    }
}

void aDocGrid::StergeDocumentul()
{
    const auto clasa = browser::clasaDocument(clasaBrowser_);
    if (!clasa || Grid->Row() == 0 || Grid->IsGroupRow(Grid->Row()))
        return;
    if (!ModulSubrutine::AreDrept(clasa->codOptiune, QStringLiteral("S")))
        return;
    ContextDocument &c = ModulSubrutine::Context();
    c.DataDocCurent = dataCelulei(celula(1));
    c.DataPlatiiCurenta = c.DataDocCurent;

    int dep = 0, cheie = 2;
    switch (clasaBrowser_) {
    case 64: dep = 8; cheie = 4; break;
    case 1: case 2: case 3: case 4: dep = 3; break;
    case 90: dep = 5; break;
    case 91: cheie = 3; break;
    case 160: case 161: cheie = 3; break;
    default: dep = 6; break;
    }
    if (dep > 0)
        c.DepozitCurent = platform::os::cbyteVB(celula(dep));
    c.DocumentCurent = celula(cheie).toString().trimmed();

    const QString refuz = refuzStergere(clasaBrowser_, [this](int i) { return celula(i); });
    if (!refuz.isEmpty()) {
        ModulSubrutine::objMesaj().Arata(refuz, 16, 0, titlu(), 0, 0);
        Grid->SetFocus();
        return;
    }

    const int r = ModulSubrutine::objMesaj().Arata(
        QStringLiteral("Doriti sa stergeti documentul cu numarul ") + c.DocumentCurent + QStringLiteral("?"), 32, 4,
        QStringLiteral("STERGERE DOCUMENTE"), 0, 0);
    if (r != platform::components::CutieMesaj::Da) {
        (*txt)(0)->SetFocus();
        // Only this computer's lock rows go: a lock held elsewhere is never released from here.
        ModulSubrutine::ElibereazaDocument();
        return;
    }

    arataAsteptarea();
    DezactiveazaComenzile();
    const int clasaRamasa = clasaBrowser_;

    if (clasaBrowser_ == 160 || clasaBrowser_ == 161 || clasaBrowser_ == 91) {
        QString eroare;
        try {
            platform::db::Tranzactie t(legatura());
            if (clasaBrowser_ == 91) {
                legatura().Execute(QStringLiteral("DELETE FROM pC WHERE Id = ?"), {c.DocumentCurent});
            } else {
                legatura().Execute(QStringLiteral("DELETE FROM CL WHERE Document = ?"), {c.DocumentCurent});
                legatura().Execute(QStringLiteral("DELETE FROM CC WHERE Document = ?"), {c.DocumentCurent});
            }
            t.commit();
        } catch (const platform::Eroare &e) {
            eroare = e.Descriere;
        }
        if (!eroare.isEmpty()) {
            // The rollback has run: nothing was deleted.
            ActiveazaComenzile();
            ModulSubrutine::objMesaj().Arata(
                clasaBrowser_ == 91 ? QStringLiteral("Aceasta comanda nu poate fi stearsa !! Exista note de productie "
                                                     "care o utilizeaza")
                                    : eroare,
                16, 0, titlu(), 0, 0);
            Grid->SetFocus();
            return;
        }
        frmAsteapta->hide();
        ascundeLista();
        ActiveazaComenzile();
        cmbLuna->SetFocus();
        return;
    }

    if (browser::listaCuMaiMulteClase(clasaBrowser_))
        c.EcCurent = quint8(celula(3).toInt());
    int rezultat = 0;
    if (clasaFurnizor(clasaBrowser_))
        rezultat = incepe(11, celula(4).toString().trimmed());
    else if (clasaClient(clasaBrowser_))
        rezultat = incepe(12, celula(4).toString().trimmed());
    else if (clasaBrowser_ >= 2 && clasaBrowser_ <= 4)
        StergeBonConsum();
    else
        rezultat = incepe(10, QString());

    if (rezultat != 0) {
        ActiveazaComenzile();
        (*txt)(0)->SetFocus();
    } else if (clasaBrowser_ == 64) {
        StergeNIR();
    } else if (clasaBrowser_ == 1) {
        StergeInventar();
    } else if (clasaBrowser_ == 90) {
        StergeNotaProductie();
    } else {
        ModulSubrutine::ElibereazaDocument();
        ActiveazaComenzile();
        lista_.recordset()->Close();
        ascundeLista();
    }
    c.EcCurent = quint8(clasaRamasa);
    ModulSubrutine::ElibereazaDocument();
}

// The list is gone after a deletion; the user filters again to see it.
void aDocGrid::dupaStergere()
{
    ModulSubrutine::ElibereazaDocument();
    ActiveazaComenzile();
    if (lista_.recordset()->State() != platform::db::adStateClosed)
        lista_.recordset()->Close();
    ascundeLista();
}

namespace {

// Refuses, inside the delete's transaction, to take back from a depot goods that have left it
// since: `linii` lists, per line, the product code and what the document brought in.
void refuzaStoculFolosit(int depozit, const QString &linii, const QVariantList &parametri)
{
    if (!shell::RetragereNeacoperita(legatura(), depozit, linii, parametri).isEmpty())
        throw platform::Eroare(platform::err::ArgumentGresit,
                               QStringLiteral("Marfa documentului a iesit deja din depozit."), QStringLiteral("Sterge"));
}

int depozitulAntetului(const QString &sql, const QString &document)
{
    auto rs = legatura().Execute(sql, {document});
    return rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
}

}  // namespace

// The receipt note's rows go, and the document it was made from is again not taken into stock:
// its lines are put back as they were (so their entry triggers run again) and the service
// invoices whose value went into the note are again plain service invoices.
void aDocGrid::StergeNIR()
{
    const QString document = ModulSubrutine::Context().DocumentCurent;
    const bool valuta = celula(3).toString().trimmed().toUpper() == QLatin1String("FE");
    QString eroare;
    try {
        platform::db::Tranzactie t(legatura());
        // The note's lines brought the goods into its depot; sold or issued since, they cannot
        // be taken back.
        refuzaStoculFolosit(depozitulAntetului(QStringLiteral("SELECT Depozit FROM [Cap INTRARI] WHERE IdDocument = ?"),
                                               document),
                            QStringLiteral("SELECT [Cod Produs], coalesce(Cantitatea, 0) FROM [Linii Intrari]"
                                           " WHERE IdDocument = ?"),
                            {document});
        legatura().Execute(QStringLiteral("DELETE FROM [Linii Intrari] WHERE IdDocument = ?"), {document});
        legatura().Execute(QStringLiteral("DELETE FROM [Cap INTRARI] WHERE IdDocument = ?"), {document});
        const QString antet = valuta ? QStringLiteral("CapDocIntE") : QStringLiteral("CapDocInt");
        const QString linii = valuta ? QStringLiteral("[Linii DocIntE]") : QStringLiteral("[Linii DocInt]");
        const QString coloane =
            valuta ? QStringLiteral("Crt, [Cod Produs], [Denumire Produs], Document, Cantitatea, Pret, Discount, TVA,"
                                    " [Codul Marfurilor], ValoareTaxe")
                   : QStringLiteral("Crt, [Cod Produs], [Denumire Produs], Document, Cantitatea, Pret, Discount, TVA, Accize");
        legatura().Execute(
            QStringLiteral("CREATE TEMP TABLE FACT (Crt INTEGER, [Cod Produs] TEXT, [Denumire Produs] TEXT, Document TEXT,"
                           " Cantitatea REAL, Pret REAL, Discount REAL, TVA REAL, ") +
            (valuta ? QStringLiteral("[Codul Marfurilor] TEXT, ValoareTaxe REAL)") : QStringLiteral("Accize REAL)")));
        legatura().Execute(QStringLiteral("INSERT INTO FACT (%1) SELECT %1 FROM %2 WHERE Document = ?").arg(coloane, linii),
                           {document});
        legatura().Execute(QStringLiteral("DELETE FROM %1 WHERE Document = ?").arg(linii), {document});
        auto rs = legatura().Execute(QStringLiteral("SELECT DateFactura FROM %1 WHERE Document = ?").arg(antet), {document});
        if (rs->Eof())
            throw platform::Eroare(3021, QStringLiteral("Documentul sursa al receptiei nu mai exista"), QStringLiteral("StergeNIR"));
        const QStringList campuri = rs->Fields(0).Value().toString().split(u':');
        rs->Close();
        if (campuri.size() <= 7 || (valuta && campuri.size() <= 8))
            throw platform::Eroare(9, QStringLiteral("Subscript out of range"), QStringLiteral("StergeNIR"));
        legatura().Execute(QStringLiteral("UPDATE %1 SET Transferat = 'N' WHERE Document = ?").arg(antet), {document});
        if (valuta)
            legatura().Execute(QStringLiteral("UPDATE CapDocIntE SET Transferat = 'S' WHERE Document = ?"),
                               {campuri.at(8).trimmed()});
        legatura().Execute(QStringLiteral("UPDATE CapDocInt SET Transferat = 'S' WHERE Document = ?"),
                           {campuri.at(7).trimmed()});
        legatura().Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM FACT").arg(linii, coloane));
        legatura().Execute(QStringLiteral("DROP TABLE FACT"));
        // The lock goes with the deleted note, in the same commit.
        ModulSubrutine::ElibereazaDocument();
        t.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    // A rolled-back CREATE TEMP TABLE is gone with the rest; drop what a failed drop left.
    try {
        legatura().Execute(QStringLiteral("DROP TABLE IF EXISTS FACT"));
    } catch (const platform::Eroare &) {
    }
    incheieStergerea(eroare);
}

// Vouchers and transfers are deleted by the server: supplier-side (11) unless the document's
// kind prints as a delivery note and it is not an other receipt.
int aDocGrid::StergeBonConsum()
{
    const QString document = ModulSubrutine::Context().DocumentCurent;
    try {
        auto rs = clasaBrowser_ == 4
                      ? legatura().Execute(QStringLiteral("SELECT TipTransfer FROM CapTransF WHERE IdTransfer = ?"), {document})
                      : legatura().Execute(QStringLiteral("SELECT [Tip Bon Consum] FROM CapBonConsum WHERE IdBonConsum = ?"),
                                           {document});
        if (rs->Eof()) {
            ModulSubrutine::objMesaj().Arata(QStringLiteral("Acest document a fost sters!!"), 16, 0, TitluInregistrare, 0, 0);
            ModulSubrutine::ElibereazaDocument();
            ActiveazaComenzile();
            Grid->SetFocus();
            return 0;
        }
        const QVariant tip = rs->Fields(0).Value();
        rs->Close();
        auto forma = legatura().Execute(QStringLiteral("SELECT [Forma Tiparire] FROM TipuriBonConsum WHERE NumarBonConsum = ?"),
                                        {tip});
        const QString tiparire = forma->Eof() ? QString() : forma->Fields(0).Value().toString().toUpper();
        forma->Close();
        const int operatie = tiparire == QLatin1String("AVIZ") && clasaBrowser_ != 2 ? 12 : 11;
        return incepe(operatie, QStringLiteral("nueclient"));
    } catch (const platform::Eroare &) {
        ModulSubrutine::objMesaj().Arata(QStringLiteral("A aparut o eroare !!"), 16, 0, TitluInregistrare, 0, 0);
        ActiveazaComenzile();
        Grid->SetFocus();
        return 0;
    }
}

// Runs a delete's writes in one transaction, the document's lock released in it too; any
// failure rolls them back and the user is told the delete failed.
void aDocGrid::stergeInTranzactie(const std::function<void()> &scrie)
{
    QString eroare;
    try {
        platform::db::Tranzactie t(legatura());
        scrie();
        ModulSubrutine::ElibereazaDocument();
        t.commit();
    } catch (const platform::Eroare &) {
        eroare = QStringLiteral("A aparut o eroare !!");
    }
    incheieStergerea(eroare);
}

// After a delete: the list goes, or, when it failed (`eroare` says why), the document is let go
// and the list stays with the commands back on.
void aDocGrid::incheieStergerea(const QString &eroare)
{
    if (eroare.isEmpty()) {
        dupaStergere();
        return;
    }
    ModulSubrutine::ElibereazaDocument();
    ModulSubrutine::objMesaj().Arata(eroare, 16, 0, TitluInregistrare, 0, 0);
    ActiveazaComenzile();
    Grid->SetFocus();
}

void aDocGrid::StergeInventar()
{
    const QString document = ModulSubrutine::Context().DocumentCurent;
    stergeInTranzactie([&] {
        // A surplus counted went into the depot's stock; issued since, it cannot go back.
        refuzaStoculFolosit(depozitulAntetului(QStringLiteral("SELECT Depozit FROM CapInventar WHERE IdInventar = ?"),
                                               document),
                            QStringLiteral("SELECT [Cod Produs] AS Cod, coalesce(Diferente, 0) AS q FROM LiniiInv"
                                           " WHERE Document = ?"),
                            {document});
        legatura().Execute(QStringLiteral("DELETE FROM LiniiInv WHERE Document = ?"), {document});
        legatura().Execute(QStringLiteral("DELETE FROM CapInventar WHERE IdInventar = ?"), {document});
    });
}

// The note is marked as being deleted (Ec 255) before its lines go, so the stock triggers give
// its materials back; the header goes in the same transaction.
void aDocGrid::StergeNotaProductie()
{
    const QString document = ModulSubrutine::Context().DocumentCurent;
    stergeInTranzactie([&] {
        // The product made and the residues went into the depot; sold or used since, they
        // cannot be taken back.
        refuzaStoculFolosit(depozitulAntetului(QStringLiteral("SELECT Dep FROM pNp WHERE Id = ?"), document),
                            QStringLiteral("SELECT Cod, coalesce(Cantitate, 0) AS q FROM pNp WHERE Id = ?"
                                           " UNION ALL SELECT Cod, coalesce(Cantitate, 0) FROM pNpL"
                                           " WHERE Id = ? AND upper(Tip) = 'R'"),
                            {document, document});
        legatura().Execute(QStringLiteral("UPDATE pNp SET Ec = 255 WHERE Id = ?"), {document});
        legatura().Execute(QStringLiteral("DELETE FROM pNpL WHERE Id = ?"), {document});
        legatura().Execute(QStringLiteral("DELETE FROM pNp WHERE Id = ?"), {document});
    });
}

void aDocGrid::StergeComenziExpirate()
{
    if (!ModulSubrutine::AreDrept(clasaBrowser_ == 160 ? QStringLiteral("131") : QStringLiteral("141"),
                                  QStringLiteral("S")))
        return;
    const QDate data = ModulSubrutine::Sesiune().DataLucru;
    const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti stergerea comezilor expirate pana la data ") +
                                                       data.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" ?"),
                                                   32, 4, QStringLiteral("Stergere Comenzi"), 0, 0);
    if (r != platform::components::CutieMesaj::Da)
        return;
    arataAsteptarea();
    aMdiAlba::instance().setEnabled(false);
    const QString iso = data.toString(QStringLiteral("yyyy-MM-dd"));
    QString eroare;
    try {
        platform::db::Tranzactie t(legatura());
        legatura().Execute(QStringLiteral("DELETE FROM CL WHERE Document IN (SELECT Document FROM CC WHERE Ec = ? AND Data2 < ?)"),
                           {clasaBrowser_, iso});
        legatura().Execute(QStringLiteral("DELETE FROM CC WHERE Ec = ? AND Data2 < ?"), {clasaBrowser_, iso});
        t.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    aMdiAlba::instance().setEnabled(true);
    frmAsteapta->hide();
    if (!eroare.isEmpty()) {
        ActiveazaComenzile();
        ModulSubrutine::objMesaj().Arata(eroare, 16, 0, QStringLiteral("Eroare"), 0, 0);
        return;
    }
    ascundeLista();
    ActiveazaComenzile();
    cmbLuna->SetFocus();
}
