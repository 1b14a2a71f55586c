/*
 * Gives the save tests a base class that prepares the database and puts the editor in the state of
 * an open document. A test calls pregatesteMediul once, then inainteDeCaz and dupaCaz around each
 * case, and inchideMediul at the end. Within a case, document writes the header and the lock, sets
 * the session context, loads the lines and fills the totals, and the query helpers read back what
 * the save left. All of it goes through the one Mediu held in m.
 */
#pragma once
// What the tests of the trade editor's save run on: the fixture server with a service invoice
// and two client invoices, the message box answering No, and documents opened as Start leaves them.
#include "tradedocstestsupport.h"
#include "tests/fixtures/refuzserver.h"

#include "platform/components/fakes/fakecutiemesaj.h"
#include "tradedocs/nir.h"
#include "platform/components/listaalocari.h"
#include "platform/db/tranzactie.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/reports/randare.h"
#include "server/blocare.h"
#include "server/provisioning.h"
#include "shell/documentlock.h"
#include "shell/salvaredocument.h"
#include "shell/tiparire.h"
#include <QApplication>
#include <QProcess>
#include <cstdio>

namespace tradedocstest {

struct Linie {
    QString cod;   // empty: a text line
    QString text;
    double cantitate = 0;
    double pret = 0;
    int fel = 0;
};

class FixturaSalvare {
protected:
    // Mediu comes first because its constructor adds partners F1 and C1, which these documents
    // name.
    void pregatesteMediul()
    {
        m = std::make_unique<Mediu>();
        for (const char *sql : {
                 "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii], Furnizor,"
                 " [Denumire Furnizor], [Valoare Neta], [Valoare TVA], Transferat, NC) VALUES"
                 " ('FS 1', 59, 1, '2009-03-01', '2009-03-01', 'F1', 'Beta SA', 100, 19, 'S', 0)",
                 "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii], Client, [Denumire Client],"
                 " [Valoare Neta], [Valoare TVA]) VALUES"
                 " ('FC 1', 9, 1, '2009-03-01', '2009-03-01', 'C1', 'Alfa SRL', 100, 19),"
                 " ('FC 2', 9, 1, '2009-03-02', '2009-03-02', 'C1', 'Alfa SRL', 50, 9.5)",
             })
            m->executa(QString::fromLatin1(sql));
    }
    // Destroying Mediu unloads the editor if it is still loaded, then drops the client; after this
    // the other helpers have no m to work on.
    void inchideMediul() { m.reset(); }
    void inainteDeCaz()
    {
        m->inainte();
        // Set again before each case, so an answer changed by one case does not carry into the
        // next.
        m->mesaj().setDefaultAnswer(platform::components::CutieMesaj::Nu);
    }
    void dupaCaz()
    {
        m->dupa();
        // The NIR form is a shared instance, so one opened by a case would still be loaded in the
        // next. The tag is set before Unload so that it is in place while the form unloads.
        if (platform::forms::instance<NIR>().isLoaded()) {
            platform::forms::instance<NIR>().setTag(QStringLiteral("Facturi"));
            platform::forms::instance<NIR>().Unload();
        }
    }

    // A document numbered and locked by this computer, as Start leaves it, with the lines in the
    // grid's collection. Supplier classes in CapDocInt, client classes in CAP_IESIRI.
    Facturi &document(int ec, const QString &cheie, const QList<Linie> &linii, const QDate &data = QDate(2009, 3, 5),
                      const QString &tertDat = {})
    {
        // Has to come before the context is filled below, because deschide replaces the whole
        // context with an empty one.
        Facturi &f = m->deschide(ec);
        const bool client = tradedocs::clasaClient(ec);
        // tertDat changes only the partner's code; the name still follows the side, Alfa SRL or
        // Beta SA.
        const QString tert = !tertDat.isEmpty() ? tertDat : client ? QStringLiteral("C1") : QStringLiteral("F1");
        const QString denumire = client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA");
        m->executa(client ? QStringLiteral("INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                           " Client, [Denumire Client]) VALUES (?, ?, 1, ?, ?, ?, ?)")
                          : QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], [Data Platii],"
                                           " Furnizor, [Denumire Furnizor]) VALUES (?, ?, 1, ?, ?, ?, ?)"),
                   {cheie, ec, data, data, tert, denumire});
        // Uses the session's own computer name, which makes the lock this computer's. dupaCaz
        // empties Lockup through Mediu.
        m->executa(QStringLiteral("INSERT INTO Lockup (Document, Depozit, ComputerName) VALUES (?, 1, ?)"),
                   {cheie, ModulSubrutine::Sesiune().NumeCalculator});
        // A reference to the shared context, not a copy. It is filled before PreiaDocumentul
        // because dinSesiune takes no arguments and has to find the document in the session state.
        ContextDocument &c = ModulSubrutine::Context();
        c.DocumentCurent = cheie;
        c.DepozitCurent = 1;
        c.DataDocCurent = data;
        c.DataPlatiiCurenta = data;
        c.EcCurent = quint8(ec);
        f.PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
        f.txtTert->setText(tert);
        f.txtClient->setCaption(denumire);
        f.txtCodFiscal->setCaption(QStringLiteral("RO9"));
        f.txtAgent->setText(QStringLiteral("Mihai"));
        // The tag carries the agent's code, 5 being Mihai in the rows added by Mediu, while the
        // text shows the name.
        f.txtAgent->setTag(QStringLiteral("5"));
        f.lblDataDocument->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
        auto colectie = f.LiniiFacturi->Linii();
        int crt = 0;
        double net = 0;
        for (const Linie &l : linii) {
            // Lines are numbered from 1 in list order. A text line has an empty code and also gets
            // an empty product name; code P1 gets "Produs P1". Every line is given 19 as VAT rate.
            colectie->Adauga(++crt, l.text, l.cod, l.cod.isEmpty() ? QString() : QStringLiteral("Produs ") + l.cod,
                             l.cantitate, l.pret, 0, 19, quint8(l.fel), 0, QString());
            net += l.cantitate * l.pret;
        }
        // Set after the lines are added, so the collection counts as changed when the test starts
        // its save.
        colectie->setModificat(true);
        // The totals as the grid reports them (its lines to the cent); the VAT box as typed.
        f.txtVAlNet->setValoare(colectie->TotalNet());
        // VAT is taken from the plain sum of quantity times price: one line of 2 at 50 gives net
        // 100, VAT 19 and total 119.
        f.txtX->setValoare(net * 0.19);
        f.txtVAlTOT->setValoare(colectie->TotalNet() + net * 0.19);
        // Drops messages recorded while opening, so the test sees only those that follow.
        m->mesaj().clear();
        return f;
    }
    // A statement without rows yields an invalid QVariant, which reads as 0 here and as an empty
    // string in text, so a missing row looks the same as a zero or empty value.
    int numar(const QString &sql, const QVariantList &v = {}) { return m->valoare(sql, v).toInt(); }
    QString text(const QString &sql, const QVariantList &v = {}) { return m->valoare(sql, v).toString(); }
    // The first row's fields joined by '|', each as QVariant writes it: amounts the same on
    // every engine (119, not 119.0).
    QString randul(const QString &sql, const QVariantList &v = {})
    {
        auto rs = m->legatura().Execute(sql, v);
        QStringList campuri;
        // Eof is tested before any field is read, so no row gives an empty string. The recordset
        // never moves on, and a null field leaves nothing between its bars.
        for (int i = 0; !rs->Eof() && i < rs->Fields().Count(); ++i)
            campuri << rs->Fields(i).Value().toString();
        return campuri.join(QLatin1Char('|'));
    }

    bool pePostgres() { return m->legatura().motor() == platform::db::Motor::PostgreSQL; }
    // Passes on the connection's engine, so one call in a test serves both SQLite and PostgreSQL;
    // codPg may be left empty.
    fixtures::RefuzServer refuza(const QString &eveniment, const QString &tabel, const QString &cand,
                                 const QString &text, const QString &codPg = {})
    {
        return fixtures::refuzPrinTriger(m->legatura().motor(), eveniment, tabel, cand, text, codPg);
    }
    std::unique_ptr<Mediu> m;
};

}  // namespace tradedocstest

// Stands outside the namespace with the full name, as Qt requires, and lets a Linie travel in a
// QVariant, for example as a test data column.
Q_DECLARE_METATYPE(tradedocstest::Linie)
