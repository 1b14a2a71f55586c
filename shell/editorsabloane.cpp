/*
 * Shows the stored entries in a list, next to a name box and a two-column grid, and writes the
 * edited one back to the database. The number in curent_ ties the parts together: 0 stands for a
 * new entry, another value is the entry the next save rewrites. A chosen row is loaded by arata; a
 * save goes from liniiDinGrila through verifica to the transaction in Salveaza. Saving and
 * deleting both end by reading the list again. Deschide has to come first, since it supplies the
 * connection.
 */
#include "shell/editorsabloane.h"

#include "platform/components/fereastraexterna.h"
#include "shell/planconturi.h"
#include "platform/components/tastaiesire.h"

#include "platform/controls/editaresageti.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell {

using namespace platform;
using namespace platform::components;

EditorSabloane::EditorSabloane(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorSabloane"));
    setWindowTitle(QStringLiteral("Inregistrari predefinite"));
    lstSabloane = new QListWidget(this);
    txtDenumire = new QLineEdit(this);
    // Twenty rows to start with; arata adds more when a stored entry needs them.
    grilaLinii = new QTableWidget(20, 2, this);
    grilaLinii->setHorizontalHeaderLabels({QStringLiteral("Cont"), QStringLiteral("Explicatie")});
    grilaLinii->horizontalHeader()->setStretchLastSection(true);
    // Termina() is called on this helper before the grid is read or checked for unsaved text, so
    // that a cell still in its editor counts too.
    editare_ = new platform::controls::EditareSageti(grilaLinii);
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdNou = new QPushButton(QStringLiteral("&Nou"), this);
    cmdSalveaza = new QPushButton(QStringLiteral("&Salveaza"), this);
    cmdSterge = new QPushButton(QStringLiteral("S&terge"), this);
    cmdIesire = new QPushButton(QStringLiteral("&Iesire"), this);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(txtDenumire);
    dreapta->addWidget(grilaLinii, 1);
    auto *sus = new QHBoxLayout;
    sus->addWidget(lstSabloane);
    sus->addLayout(dreapta, 2);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(cmdNou);
    butoane->addWidget(cmdSalveaza);
    butoane->addWidget(cmdSterge);
    butoane->addStretch();
    butoane->addWidget(cmdIesire);
    auto *tot = new QVBoxLayout(this);
    tot->addLayout(sus, 1);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    resize(720, 420);

    connect(lstSabloane, &QListWidget::currentRowChanged, this, [this](int i) {
        // Another entry shown drops what was typed, as "Nou" does: the user says so first. On
        // No the list goes back to the entry being typed.
        if (i >= 0 && i < sabloane_.size() && sabloane_.at(i).first != curent_ && !renuntaLaCeEScris()) {
            // Signals are blocked because setCurrentRow would call this handler again: the row
            // would then match curent_, no question would be asked, and arata would overwrite the
            // typed text with the stored one.
            QSignalBlocker blocat(lstSabloane);
            // Stays -1 when curent_ is a new entry, which has no row in the list; the list is then
            // left with nothing selected.
            int rand = -1;
            for (int r = 0; r < sabloane_.size(); ++r)
                if (sabloane_.at(r).first == curent_)
                    rand = r;
            lstSabloane->setCurrentRow(rand);
            if (rand < 0)
                lstSabloane->clearSelection();
            return;
        }
        arata(i);
    });
    connect(cmdNou, &QPushButton::clicked, this, [this] {
        if (renuntaLaCeEScris())
            intraPeNou();
    });
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        editare_->Termina();   // a line still being typed (Alt+S) is saved with the others
        // With curent_ at 0 this adds an entry, otherwise it rewrites the one shown.
        Salveaza(curent_, txtDenumire->text(), liniiDinGrila());
    });
    connect(cmdSterge, &QPushButton::clicked, this, [this] { cmdSterge_Click(); });
    connect(cmdIesire, &QPushButton::clicked, this, [this] { Iesire_(); });
    modificari_.urmareste(this);
}

// Drops what is in the boxes without asking, so a caller that may lose typed text calls
// renuntaLaCeEScris first.
void EditorSabloane::intraPeNou()
{
    curent_ = 0;
    txtDenumire->clear();
    grilaLinii->clearContents();
    lstSabloane->clearSelection();
    modificari_.uita();
    // A new entry is typed from its name on.
    txtDenumire->setFocus();
}

bool EditorSabloane::renuntaLaCeEScris()
{
    // A line still being typed counts, and stays typed on a No.
    editare_->Termina();
    // The question appears only when something was modified, as || stops at the first true side.
    return !modificari_.modificat() || confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle());
}

void EditorSabloane::Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, qint32 idSocietate,
                              qint32 idUtilizator)
{
    (void)dataLucru;
    (void)idSocietate;
    (void)idUtilizator;
    // Only a guarded pointer is kept: the connection belongs to the caller, and legatura_ turns
    // null if it is destroyed. That is why the methods test it before use.
    legatura_ = &legatura;
    // Arms closeEvent again, so a window opened a second time asks and raises FaUnload once more.
    iesit_ = false;
    lblMesaj_->clear();
    citeste();
    arataFereastraExterna(*this);
    // The editor is opened to add an entry (a lookup's "new" asks for one): it starts blank, on
    // the name, instead of on the first entry stored; choosing an entry in the list shows it.
    intraPeNou();
}

// Fills sabloane_ and the list widget in step, so that row i of the list is sabloane_.at(i); the
// row handler and arata depend on it. It leaves curent_ alone: callers set it afterwards.
void EditorSabloane::citeste()
{
    sabloane_.clear();
    lstSabloane->clear();
    if (!legatura_)
        return;
    for (auto rs = legatura_->Execute(QStringLiteral("SELECT IdInregistrare, Descriere FROM zConta_IDef ORDER BY IdInregistrare"));
         !rs->Eof(); rs->MoveNext()) {
        sabloane_ << qMakePair(rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toString());
        // Number 7 with the name "Chirie" is listed as "7  Chirie".
        lstSabloane->addItem(QStringLiteral("%1  %2").arg(sabloane_.last().first).arg(sabloane_.last().second));
    }
}

// Reads from the database at each call, so it gives the stored lines and not those being typed.
// The list is empty for a number without lines or when there is no connection.
QList<EditorSabloane::Linie> EditorSabloane::Linii(int numar) const
{
    QList<Linie> linii;
    if (!legatura_)
        return linii;
    for (auto rs = legatura_->Execute(QStringLiteral("SELECT Cont, DEnum FROM ZConta_LiniiDef WHERE CrtInreg = ?"
                                                     " ORDER BY Ordine"),
                                      {numar});
         !rs->Eof(); rs->MoveNext())
        linii << qMakePair(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString());
    return linii;
}

// Loads the entry at a list row into the boxes. An index outside the list, such as the -1 sent
// when no row is current, leaves the boxes as they are.
void EditorSabloane::arata(int index)
{
    if (index < 0 || index >= sabloane_.size())
        return;
    curent_ = sabloane_.at(index).first;
    modificari_.uita();
    txtDenumire->setText(sabloane_.at(index).second);
    grilaLinii->clearContents();
    const QList<Linie> linii = Linii(curent_);
    // Keeps at least five blank rows after the stored lines for typing more: 18 lines need 23
    // rows, so the grid grows from 20, while 12 lines need 17 and it stays. Rows are never taken
    // away here.
    if (grilaLinii->rowCount() < linii.size() + 5)
        grilaLinii->setRowCount(int(linii.size()) + 5);
    for (int i = 0; i < linii.size(); ++i) {
        // The table takes ownership of the items; clearContents above has deleted those of the
        // entry shown before.
        grilaLinii->setItem(i, 0, new QTableWidgetItem(linii.at(i).first));
        grilaLinii->setItem(i, 1, new QTableWidgetItem(linii.at(i).second));
    }
}

void EditorSabloane::arataGreseala(int linie)
{
    // The refusal names the name or a line's account: that box takes the focus, so the user
    // corrects it at once instead of looking for it from the button just pressed.
    if (linie < 0) {
        txtDenumire->setFocus();
        txtDenumire->selectAll();
        return;
    }
    // The grid keeps blank rows between lines: the line is the linie-th row holding something.
    int rand = 0;
    // Counts filled rows from -1 up. With rows 0 and 3 filled and linie 1, gasite becomes 0 at row
    // 0 and 1 at row 3, where the loop stops.
    for (int gasite = -1; rand < grilaLinii->rowCount(); ++rand) {
        // The same test of a filled row as in liniiDinGrila. The two must agree, or the focus
        // lands on another line than the refused one.
        const auto plin = [this, rand](int c) {
            return grilaLinii->item(rand, c) && !grilaLinii->item(rand, c)->text().trimmed().isEmpty();
        };
        if ((plin(0) || plin(1)) && ++gasite == linie)
            break;
    }
    // No such row, as in an empty grid refused for having no lines: the first row is where typing
    // starts.
    if (rand >= grilaLinii->rowCount())
        rand = 0;
    grilaLinii->setFocus();
    grilaLinii->setCurrentCell(rand, 0);
}

// Collects the filled rows from top to bottom, skipping blank ones, so a line's index here can be
// smaller than its grid row.
QList<EditorSabloane::Linie> EditorSabloane::liniiDinGrila() const
{
    QList<Linie> linii;
    for (int r = 0; r < grilaLinii->rowCount(); ++r) {
        // A cell nobody has filled has no item at all, hence the null test before its text is
        // read.
        const QString cont = grilaLinii->item(r, 0) ? grilaLinii->item(r, 0)->text().trimmed() : QString();
        const QString text = grilaLinii->item(r, 1) ? grilaLinii->item(r, 1)->text() : QString();
        // A row with only an explanation is kept, so that verifica can refuse it for the missing
        // account instead of the text being lost silently.
        if (!cont.isEmpty() || !text.trimmed().isEmpty())
            linii << qMakePair(cont, text);
    }
    return linii;
}

// Stops at the first problem. The position is stored before each check, so it means something only
// when a reason is returned; after success it is just the last line looked at. The connection must
// be set, as the account check dereferences it.
QString EditorSabloane::verifica(const QString &denumire, const QList<Linie> &linii, int *linie) const
{
    if (linie)
        *linie = -1;
    if (denumire.trimmed().isEmpty())
        return QStringLiteral("Completati denumirea inregistrarii.");
    if (linii.isEmpty()) {
        if (linie)
            *linie = 0;
        return QStringLiteral("Inregistrarea nu are nici un cont.");
    }
    for (int i = 0; i < linii.size(); ++i) {
        const Linie &l = linii.at(i);
        if (linie)
            *linie = i;
        const QString cont = l.first.trimmed();
        if (cont.isEmpty())
            return QStringLiteral("Completati contul pe fiecare linie.");
        if (const QString motiv = contInafaraPlanului(*legatura_, cont); !motiv.isEmpty())
            return motiv;
    }
    return {};
}

// Nothing reaches the database until verifica has passed. The header and all its lines are then
// written in one transaction, and the list is read again only after the commit.
int EditorSabloane::Salveaza(int numar, const QString &denumire, const QList<Linie> &linii)
{
    if (!legatura_)
        return 0;
    int linie = -1;
    const QString motiv = verifica(denumire, linii, &linie);
    if (!motiv.isEmpty()) {
        lblMesaj_->setText(motiv);
        arataGreseala(linie);
        return 0;
    }
    // Kept outside the try block, so that the message is shown after the transaction object is
    // gone.
    QString eroare;
    int scris = numar;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        if (numar == 0) {
            // The database gives the number; the lines below need it as their CrtInreg.
            scris = legatura_
                        ->Execute(QStringLiteral("INSERT INTO zConta_IDef (Descriere) VALUES (?) RETURNING IdInregistrare"),
                                  {denumire.trimmed()})
                        ->Fields(0)
                        .Value()
                        .toInt();
        } else {
            long schimbate = 0;
            legatura_->Execute(QStringLiteral("UPDATE zConta_IDef SET Descriere = ? WHERE IdInregistrare = ?"),
                               {denumire.trimmed(), numar}, &schimbate);
            // No row changed means that the entry is no longer stored. The throw skips the commit;
            // going on would insert lines for a header that does not exist.
            if (schimbate == 0)
                throw platform::Eroare(platform::err::FaraInregistrareCurenta,
                                       QStringLiteral("Inregistrarea %1 nu mai exista.").arg(numar));
            // The old lines go first and the whole set is inserted again, so removed or reordered
            // lines need no comparison.
            legatura_->Execute(QStringLiteral("DELETE FROM ZConta_LiniiDef WHERE CrtInreg = ?"), {numar});
        }
        // Positions are given afresh from 1 in grid order: three lines get 1, 2 and 3, and Linii
        // sorts by them.
        int ordine = 1;
        for (const Linie &l : linii)
            legatura_->Execute(QStringLiteral("INSERT INTO ZConta_LiniiDef (CrtInreg, Cont, DEnum, Ordine) VALUES (?, ?, ?, ?)"),
                               {scris, l.first.trimmed(), l.second, ordine++});
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    if (!eroare.isEmpty()) {
        lblMesaj_->setText(eroare);
        return 0;
    }
    lblMesaj_->clear();
    citeste();
    // A new entry takes its number here, so pressing save again updates it instead of adding a
    // second one.
    curent_ = scris;
    modificari_.uita();
    return scris;
}

void EditorSabloane::cmdSterge_Click()
{
    // Nothing chosen (a new entry not saved yet): nothing to ask about.
    if (!legatura_ || curent_ == 0)
        return;
    if (confirmaStergerea(cutieMesaj()))
        Sterge(curent_);
}

// Makes a box on the first question when none was set, or when the one set has been destroyed and
// the guarded pointer is null. The window is the parent of its own box and deletes it.
CutieMesaj &EditorSabloane::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

// Deletes without asking; the question belongs to cmdSterge_Click. Lines and header go in one
// transaction, so an error on the second statement does not commit the first alone. A number that
// is not stored still gives true, as affected rows are not counted.
bool EditorSabloane::Sterge(int numar)
{
    if (!legatura_ || numar == 0)
        return false;
    QString eroare;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        legatura_->Execute(QStringLiteral("DELETE FROM ZConta_LiniiDef WHERE CrtInreg = ?"), {numar});
        legatura_->Execute(QStringLiteral("DELETE FROM zConta_IDef WHERE IdInregistrare = ?"), {numar});
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    if (!eroare.isEmpty()) {
        lblMesaj_->setText(eroare);
        return false;
    }
    citeste();
    // The number no longer exists, so a later save has to add an entry, not update this one.
    curent_ = 0;
    modificari_.uita();
    return true;
}

QString EditorSabloane::mesaj() const
{
    return lblMesaj_->text();
}

void EditorSabloane::Iesire_()
{
    // close() leads to closeEvent, so the button and Escape get the same question about unsaved
    // text as the window's own close button.
    close();
}

void EditorSabloane::keyPressEvent(QKeyEvent *event)
{
    if (!EscapeIese(event, [this] { Iesire_(); }))
        QWidget::keyPressEvent(event);
}

void EditorSabloane::closeEvent(QCloseEvent *event)
{
    // Lines typed and not saved are lost on leaving: the user says so first, or stays. A line
    // still being typed (Iesire by its Alt key) counts, and stays typed on a No.
    if (!iesit_ && !renuntaLaCeEScris()) {
        // Ignoring the event keeps the window open with its text untouched.
        event->ignore();
        return;
    }
    event->accept();
    if (!iesit_) {
        // Set before the signal, so that a slot closing the window again neither asks nor raises
        // FaUnload twice.
        iesit_ = true;
        Q_EMIT FaUnload();
    }
}

}  // namespace shell
