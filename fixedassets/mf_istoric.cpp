// The history pages: the plan and the residual value read back, the revaluations and the
// transactions shown in their grids, and every new or deleted history row passed through the
// card's checks of the closed months before it reaches the database.
#include "fixedassets/mf.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/conturigrila.h"
#include "shell/modulsubrutine.h"

#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

using platform::controls::ListGrid;
using platform::controls::ListGridColumn;

namespace {

QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// A cell as the history checks read it: a date, text the user typed that is no date, or nothing.
std::optional<QDate> dataDin(const QVariant &v)
{
    if (v.userType() == QMetaType::QDate)
        return v.toDate();
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    for (const char *format : {"dd-MM-yyyy", "dd/MM/yyyy", "dd.MM.yyyy"}) {
        const QDate d2 = QDate::fromString(v.toString().trimmed(), QString::fromLatin1(format));
        if (d2.isValid())
            return d2;
    }
    return std::nullopt;
}

bool gol(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

bool numeric(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d);
}

}  // namespace

// ---- history pages -----------------------------------------------------------------------------

void MF::IncarcaIstoric(const QString &cod)
{
    auto &l = aMdiAlba::instance().Legatura();
    auto coloana = [](ListGrid *g, int i, const char *titlu_, double latime, const char *format, int aliniere) {
        ListGridColumn &c = g->Columns(i);
        if (!titlu_) {
            c.setVisible(false);
            return;
        }
        c.setCaption(QString::fromLatin1(titlu_));
        if (latime > 0)
            c.setWidth(latime);
        if (format)
            c.setFormat(QString::fromLatin1(format));
        c.setTextAlignment(aliniere);
    };
    citestePlanul();
    GridR->prepareBinding();
    GridR->clearColumns();
    // Updatable, so the grids can hold a new row; the card's checks write it.
    auto deschide = [&l](const QString &sql, const QString &cod_) {
        auto rs = std::make_shared<platform::db::Recordset>();
        rs->Open(sql, {cod_}, &l, platform::db::adOpenDynamic, platform::db::adLockOptimistic);
        return rs;
    };
    GridR->setDataSource(deschide(
        QStringLiteral("SELECT id, Cod, Data, Coef, Aj FROM mf_reevaluari WHERE Cod = ? ORDER BY Data"), cod));
    coloana(GridR, 1, nullptr, 0, nullptr, 0);
    coloana(GridR, 2, nullptr, 0, nullptr, 0);
    coloana(GridR, 3, "Data", latimeDataReevaluari(), "dd-mm-yyyy", ListGridColumn::AlignCenter);
    coloana(GridR, 4, "Coeficient", 1000, "#,#00.00", ListGridColumn::AlignRight);
    coloana(GridR, 5, "Valoare Ajustare", 2000, "#,#00.00", ListGridColumn::AlignRight);
    GridT->prepareBinding();
    GridT->clearColumns();
    GridT->setDataSource(deschide(QStringLiteral("SELECT Cod, Document, Data, ContD, ContC, Valoare, Tip, Observatii,"
                                                 " Document AS Cheie FROM mf_tranzactii WHERE Cod = ? ORDER BY Data"),
                                  cod));
    coloana(GridT, 1, nullptr, 0, nullptr, 0);
    coloana(GridT, 2, "Document", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 3, "Data", 0, "dd-mm-yyyy", ListGridColumn::AlignCenter);
    coloana(GridT, 4, "Cont Debitor", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 5, "Cont Creditor", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 6, "Valoare", 2000, "#,#00.00", ListGridColumn::AlignRight);
    coloana(GridT, 7, "Vi+", 700, nullptr, ListGridColumn::AlignRight);
    GridT->Columns(7).setColumnType(ListGridColumn::ColumnCheckBox);   // yes/no, kept as 1 or 0
    coloana(GridT, 8, "Observatii", 4500, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 9, nullptr, 0, nullptr, 0);
    editareIstoric(cod);
    citesteReziduala();
}

// The revaluations' date column: 1500 twips, less what the grid lacks to show its three columns
// whole beside row numbers of up to three digits and the vertical scroll bar a dozen rows bring
// (the page beside the plan has no more room); never narrower than its dates and its title.
double MF::latimeDataReevaluari() const
{
    QTableView *v = GridR->view();
    GridR->layout()->activate();
    const QStyle *stil = v->style();
    const int bara = stil->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int numere = v->verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("999")) +
                       2 * stil->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v->verticalHeader()) + 2;
    const double twipi = platform::os::twipsPerPixelX();
    const double loc = (v->width() - 2 * v->frameWidth() - bara - numere) * twipi - (1000 + 2000);
    const double minim = (v->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000")) + 12) * twipi;
    return std::clamp(loc, minim, 1500.0);
}

// ---- editing in the history grids ----------------------------------------------------------------
// Only a new row takes typed values; stored rows are changed by deleting them. The grid never
// writes a row itself: leaving the new row hands its values to the card's checks, which write
// it and read the history again, and a delete goes through the card's own delete.

namespace {
bool randNou(ListGrid *g)
{
    const auto rs = g->DataSource();
    return rs && rs->EditMode() == platform::db::adEditAdd && g->AbsolutePosition() == rs->AbsolutePosition();
}
QVariant camp(ListGrid *g, int i)
{
    const QVariant v = g->DataSource()->Fields(i).Value();
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() ? QVariant() : v;
}
}  // namespace

void MF::legaEditareaIstoricului()
{
    for (ListGrid *g : {GridR.data(), GridT.data()}) {
        connect(g, &ListGrid::BeforeColEdit, this, [g](int, bool &Cancel) { Cancel = !randNou(g); });
        connect(g, &ListGrid::BeforeDelete, this, [this, g](bool &Cancel) {
            Cancel = true;
            StergeRandCurent(g);
        });
        // A word typed into a number cell never reaches the row: the user is told, as by the
        // row's own checks, which value is wrong (the cell typed is the current one).
        connect(g, &ListGrid::Error, this, [this, g](int numar, bool &arata) {
            if (numar != platform::err::TipNepotrivit)
                return;
            arata = false;
            const bool coeficient = g == GridR && g->view()->currentIndex().column() + 1 == 4;
            refuzaRand(coeficient ? QStringLiteral("Coeficient Invalid! ") : QStringLiteral("Valoare Invalida! "));
        });
    }
    connect(GridR, &ListGrid::BeforeUpdate, this, [this](bool &Cancel) {
        Cancel = true;
        const QVariant coef = camp(GridR, 3), aj = camp(GridR, 4);
        if (AdaugaReevaluare(camp(GridR, 2), coef, aj))
            return;
        // A refused row comes back without its date; the other values stay for correction.
        QTimer::singleShot(0, this, [this, coef, aj] {
            if (GridR)
                GridR->restoreRow({{4, coef}, {5, aj}});
        });
    });
    connect(GridT, &ListGrid::BeforeUpdate, this, [this](bool &Cancel) {
        Cancel = true;
        RandTranzactie rand = TranzactieNoua();
        rand.Document = camp(GridT, 1);
        rand.Data = camp(GridT, 2);
        rand.ContD = camp(GridT, 3);
        rand.ContC = camp(GridT, 4);
        rand.Valoare = camp(GridT, 5);
        const QVariant tip = camp(GridT, 6);
        rand.Tip = tip.isNull() || tip.toString().trimmed() != QStringLiteral("0");
        rand.Observatii = GridT->DataSource()->Fields(7).Value();
        if (AdaugaTranzactie(rand))
            return;
        QList<QPair<int, QVariant>> valori;
        for (int i = 2; i <= 8; ++i)
            valori.append({i, GridT->DataSource()->Fields(i - 1).Value()});
        QTimer::singleShot(0, this, [this, valori] {
            if (GridT)
                GridT->restoreRow(valori);
        });
    });
}

void MF::editareIstoric(const QString &cod)
{
    for (ListGrid *g : {GridR.data(), GridT.data()}) {
        g->setAllowEdit(true);
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
    }
    auto editabil = [](ListGrid *g, std::initializer_list<int> coloane) {
        for (int c : coloane)
            g->Columns(c).setEditType(ListGridColumn::EditTextBox);
    };
    GridR->Columns(2).setDefaultValue(cod);
    editabil(GridR, {3, 4, 5});
    GridT->Columns(1).setDefaultValue(cod);
    GridT->Columns(7).setDefaultValue(1);   // a new transaction increases the entry value unless told otherwise
    editabil(GridT, {2, 3, 6, 7, 8});
    GridT->Columns(2).setMaxLength(50);
    GridT->Columns(8).setMaxLength(100);
    // The accounts are picked from the chart, shown as code, " - " and title.
    shell::ListaConturi(*GridT, {4, 5});
}

void MF::citestePlanul()
{
    GridA->prepareBinding();
    GridA->clearColumns();
    GridA->setDataSource(aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT id, Cod, Data, ValoareA FROM mf_amortizari WHERE Cod = ? ORDER BY Data"),
        {txtCodProdus->Text()}));
    GridA->Columns(1).setVisible(false);
    GridA->Columns(2).setVisible(false);
    GridA->Columns(3).setCaption(QStringLiteral("Data"));
    GridA->Columns(3).setWidth(1500);
    GridA->Columns(3).setFormat(QStringLiteral("dd-mm-yyyy"));
    GridA->Columns(3).setTextAlignment(ListGridColumn::AlignCenter);
    GridA->Columns(4).setCaption(QStringLiteral("Valoare Amortizare"));
    GridA->Columns(4).setWidth(2200);
    GridA->Columns(4).setFormat(QStringLiteral("#,#00.00"));
    GridA->Columns(4).setTextAlignment(ListGridColumn::AlignRight);
}

void MF::citesteReziduala()
{
    // Every plan month after the last closed one: the months are dated on their last day, so
    // "after the closed month's end" counts the same rows whether LastClose is that last day or
    // any day of its month.
    const QDate inchisa = document_.dataPlatii;
    const QDate sfarsit(inchisa.year(), inchisa.month(), inchisa.daysInMonth());
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT COALESCE(SUM(ValoareA), 0) FROM mf_amortizari WHERE Cod = ? AND Data > ?"),
        {txtCodProdus->Text(), iso(sfarsit)});
    lblX->setValoare(rs->Eof() ? 0 : rs->Fields(0).Value().toDouble());
}

QDate MF::ultimaData() const { return QDate(ModulSubrutine::Sesiune().AnLucru + 1, 1, 31); }

bool MF::DataDeschisa(const QDate &data) const
{
    const QDate inchisa = document_.dataPlatii;
    if (!data.isValid() || data > ultimaData())
        return false;
    return data.year() * 12 + data.month() > inchisa.year() * 12 + inchisa.month();
}

bool MF::refuzaRand(const QString &text)
{
    mesaj(text, 16, 0, QStringLiteral("Date Eronate"));
    return false;
}

bool MF::AdaugaReevaluare(const QVariant &data, const QVariant &coef, const QVariant &aj)
{
    if (obiectInventar())
        return refuzaRand(QStringLiteral("Obiectele de inventar nu au reevaluari! "));
    const std::optional<QDate> d = gol(data) ? std::nullopt : dataDin(data);
    if (!d || !DataDeschisa(*d))
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    if (gol(coef) || !numeric(coef))
        return refuzaRand(QStringLiteral("Coeficient Invalid! "));
    if (!aj.isNull() && !numeric(aj))
        return refuzaRand(QStringLiteral("Valoare Invalida! "));
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES (?, ?, ?, ?)"),
                  {txtCodProdus->Text(), iso(*d), coef.toString().trimmed().toDouble(),
                   aj.isNull() ? QVariant() : QVariant(aj.toString().trimmed().toDouble())});
    });
    if (eroare)
        mesaj(QStringLiteral("Inregistrare Incompleta"), 64, 0, QStringLiteral("Date Eroanate"));
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}

bool MF::AdaugaTranzactie(const RandTranzactie &rand)
{
    if (rand.Data.isNull())
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    const std::optional<QDate> d = dataDin(rand.Data);
    if (!d) {
        // Text the grid kept as text is refused without a word.
        if (!rand.Data.toString().isEmpty())
            return false;
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    }
    if (!DataDeschisa(*d))
        return refuzaRand(QStringLiteral("Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar "));
    if (gol(rand.Document))
        return refuzaRand(QStringLiteral("Document Invalid "));
    if (gol(rand.ContD))
        return refuzaRand(QStringLiteral("Cont Debitor Invalid! "));
    if (gol(rand.ContC))
        return refuzaRand(QStringLiteral("Cont Creditor Invalid! "));
    if (!rand.Valoare.isNull() && !numeric(rand.Valoare))
        return refuzaRand(QStringLiteral("Valoare Invalida! "));
    bool dublura = false;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        try {
            l.Execute(QStringLiteral("INSERT INTO mf_tranzactii (Cod, Document, Data, ContD, ContC, Valoare, Tip, Observatii)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {txtCodProdus->Text(), rand.Document.toString().trimmed(), iso(*d), rand.ContD.toString(),
                       rand.ContC.toString(),
                       rand.Valoare.isNull() ? QVariant() : QVariant(rand.Valoare.toString().trimmed().toDouble()),
                       rand.Tip ? 1 : 0, rand.Observatii});
        } catch (const platform::Eroare &e) {
            dublura = e.Numar == platform::err::IncalcareIntegritate;
            throw;
        }
    });
    if (eroare && dublura) {
        // Another row already holds the document (or the row lacks a value the table needs).
        mesaj(QStringLiteral("Document deja existent in baza de date "), 64, 0, QStringLiteral("Date Eroanate"));
        return false;
    }
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}

bool MF::StergeRandCurent(ListGrid *grid)
{
    if (!grid || grid->Row() <= 0 || (grid != GridR && grid != GridT))
        return false;
    const QVariant data = grid->Value(3);
    const std::optional<QDate> d = dataDin(data);
    if (d && !DataDeschisa(*d) && *d <= ultimaData())
        return refuzaRand(QStringLiteral("Perioada Validata ! "));
    if (!platform::components::confirmaStergerea(ModulSubrutine::objMesaj()))
        return false;
    const bool reevaluare = grid == GridR;
    const QVariant cheie = reevaluare ? grid->Value(1) : grid->Value(9);
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(reevaluare ? QStringLiteral("DELETE FROM mf_reevaluari WHERE id = ?")
                             : QStringLiteral("DELETE FROM mf_tranzactii WHERE Document = ?"),
                  {cheie});
    });
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}
