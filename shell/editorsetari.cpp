/*
 * Edits one settings table at a time, driven by a description of its key, columns, filter and uses
 * rather than by code for each table. Deschide looks the description up, construiesteCampuri makes
 * a box per column, and citeste loads the rows. Boxes, grid columns and value lists share one
 * order with the key at index 0, and a grid row has the same index in randuri_. Adauga and
 * Modifica pass the typed texts through verifica; these two and Sterge write through scrie, which
 * commits, reports a refusal and reloads.
 */
#include "shell/editorsetari.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/tastaiesire.h"
#include "platform/db/structura.h"

#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

namespace shell {

using namespace platform;
using namespace platform::components;

namespace {

// Works on its own copy and removes every bracket: "[Nr crt]" becomes "Nr crt". The bare name
// serves schema lookups, object names and messages, while the SQL texts keep the name as
// described.
QString faraParanteze(QString nume)
{
    return nume.remove(u'[').remove(u']');
}

// The one place that fixes the column order: the key at 0, the others after it. Boxes, SELECT,
// checks and writes all go by these positions, so they must all take their columns from here.
QList<ColoanaSetare> toateColoanele(const ListaSetari &l)
{
    QList<ColoanaSetare> c{l.cheie};
    c += l.coloane;
    return c;
}

bool tabelCuColoana(platform::db::Legatura &legatura, const QString &tabel, const QString &coloana)
{
    return platform::db::coloanaExista(legatura, faraParanteze(tabel), faraParanteze(coloana));
}

// Calls a server procedure by position: texts as 50-character texts, the rest as integers.
void apeleazaProcedura(platform::db::Legatura &legatura, const QString &nume, const QVariantList &valori)
{
    platform::db::Comanda c(&legatura);
    c.setCommandText(nume);
    c.setCommandType(platform::db::adCmdStoredProc);
    auto &p = c.Parameters();
    int i = 0;
    for (const QVariant &v : valori) {
        // Parameters are named p0, p1 and so on, in the order of the values; that order has to
        // match the procedure's.
        const QString numeParametru = QStringLiteral("p%1").arg(i++);
        // The type held by the QVariant decides, not its content: a number still held as text
        // would be sent as text. Callers therefore convert with toInt() or toString() first.
        if (v.metaType() == QMetaType::fromType<QString>())
            p.Append(c.CreateParameter(numeParametru, platform::db::adVarWChar, platform::db::adParamInput, 50, v));
        else
            p.Append(c.CreateParameter(numeParametru, platform::db::adInteger, platform::db::adParamInput, 0, v));
    }
    c.Execute();
}

}  // namespace

// Builds only the parts common to all lists. The boxes for the columns depend on the list and are
// made when Deschide names one.
EditorSetari::EditorSetari(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorSetari"));
    setWindowTitle(QStringLiteral("Setari"));
    grila = new QTableWidget(this);
    grila->setSelectionBehavior(QAbstractItemView::SelectRows);
    grila->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; values are changed in the boxes below and reach the grid when citeste
    // reloads it.
    grila->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid only chooses the row: Tab leaves it for the fields (it went from cell to cell
    // and never reached the buttons).
    grila->setTabKeyNavigation(false);
    grila->horizontalHeader()->setStretchLastSection(true);
    // Rows of one line, and room for several of them above the fields: a list of many columns
    // (the document series have ten) left the grid two rows high, its texts cut.
    grila->verticalHeader()->setDefaultSectionSize(grila->fontMetrics().height() + 6);
    // Space for about eight rows of the height set above.
    grila->setMinimumHeight(8 * (grila->fontMetrics().height() + 6));
    zonaCampuri_ = new QWidget(this);
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdAdauga = new QPushButton(QStringLiteral("&Adauga"), this);
    cmdModifica = new QPushButton(QStringLiteral("&Modifica"), this);
    cmdSterge = new QPushButton(QStringLiteral("&Sterge"), this);
    cmdIesire = new QPushButton(QStringLiteral("&Iesire"), this);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(cmdAdauga);
    butoane->addWidget(cmdModifica);
    butoane->addWidget(cmdSterge);
    butoane->addStretch();
    butoane->addWidget(cmdIesire);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(grila, 1);
    tot->addWidget(zonaCampuri_);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    resize(720, 480);

    connect(grila, &QTableWidget::currentCellChanged, this, [this](int rand) { arataRandul(rand); });
    connect(cmdAdauga, &QPushButton::clicked, this, [this] { Adauga(valoriDinCampuri()); });
    // The grid's row number is used directly as an index in randuri_; without a chosen row it is
    // -1, which Modifica refuses.
    connect(cmdModifica, &QPushButton::clicked, this, [this] { Modifica(grila->currentRow(), valoriDinCampuri()); });
    connect(cmdSterge, &QPushButton::clicked, this, [this] { cmdSterge_Click(); });
    connect(cmdIesire, &QPushButton::clicked, this, [this] { Iesire_(); });
}

// Prepares the window for the named list and shows it; it can be called again with another list.
// An unknown list, or one described without a table, still opens, but with a message, no boxes and
// the three editing buttons disabled.
void EditorSetari::Deschide(platform::db::Legatura &legatura, const QString &numeLista, qint32 idSocietate,
                            qint32 idUtilizator)
{
    (void)idSocietate;
    (void)idUtilizator;
    legatura_ = &legatura;
    numeLista_ = numeLista;
    lista_ = listaSetari(numeLista);
    // Lets closeEvent ask and raise Iesire again for this opening.
    iesit_ = false;
    setWindowTitle(numeLista);
    lblMesaj_->clear();
    // Has to come before citeste, which puts its items in the grid columns set up here.
    construiesteCampuri();
    const bool editabila = lista_ && !lista_->tabel.isEmpty();
    cmdAdauga->setEnabled(editabila);
    cmdModifica->setEnabled(editabila);
    cmdSterge->setEnabled(editabila);
    if (!lista_)
        refuza(QStringLiteral("Lista \"%1\" nu este cunoscuta.").arg(numeLista));
    else if (!editabila)
        refuza(QStringLiteral("Lista \"%1\" nu este folosita in aceasta versiune.").arg(numeLista));
    else
        citeste();
    arataFereastraExterna(*this);
    // The editor is opened to add a row as often as to look (a lookup's "new" asks for one): the
    // boxes start blank, the focus on the first one the user types, instead of on the first row
    // stored; choosing a row in the grid shows it.
    grila->setCurrentCell(-1, -1);
    // Values put in the boxes while opening are not the user's typing, so closing at once asks
    // nothing.
    modificari_.uita();
    if (!campuri.isEmpty()) {
        // Skips a key that the database numbers: with such a key and three boxes the focus goes to
        // index 1. A list with the key alone keeps index 0. Having boxes implies that lista_ is
        // set, so it can be dereferenced.
        const int primul = lista_->cheieAutomata && campuri.size() > 1 ? 1 : 0;
        campuri.at(primul)->setFocus();
    } else {
        cmdIesire->setFocus();
    }
}

void EditorSetari::construiesteCampuri()
{
    // The boxes of the previous list go first; campuri would otherwise keep pointers that no
    // longer match the columns.
    qDeleteAll(campuri);
    campuri.clear();
    // A widget holds a single layout, and Qt would not install the new form while the old one is
    // there. On the first call this deletes a null pointer, which does nothing.
    delete zonaCampuri_->layout();
    grila->clear();
    grila->setRowCount(0);
    // Leaves campuri empty, which Deschide takes as the sign to put the focus on the exit button.
    if (!lista_ || lista_->tabel.isEmpty()) {
        grila->setColumnCount(0);
        return;
    }
    auto *form = new QFormLayout(zonaCampuri_);
    QStringList antet;
    for (const ColoanaSetare &c : toateColoanele(*lista_)) {
        auto *camp = new QLineEdit(zonaCampuri_);
        // Named after its column without brackets, so a box can be found by column name.
        camp->setObjectName(faraParanteze(c.nume));
        form->addRow(c.eticheta + QLatin1Char(':'), camp);
        campuri << camp;
        antet << c.eticheta;
    }
    grila->setColumnCount(int(antet.size()));
    grila->setHorizontalHeaderLabels(antet);
    // The fields are made after the buttons, yet they stand above them: Tab goes from the grid
    // down the fields to the buttons, as the window reads.
    QWidget *inainte = grila;
    // Links each widget after the one before it and remembers it: grid to first box, box to box,
    // last box to cmdAdauga, and on to cmdIesire.
    const auto urmeaza = [&inainte](QWidget *urmator) {
        QWidget::setTabOrder(inainte, urmator);
        inainte = urmator;
    };
    for (QLineEdit *camp : std::as_const(campuri))
        urmeaza(camp);
    for (QWidget *buton : {cmdAdauga, cmdModifica, cmdSterge, cmdIesire})
        urmeaza(buton);
    // The boxes are new at each call, so the tracking of changes is set up again for them.
    modificari_.urmareste(zonaCampuri_);
}

// Loads the rows into randuri_ first and then copies them to the grid. The grid holds only texts,
// while randuri_ keeps the values as the database gave them; Modifica and Sterge take the key from
// there.
void EditorSetari::citeste()
{
    randuri_.clear();
    if (!legatura_ || !lista_ || lista_->tabel.isEmpty())
        return;
    QStringList coloane;
    for (const ColoanaSetare &c : toateColoanele(*lista_))
        coloane << c.nume;
    // Table and column names come from the description and go into the text; the filter value is
    // bound. For a table T with key Cod, column Denumire and filter Tip the result is "SELECT Cod,
    // Denumire FROM T WHERE Tip = ? ORDER BY Cod".
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(coloane.join(QStringLiteral(", ")), lista_->tabel);
    QVariantList valori;
    if (!lista_->coloanaFiltru.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(lista_->coloanaFiltru);
        valori << lista_->valoareFiltru;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(lista_->cheie.nume);
    auto rs = legatura_->Execute(sql, valori);
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantList rand;
        // Read by position, in the order of the SELECT, so index 0 of each row is the key.
        for (int i = 0; i < coloane.size(); ++i)
            rand << rs->Fields(i).Value();
        randuri_ << rand;
    }
    grila->setRowCount(int(randuri_.size()));
    for (int r = 0; r < randuri_.size(); ++r) {
        for (int c = 0; c < coloane.size(); ++c)
            grila->setItem(r, c, new QTableWidgetItem(randuri_.at(r).at(c).toString()));
    }
    // A settings list is short: each column as wide as its title and its texts.
    grila->resizeColumnsToContents();
}

void EditorSetari::arataRandul(int rand)
{
    // Row -1 arrives when Deschide clears the current cell; the boxes then stay as they are.
    if (rand < 0 || rand >= randuri_.size())
        return;
    modificari_.uita();
    // value() gives an invalid variant past the end of the row, which shows as an empty box
    // instead of failing.
    for (int c = 0; c < campuri.size(); ++c)
        campuri.at(c)->setText(randuri_.at(rand).value(c).toString());
}

// Gives the raw texts, one per column with the key first. Trimming and conversion to numbers are
// left to verifica.
QVariantList EditorSetari::valoriDinCampuri() const
{
    QVariantList valori;
    for (QLineEdit *camp : campuri)
        valori << camp->text();
    return valori;
}

// Finds a key among the loaded rows, not in the database. Outer spaces and letter case do not
// count, so "ab " finds "AB"; the first match wins and -1 means none.
int EditorSetari::IndexRand(const QVariant &cheie) const
{
    for (int i = 0; i < randuri_.size(); ++i) {
        if (randuri_.at(i).value(0).toString().trimmed().compare(cheie.toString().trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Checks the values and also converts them in place: texts come out trimmed, numbers as numbers,
// so callers must write the changed list and not the one typed. It stops at the first problem,
// with `camp` at the column concerned. lista_ must be set, and legatura_ too for a new row.
QString EditorSetari::verifica(QVariantList &valori, bool nou, int *camp) const
{
    const QList<ColoanaSetare> coloane = toateColoanele(*lista_);
    // Everything below pairs values with columns by index, so a list of another length cannot be
    // checked.
    if (valori.size() != coloane.size())
        return QStringLiteral("Numar gresit de valori.");
    for (int i = 0; i < coloane.size(); ++i) {
        const ColoanaSetare &c = coloane.at(i);
        const QString text = valori.at(i).toString().trimmed();
        const bool cheie = i == 0;
        if (camp)
            *camp = i;
        if (text.isEmpty()) {
            // An empty automatic key is left invalid on purpose: that is how Adauga knows to omit
            // the column.
            if (cheie && nou && lista_->cheieAutomata) {
                valori[i] = QVariant();
                continue;
            }
            if (c.obligatorie)
                return QStringLiteral("Completati campul \"%1\".").arg(c.eticheta);
            // An empty optional text is written as an empty string, but an empty number as an
            // invalid variant, since 0 would be a value nobody typed.
            valori[i] = c.fel == FelColoana::Text ? QVariant(QString()) : QVariant();
            continue;
        }
        if (c.fel == FelColoana::Text) {
            // A length of 0 or less means no limit.
            if (c.lungime > 0 && text.size() > c.lungime)
                return QStringLiteral("Campul \"%1\" are cel mult %2 caractere.").arg(c.eticheta).arg(c.lungime);
            valori[i] = text;
            continue;
        }
        // The one number reader: finite values of a length the store keeps, nothing else.
        std::optional<double> numar;
        if (c.fel == FelColoana::Intreg) {
            if (const auto n = platform::os::citesteIntreg(text)) {
                valori[i] = *n;
                // The integer is also kept as a double, so that both kinds share the range check
                // below. With limits 0 and 100, "12" is stored as an integer and "250" is refused.
                numar = double(*n);
            }
        } else if ((numar = platform::os::citesteNumar(text))) {
            valori[i] = *numar;
        }
        // Still empty when the reader for this kind did not accept the text.
        if (!numar)
            return QStringLiteral("Campul \"%1\" trebuie sa fie numeric.").arg(c.eticheta);
        if (*numar < c.minim || *numar > c.maxim)
            return QStringLiteral("Campul \"%1\" trebuie sa fie intre %2 si %3.")
                .arg(c.eticheta, QString::number(c.minim), QString::number(c.maxim));
    }
    // The loop left the index at the last column, but the check that follows is about the key.
    if (camp)
        *camp = 0;
    // Only for a new row, since a changed one would always find itself. An automatic key has no
    // value yet and is skipped.
    if (nou && valori.at(0).isValid() && existaCheia(valori.at(0)))
        return QStringLiteral("Exista deja \"%1\" in lista.").arg(valori.at(0).toString());
    return {};
}

// Asks the database instead of randuri_, so rows added since the last load are seen. The list's
// filter is not applied: a key held by a row outside the filtered list counts as taken too.
bool EditorSetari::existaCheia(const QVariant &cheie) const
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(lista_->tabel, lista_->cheie.nume);
    return !legatura_->Execute(sql, {cheie})->Eof();
}

// Goes through the places described as using this key and stops at the first that holds it. `unde`
// is written only when the answer is true.
bool EditorSetari::cheieFolosita(const QVariant &cheie, QString &unde) const
{
    for (const FolosireCheie &f : lista_->folosiri) {
        if (!tabelCuColoana(*legatura_, f.tabel, f.coloana))
            continue;   // a table a later subsystem brings holds no use yet
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(f.tabel, f.coloana);
        if (!legatura_->Execute(sql, {cheie})->Eof()) {
            unde = faraParanteze(f.tabel);
            return true;
        }
    }
    return false;
}

// Returns true only after the row is committed. A refusal by verifica puts the focus on the box at
// fault, and nothing is sent for writing.
bool EditorSetari::Adauga(const QVariantList &valoriScrise)
{
    if (!legatura_ || !lista_ || lista_->tabel.isEmpty())
        return false;
    // A copy, because verifica rewrites the values it checks.
    QVariantList valori = valoriScrise;
    int camp = 0;
    const QString motiv = verifica(valori, true, &camp);
    if (!motiv.isEmpty()) {
        refuza(motiv, camp);
        return false;
    }
    return scrie([&]() -> QString {
        const QList<ColoanaSetare> coloane = toateColoanele(*lista_);
        // This branch relies on fixed positions in the list's description: 0, 1 and 4 go to the
        // procedure, 2 and 3 to the UPDATE. Reordering those columns would write values in the
        // wrong places. Both steps share the transaction opened by scrie.
        if (lista_->depozite) {
            // The server makes the row and the depot's stock table; the other columns follow.
            apeleazaProcedura(*legatura_, QStringLiteral("AdaugaDepozit"),
                              {valori.at(0).toInt(), valori.at(1).toString(), valori.value(4).toInt()});
            legatura_->Execute(QStringLiteral("UPDATE Depozite SET AdresaDepozitului = ?, Gestionar = ? WHERE Depozit = ?"),
                               {valori.at(2), valori.at(3), valori.at(0)});
        } else {
            // Names, placeholders and values grow together, one of each per column. With an
            // automatic key, a column Denumire and a filter Tip, the result is "INSERT INTO T
            // (Denumire, Tip) VALUES (?, ?)".
            QStringList nume;
            QStringList semne;
            QVariantList legate;
            for (int i = 0; i < coloane.size(); ++i) {
                if (i == 0 && !valori.at(0).isValid())
                    continue;   // the database numbers the row
                nume << coloane.at(i).nume;
                semne << QStringLiteral("?");
                legate << valori.at(i);
            }
            // The filter column is not among the boxes. Without its value the new row would not
            // match the WHERE in citeste and would not appear in the list.
            if (!lista_->coloanaFiltru.isEmpty()) {
                nume << lista_->coloanaFiltru;
                semne << QStringLiteral("?");
                legate << lista_->valoareFiltru;
            }
            legatura_->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(lista_->tabel, nume.join(QStringLiteral(", ")), semne.join(QStringLiteral(", "))),
                               legate);
        }
        return {};
    });
}

// Rewrites all columns except the key of a loaded row. The typed key only has to match the stored
// one.
bool EditorSetari::Modifica(int rand, const QVariantList &valoriScrise)
{
    if (!legatura_ || !lista_ || lista_->tabel.isEmpty())
        return false;
    if (rand < 0 || rand >= randuri_.size()) {
        refuza(QStringLiteral("Alegeti randul de modificat."));
        return false;
    }
    QVariantList valori = valoriScrise;
    // The key as loaded, not as typed, goes into the WHERE, so typing "ab" for "AB" passes the
    // check below and still finds the row.
    const QVariant cheie = randuri_.at(rand).at(0);
    if (valori.value(0).toString().trimmed().compare(cheie.toString().trimmed(), Qt::CaseInsensitive) != 0) {
        refuza(QStringLiteral("Codul nu se poate modifica."), 0);
        return false;
    }
    int camp = 0;
    const QString motiv = verifica(valori, false, &camp);
    if (!motiv.isEmpty()) {
        refuza(motiv, camp);
        return false;
    }
    return scrie([&]() -> QString {
        const QList<ColoanaSetare> coloane = toateColoanele(*lista_);
        QStringList atribuiri;
        QVariantList legate;
        // Starts at 1 to leave the key out of the SET part.
        for (int i = 1; i < coloane.size(); ++i) {
            atribuiri << QStringLiteral("%1 = ?").arg(coloane.at(i).nume);
            legate << valori.at(i);
        }
        // Last, because its placeholder stands in the WHERE, after those of the SET part.
        legate << cheie;
        // A list made of the key alone has nothing to set, and an UPDATE without assignments would
        // not be valid SQL.
        if (!atribuiri.isEmpty())
            legatura_->Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                   .arg(lista_->tabel, atribuiri.join(QStringLiteral(", ")), lista_->cheie.nume),
                               legate);
        return {};
    });
}

// Deletes without asking; cmdSterge_Click asks before calling it.
bool EditorSetari::Sterge(int rand)
{
    if (!legatura_ || !lista_ || lista_->tabel.isEmpty())
        return false;
    if (rand < 0 || rand >= randuri_.size()) {
        refuza(QStringLiteral("Alegeti randul de sters."));
        return false;
    }
    const QVariant cheie = randuri_.at(rand).at(0);
    return scrie([&]() -> QString {
        QString unde;
        // Looked up in the same transaction as the delete. The returned text makes scrie skip the
        // commit and show the reason.
        if (cheieFolosita(cheie, unde))
            return QStringLiteral("\"%1\" este folosit (%2) si nu poate fi sters!").arg(cheie.toString(), unde);
        // Depots are removed by a server procedure, as they are added by one, and not by a plain
        // DELETE.
        if (lista_->depozite)
            apeleazaProcedura(*legatura_, QStringLiteral("StergeDepozit"), {cheie.toInt()});
        else
            legatura_->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lista_->tabel, lista_->cheie.nume),
                               {cheie});
        return {};
    });
}

void EditorSetari::cmdSterge_Click()
{
    if (!legatura_ || !lista_ || lista_->tabel.isEmpty())
        return;
    const int rand = grila->currentRow();
    // Checked here as well as in Sterge, so that the user is not asked to confirm a delete with no
    // row chosen.
    if (rand < 0 || rand >= randuri_.size()) {
        refuza(QStringLiteral("Alegeti randul de sters."));
        return;
    }
    // A settings row is a record other screens pick from: it goes only when the user says so.
    if (confirmaStergerea(cutieMesaj()))
        Sterge(rand);
    // Back to the grid whatever the answer was, so another row can be chosen from the keyboard.
    grila->setFocus();
}

// Uses the box already set, or makes one owned by this window at the first question.
CutieMesaj &EditorSetari::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

// The common frame of the three writes. `scrieRandul` does its work inside the transaction and
// returns an empty text to have it committed, or a reason to refuse; a platform::Eroare thrown on
// the way becomes the message in the same manner. The connection must be set. On failure the rows
// and boxes stay as they were, so the user can correct and try again.
bool EditorSetari::scrie(const std::function<QString()> &scrieRandul)
{
    QString eroare;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        eroare = scrieRandul();   // a refusal: nothing is committed
        if (eroare.isEmpty())
            tranzactie.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    // The transaction has ended: the message may show now.
    if (!eroare.isEmpty()) {
        refuza(eroare);
        return false;
    }
    lblMesaj_->clear();
    // The rows are read again, so the grid and randuri_ show what the database now holds,
    // including numbers it gave itself.
    citeste();
    modificari_.uita();
    return true;
}

QString EditorSetari::mesaj() const
{
    return lblMesaj_->text();
}

void EditorSetari::refuza(const QString &text, int camp)
{
    lblMesaj_->setText(text);
    // The field the refusal names takes the focus, its text selected, so the user retypes it
    // at once instead of looking for it from the button just pressed.
    if (camp >= 0 && camp < campuri.size()) {
        campuri.at(camp)->setFocus();
        campuri.at(camp)->selectAll();
    }
}

void EditorSetari::Iesire_()
{
    // Goes through closeEvent, where the question about unsaved text is asked.
    close();
}

void EditorSetari::keyPressEvent(QKeyEvent *event)
{
    // Escape is tried first, then Enter; the base class gets the key only when neither helper took
    // it. focusNextChild follows the tab order set in construiesteCampuri.
    if (!EscapeIese(event, [this] { Iesire_(); }) && !EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        QWidget::keyPressEvent(event);
}

void EditorSetari::closeEvent(QCloseEvent *event)
{
    // A row typed and neither added nor changed is lost on leaving: the user says so first, or
    // stays.
    if (!iesit_ && modificari_.modificat() && !confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle())) {
        // The window stays open and the typed row remains in the boxes.
        event->ignore();
        return;
    }
    event->accept();
    if (!iesit_) {
        // Set before the signal, so that closing again from a slot does not raise Iesire a second
        // time.
        iesit_ = true;
        Q_EMIT Iesire();
    }
}

}  // namespace shell
