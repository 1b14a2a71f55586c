#pragma once
// The trade editor on a fixture server (company-year ALFA 2009, working date 15 March 2009):
// the main window's connection, a recording message box, the popup double, the editor
// registered with its lookup branches, and a few partners, agents, products and series.
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/screen.h"
#include "server/depozite.h"
#include "shell/cautare.h"
#include "tests/shell/clienttestsupport.h"
#include "tradedocs/ecrane.h"
#include "tradedocs/facturi.h"
#include <QApplication>
#include "shell/fakes/fakedialoguri.h"
#include "platform/controls/line.h"
#include "platform/forms/controlarray.h"
#include "platform/linegrids/fakes/linegriddriver.h"

namespace tradedocstest {

namespace vbKey = platform::forms::vbKey;
using platform::components::FakeFereastraCautare;

inline void adaugaRanduri(platform::db::Legatura &l)
{
    for (const char *sql : {
             "INSERT INTO Agenti (Agent, [Denumire Agent], Inactiv) VALUES (5, 'Mihai', 0), (6, 'Dan', 1)",
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MAT', 0), ('PF', 3), ('SERV', 5), ('CONS', 4)",
             "INSERT INTO GrupeProdus ([Grupa Produs], Discount) VALUES ('G1', 4)",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG1', 'G1')",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA,"
             " [Pret Vanzare], Inactiv) VALUES"
             " ('P1', 'Lapte', 'PF', 'SG1', 19, 6, 0), ('P2', 'Paine', 'PF', 'SG1', 19, 3.5, 0),"
             " ('P3', 'Unt', 'PF', 'SG1', 19, 9, 0), ('M0', 'Tabla', 'MAT', 'SG1', 19, 20, 0),"
             " ('S5', 'Transport', 'SERV', 'SG1', 19, 100, 0), ('A3', 'Cascaval', 'PF', 'SG1', 19, 25, 0),"
             " ('B3', 'Branza', 'PF', 'SG1', 19, 15, 0), ('C3', 'Smantana', 'PF', 'SG1', 19, 5, 0)",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin], [Cod Fiscal], Discount, Credit, [Termen De Plata],"
             " Agent, Inactiv, Lp) VALUES"
             " ('C1', 'Alfa SRL', 'RO1', 3, 1000, 30, 5, 0, 'LP - Normal'),"
             " ('C2', 'Golf Impex', 'RO2', 0, 0, 10, 6, 0, 'LP 3'),"
             " ('C3', 'Alfa Inactiv', 'RO3', 0, 0, 0, 5, 1, 'LP - Normal'),"
             " ('C4', 'Alfa Fara Agent', 'RO4', 0, 0, 0, 99, 0, 'LP - Normal'),"
             " ('C5', 'Alfa SRL Bis', 'RO5', 0, 0, 0, 5, 0, 'LP - Normal')",
             "INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Cod Fiscal], Discount, Debit, [Termen De Plata],"
             " Agent, Inactiv, Lp) VALUES ('F1', 'Beta SA', 'RO9', 0, 500, 15, 5, 0, 'LP - Normal')",
             "INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, CurrentDoc, TipHartie,"
             " TipFactura) VALUES (1, 'Facturi', 'FC', 'F', 1, 100, NULL, 'A4', 'Normal'),"
             " (2, 'Chitante', 'FCH', 'F', 1, 100, NULL, 'A5', 'Cu chitante'),"
             " (3, 'Avize', 'AV', 'A', 1, 50, NULL, 'A5', 'Normal')",
         })
        l.Execute(QString::fromLatin1(sql));
}

class Mediu {
public:
    Mediu()
    {
        platform::os::ScreenMetrics m;
        m.widthTwips = 15360;
        m.heightTwips = 11520;
        platform::os::setScreenMetricsOverride(m);
        client = std::make_unique<clienttest::Client>();
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
        tradedocs::inregistreazaEcranele();
        FakeFereastraCautare::installInFactory();
        adaugaRanduri(client->legatura());
        // Depot 3 holds custody goods; its stock table is made with it.
        auto soc = client->server().deschideSocietate();
        server::adaugaDepozit(soc->db(), 3, QStringLiteral("Custodie"), true);
        platform::forms::showActive(&aMdiAlba::instance());
    }
    ~Mediu()
    {
        if (editor().isLoaded())
            editor().Unload();
        client.reset();
    }

    static Facturi &editor() { return platform::forms::instance<Facturi>(); }
    platform::db::Legatura &legatura() { return client->legatura(); }
    platform::components::FakeCutieMesaj &mesaj() { return client->mesaj(); }

    // The editor loaded for class `ec` as the browser loads it.
    Facturi &deschide(int ec)
    {
        Facturi &f = editor();
        if (f.isLoaded()) {
            ModulSubrutine::Context().EcCurent = quint8(ec);
            f.Unload();
        }
        aMdiAlba::instance().setEnabled(true);
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = quint8(ec);
        f.Lp = QStringLiteral("LP");
        f.Load();
        return f;
    }

    void executa(const QString &sql, const QVariantList &v = {}) { legatura().Execute(sql, v); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Column 0 of every row of the statement the newest popup was opened with.
    QStringList coloanaPopup(int coloana = 0)
    {
        QStringList out;
        FakeFereastraCautare *p = FakeFereastraCautare::last();
        if (!p || p->openings().isEmpty())
            return out;
        const auto &d = p->openings().last();
        auto rs = legatura().Execute(d.sql, d.valori);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(coloana).Value().toString();
        return out;
    }
    QString ultimulMesaj() { return mesaj().last().text; }

    // Before each test: no message recorded, the main window usable. After it: no popup held,
    // no lock left.
    void inainte()
    {
        mesaj().clear();
        aMdiAlba::instance().setEnabled(true);
    }
    void dupa()
    {
        aMdiAlba &principala = aMdiAlba::instance();
        if (principala.GridFiltru) {
            principala.GridFiltru->Inchide();
            principala.GridFiltru.reset();
        }
        principala.setEnabled(true);
        executa(QStringLiteral("DELETE FROM Lockup"));
    }

    std::unique_ptr<clienttest::Client> client;
};

inline void apasa(const std::function<void(int &, int)> &handler, int tasta, int shift = 0)
{
    int k = tasta;
    handler(k, shift);
}

// A new document of class `ec` asked for as the keys ask for it, dated 15 March 2009 in depot 1:
// the partner and the agent filled, then a client class picks its series ("AV" for a delivery
// note, "FC" otherwise) and a supplier class types series "FF" and `numar`. The caller checks
// that the document started.
inline void incepeDocumentul(Facturi &f, int ec, int numar)
{
    ContextDocument &c = ModulSubrutine::Context();
    const bool client = tradedocs::clasaClient(ec);
    c.DepozitCurent = 1;
    c.DataDocCurent = QDate(2009, 3, 15);
    c.DataPlatiiCurenta = QDate(2009, 4, 14);
    f.txtTert->setText(client ? QStringLiteral("C1") : QStringLiteral("F1"));
    f.txtClient->setCaption(client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA"));
    f.txtAgent->setTag(QStringLiteral("5"));
    f.txtAgent->setText(QStringLiteral("Mihai"));
    if (client) {
        f.txtDocument->setText(QStringLiteral("/"));
        apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
        QVERIFY(FakeFereastraCautare::last()->pickWhere(QStringLiteral("Serie"),
                                                        tradedocs::clasaAviz(ec) ? QStringLiteral("AV")
                                                                                 : QStringLiteral("FC")));
    } else {
        f.txtSerie->setText(QStringLiteral("FF"));
        f.txtDocument->setText(QString::number(numar));
        apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
    }
}

// The labels of the row of `unul` (the key hints along an editor's bottom): empty when each
// reads whole and none lies under its right neighbour's background, else the first that does not.
inline QString randNecitit(QWidget *host, const platform::controls::Label *unul)
{
    QList<const platform::controls::Label *> randul;
    for (const auto *l : host->findChildren<platform::controls::Label *>(Qt::FindDirectChildrenOnly))
        if (l->y() == unul->y() && l->isVisibleTo(host))
            randul << l;
    std::sort(randul.begin(), randul.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    for (int i = 0; i < randul.size(); ++i) {
        const auto *l = randul[i];
        const int text = l->fontMetrics().horizontalAdvance(l->text().trimmed());
        if (text > l->contentsRect().width() || (i + 1 < randul.size() && l->x() + text > randul[i + 1]->x()))
            return l->text();
    }
    return randul.size() > 1 ? QString() : QStringLiteral("no row");
}


// What each test of the trade editor runs on: the environment, made once per executable and made
// ready before each case, and the editor.
class FixturaFacturi {
protected:
    void pregatesteMediul() { m = std::make_unique<Mediu>(); }
    void inchideMediul() { m.reset(); }
    void inainteDeCaz() { m->inainte(); }
    void dupaCaz() { m->dupa(); }
    Facturi &f() { return Mediu::editor(); }

    std::unique_ptr<Mediu> m;
};

}  // namespace tradedocstest
