#include "platform/components/fereastracautare.h"
#include "platform/components/fereastracautaremodel.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/componentfactory.h"
#include "platform/controls/editaresageti.h"
#include "platform/controls/listgridview.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/fereastramdi.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <array>
#include <charconv>
#include <QStaticText>
#include <QtMath>
#include <cmath>
#include <functional>

namespace platform::components {

namespace {

const QStringList ListeAlocare{
    QStringLiteral("Alocare Retur Client"),        QStringLiteral("Alocare Retur Furnizor"),
    QStringLiteral("Alocare Retur Valuta Client"), QStringLiteral("Alocare Retur Valuta Furnizor"),
    QStringLiteral("Alocare Incasare Client"),     QStringLiteral("Alocare Previziune Incasare"),
    QStringLiteral("Alocare Plata Furnizor"),      QStringLiteral("Alocare Previziune Plata"),
};

// The amount to spread is the document's own value, which may carry more than two decimals (a
// return of 7.085): it is spread as it is, never rounded to the cent, so the rows never hold more
// (or less) than the document is worth. What is left below this is the noise of adding doubles.
constexpr double Nimic = 0.000001;

// A key that edits the filter text: a printable character typed without Ctrl or Alt (the
// accelerators keep theirs), or Backspace.
bool tastaDeFiltru(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Backspace)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace


FereastraCautare::FereastraCautare(QWidget *parent) : QWidget(parent ? parent : forms::FereastraMdi::current())
{
    // A tool window over the frame: it stays above the frame and usable while the frame is
    // disabled.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("FereastraCautare"));
    buildWindow();
}

FereastraCautare::~FereastraCautare() = default;

namespace {

// The next lookup's popup, built, styled and laid out while the user is idle. A new window's
// widgets are styled and measured at their first show, which cost a lookup more than its first
// rows (2-4 ms of a 5-8 ms opening); made ahead, the lookup only fills and shows it. It is
// never shown before it is taken, so it carries nothing of an earlier lookup.
QPointer<FereastraCautare> &urmatoarea()
{
    static QPointer<FereastraCautare> p;
    return p;
}

bool dubluInregistrat()
{
    return ComponentFactory::instance().has(QStringLiteral("FereastraCautare"));
}

// Builds the next popup once the events waiting now are handled (the pick that closed the last
// one goes first).
void pregatesteUrmatoarea()
{
    static bool ceruta = false;
    if (ceruta || urmatoarea() || dubluInregistrat())
        return;
    ceruta = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        ceruta = false;
        QWidget *cadru = forms::FereastraMdi::current();
        if (urmatoarea() || !cadru || dubluInregistrat())
            return;
        auto *p = new FereastraCautare(cadru);
        p->ensurePolished();
        p->layout()->activate();
        urmatoarea() = p;
    });
}

}  // namespace

FereastraCautare *FereastraCautare::create()
{
    ComponentFactory &f = ComponentFactory::instance();
    if (f.has(QStringLiteral("FereastraCautare")))
        return f.create<FereastraCautare>(QStringLiteral("FereastraCautare"));
    // One made for another frame (a company changed meanwhile) is not taken.
    FereastraCautare *gata = urmatoarea().data();
    urmatoarea() = nullptr;
    if (gata && gata->parentWidget() == forms::FereastraMdi::current())
        return gata;
    delete gata;
    return new FereastraCautare;
}

bool FereastraCautare::isAllocationList(const QString &numeLista)
{
    return ListeAlocare.contains(numeLista);
}

void FereastraCautare::buildWindow()
{
    titlu_ = new QLabel(this);
    titlu_->setObjectName(QStringLiteral("lblTitlu"));
    txtFiltru_ = new QLineEdit(this);
    txtFiltru_->setObjectName(QStringLiteral("txtFiltru"));
    txtFiltru_->setPlaceholderText(QStringLiteral("Filtru (/ = orice)"));
    txtFiltru_->installEventFilter(this);

    model_ = new ModelCautare(this);
    model_->onEdit = [this](int rand, double suma) { setAllocatedAmount(rand, suma); };
    filtru_ = new FiltruCautare(this);
    filtru_->setSourceModel(model_);
    // The count follows the rows a worker is still handing over, and the columns take their texts.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        sizeColumns(grid_, *model_, first, last + 1);
        updateSummary();
    });

    // The list grid's table: rows of one height and no row header, so the table never measures
    // a row or numbers them, and rows coming below a full page only grow its scroll range.
    grid_ = new platform::controls::ListGridView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(filtru_);
    grid_->setAlternatingRowColors(false);
    grid_->horizontalHeader()->setSortIndicatorShown(false);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->horizontalHeader()->setStretchLastSection(true);
    editare_ = new platform::controls::EditareSageti(grid_);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (!alocare_ && i.isValid())
            pick(filtru_->mapToSource(i).row());
    });

    rezumat_ = new QLabel(this);
    rezumat_->setObjectName(QStringLiteral("lblRezumat"));
    cmdNou_ = new QPushButton(QStringLiteral("&Nou"), this);
    cmdNou_->setObjectName(QStringLiteral("cmdNou"));
    connect(cmdNou_, &QPushButton::clicked, this, &FereastraCautare::askNew);
    cmdRepartizeaza_ = new QPushButton(QStringLiteral("Repartizeaza (F5)"), this);
    cmdRepartizeaza_->setObjectName(QStringLiteral("cmdRepartizeaza"));
    connect(cmdRepartizeaza_, &QPushButton::clicked, this, &FereastraCautare::spread);
    cmdAccepta_ = new QPushButton(QStringLiteral("&Accepta"), this);
    cmdAccepta_->setObjectName(QStringLiteral("cmdAccepta"));
    connect(cmdAccepta_, &QPushButton::clicked, this, &FereastraCautare::accept);
    cmdAccepta_->installEventFilter(this);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(rezumat_, 1);
    butoane->addWidget(cmdNou_);
    butoane->addWidget(cmdRepartizeaza_);
    butoane->addWidget(cmdAccepta_);
    auto *corp = new QVBoxLayout(this);
    corp->addWidget(titlu_);
    asteapta_ = new QLabel(QStringLiteral("Asteptati Va Rog !!"), this);
    asteapta_->setObjectName(QStringLiteral("frmAsteapta"));
    asteapta_->setStyleSheet(QStringLiteral("color: red"));
    asteapta_->hide();
    corp->addWidget(asteapta_);
    corp->addWidget(txtFiltru_);
    corp->addWidget(grid_, 1);
    corp->addLayout(butoane);

    // The filter box never holds an apostrophe or a semicolon, typed or pasted.
    connect(txtFiltru_, &QLineEdit::textChanged, this, [this](const QString &text) {
        QString curat = text;
        curat.remove(QLatin1Char('\'')).remove(QLatin1Char(';'));
        if (curat != text) {
            txtFiltru_->setText(curat);
            return;
        }
        filtru_->puneText(curat);
        updateSummary();
        if (filtru_->rowCount() > 0)
            grid_->setCurrentIndex(filtru_->index(0, coloanaCursor()));
    });
    resize(640, 420);
}

void FereastraCautare::Deschide(const QString &sql, const QString &numeLista, db::Legatura *conn, int, int,
                                const QString &valuta, std::shared_ptr<ListaAlocari> alocari, double suma, double curs,
                                const QVariant &data, int clasa, const QVariantList &valori)
{
    numeLista_ = numeLista;
    valuta_ = valuta;
    alocare_ = isAllocationList(numeLista);
    suma_ = suma;
    curs_ = curs;
    clasa_ = clasa;
    data_ = QDate();
    if (data.typeId() == QMetaType::QDate)
        data_ = data.toDate();
    else if (data.typeId() == QMetaType::QDateTime)
        data_ = data.toDateTime().date();
    else if (data.isValid() && !data.isNull() && data.toDouble() != 0)
        data_ = os::fromOleDate(data.toDouble());
    // The same list the caller holds is refilled at "Accepta"; without one, a new one is made.
    alocari_ = alocari ? alocari : std::make_shared<ListaAlocari>();

    setWindowTitle(numeLista);
    titlu_->setText(alocare_ ? QStringLiteral("%1 - %2").arg(numeLista, valuta) : numeLista);
    cmdNou_->setVisible(!alocare_ && nouOferit_);
    cmdRepartizeaza_->setVisible(alocare_);
    cmdAccepta_->setVisible(alocare_);
    model_->puneSql(sql);
    txtFiltru_->blockSignals(true);
    txtFiltru_->clear();
    txtFiltru_->blockSignals(false);
    filtru_->puneText(QString());

    stopWaiting();
    uitaAmanarea();
    std::shared_ptr<db::RowStore> rows;
    try {
        if (!conn)
            throw Eroare(err::ObiectInchis, QStringLiteral("Fereastra de cautare nu are o conexiune."),
                         QStringLiteral("FereastraCautare"));
        if (!alocare_ && peLucrator_ && conn->databasePath() != QLatin1String(":memory:")) {
            // On the worker: the popup shows now, with the wait frame, and stays answerable.
            showRows(std::make_shared<db::RowStore>(std::vector<db::ColumnInfo>{}));
            asincron_ = std::make_shared<db::Recordset>();
            completare_ = connect(conn, &db::Legatura::ExecuteComplete, this,
                                  [this](long, const Eroare *pError, int adStatus, db::Comanda *, db::Recordset *rs,
                                         db::Legatura *) {
                                      if (!asincron_ || rs != asincron_.get())
                                          return;
                                      const auto gata = asincron_;
                                      stopWaiting();
                                      if (adStatus == db::adStatusCancelled) {
                                          uitaAmanarea();
                                          return;
                                      }
                                      if (adStatus != db::adStatusOK || gata->State() != db::adStateOpen) {
                                          uitaAmanarea();
                                          QString descriere = pError ? pError->Descriere : QString();
                                          Q_EMIT MesajDeEroare(pError ? pError->Numar : err::EroareSql, descriere);
                                          return;
                                      }
                                      showRows(gata->rows());
                                      dupaRanduri();
                                  });
            asincron_->Open(sql, valori, conn, db::adOpenStatic, db::adLockReadOnly,
                            db::adCmdText | db::adAsyncExecute);
            asteapta_->show();
            veniInFata();
            return;
        }
        auto rs = conn->Execute(sql, valori);
        rows = rs->rows();
        if (!rows)
            rows = std::make_shared<db::RowStore>(std::vector<db::ColumnInfo>{});
    } catch (const Eroare &e) {
        showRows(std::make_shared<db::RowStore>(std::vector<db::ColumnInfo>{}));
        QString descriere = e.Descriere;
        Q_EMIT MesajDeEroare(e.Numar, descriere);
        return;
    }
    showRows(std::move(rows));
    if (alocare_ && !prepareAllocation())
        return;

    veniInFata();
}

// While an Enter waits for the rows, every key typed in the popup is the screen's: it is held
// before the application's key handling sees it, which would otherwise drop an Alt+letter typed
// into the filter box (a box of the popup has no buttons of the screen to press).
namespace {
class PrinzatorTaste : public QObject {
public:
    explicit PrinzatorTaste(FereastraCautare *popup, std::function<bool(QKeyEvent *)> tine)
        : QObject(popup), popup_(popup), tine_(std::move(tine))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != popup_)
            return false;
        return tine_(static_cast<QKeyEvent *>(event));
    }

private:
    FereastraCautare *popup_;
    std::function<bool(QKeyEvent *)> tine_;
};
}  // namespace

void FereastraCautare::uitaAmanarea()
{
    alegereAmanata_ = false;
    tasteAmanate_.clear();
    if (prinzator_) {
        qApp->removeEventFilter(prinzator_);
        prinzator_->deleteLater();
        prinzator_ = nullptr;
    }
}

bool FereastraCautare::amanaTasta(QKeyEvent *event)
{
    if (alocare_ || !waiting() || event->key() == Qt::Key_Escape || focusWidget() == cmdNou_)
        return false;
    if (alegereAmanata_) {
        tasteAmanate_.push_back(std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(),
                                                             event->text(), event->isAutoRepeat(),
                                                             ushort(event->count())));
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        alegereAmanata_ = true;
        if (!prinzator_) {
            // Installed last, so it sees the keys before any filter installed earlier.
            prinzator_ = new PrinzatorTaste(this, [this](QKeyEvent *e) { return amanaTasta(e); });
            qApp->installEventFilter(prinzator_);
        }
        return true;
    }
    return false;
}

void FereastraCautare::dupaRanduri()
{
    const bool alege = alegereAmanata_;
    auto taste = std::move(tasteAmanate_);
    uitaAmanarea();
    const int rand = currentRow();
    if (!alege || rand < 0) {
        // Nothing to pick: the popup stays, and what was typed after the Enter goes on
        // narrowing the rows.
        veniInFata();
        for (auto &t : taste)
            QCoreApplication::postEvent(txtFiltru_, t.release());
        return;
    }
    // The main window's handler closes the popup and moves the focus on; the keys that were
    // typed ahead follow it there. Until the window manager hands the keyboard back, the
    // application's focus may still be in the closed popup: the field is then the one the
    // handler focused in the window under it.
    pick(rand);
    QWidget *acum = QApplication::focusWidget();
    if ((!acum || acum->window() == this) && parentWidget())
        acum = parentWidget()->window()->focusWidget();
    if (!acum || acum->window() == this)
        return;
    for (auto &t : taste)
        QCoreApplication::postEvent(acum, t.release());
}

bool FereastraCautare::waiting() const
{
    return asincron_ && asincron_->State() == db::adStateExecuting;
}

void FereastraCautare::stopWaiting()
{
    if (completare_)
        disconnect(completare_);
    completare_ = {};
    if (waiting())
        asincron_->Cancel();
    asincron_.reset();
    if (asteapta_)
        asteapta_->hide();
}

void FereastraCautare::showRows(std::shared_ptr<db::RowStore> rows)
{
    model_->reset(std::move(rows), alocare_);
    if (filtru_->rowCount() > 0)
        grid_->setCurrentIndex(filtru_->index(0, coloanaCursor()));
    sizeColumns(grid_, *model_, 0, model_->rowCount());
    updateSummary();
}

int FereastraCautare::column(const QString &name) const
{
    const db::RowStore *s = model_->store();
    for (int c = 0; s && c < s->fieldCount(); ++c)
        if (faraParanteze(s->column(c).name).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool FereastraCautare::prepareAllocation()
{
    colDocument_ = column(QStringLiteral("Document"));
    colData_ = column(QStringLiteral("Data Document"));
    colEc_ = column(QStringLiteral("Ec"));
    colValoare_ = column(QStringLiteral("Valoare"));
    colCurs_ = column(QStringLiteral("Curs"));
    colSold_ = column(QStringLiteral("Sold"));
    const std::pair<int, const char *> cerute[] = {{colDocument_, "Document"}, {colData_, "Data Document"},
                                                   {colEc_, "Ec"},             {colValoare_, "Valoare"},
                                                   {colCurs_, "Curs"},         {colSold_, "Sold"}};
    for (const auto &[c, nume] : cerute) {
        if (c < 0) {
            QString descriere = QStringLiteral("Lista documentelor de alocat nu are coloana %1.").arg(QLatin1String(nume));
            Q_EMIT MesajDeEroare(err::CampNecunoscut, descriere);
            return false;
        }
    }
    // The amounts already allocated to these documents, as the caller gave them.
    for (int i = 1; i <= alocari_->NumarElemente(); ++i) {
        const RandAlocare *r = alocari_->Element(i);
        for (int rand = 0; rand < model_->randuri(); ++rand)
            if (model_->valoare(rand, colDocument_).toString().trimmed().compare(r->NrDocumentAlocat.trimmed(),
                                                                                  Qt::CaseInsensitive) == 0)
                setAllocatedAmount(rand, allocatedAmount(rand) + r->SumaAlocata);
    }
    updateSummary();
    return true;
}

void FereastraCautare::Reactiveaza()
{
    veniInFata();
}

void FereastraCautare::veniInFata()
{
    arataFereastraExterna(*this);
    txtFiltru_->setFocus();
}

void FereastraCautare::Inchide()
{
    closingByCode_ = true;
    close();
    closingByCode_ = false;
    pregatesteUrmatoarea();
}

void FereastraCautare::closeEvent(QCloseEvent *event)
{
    if (closingByCode_) {
        event->accept();
        return;
    }
    // The close box is a way out without a pick: the main window's handler closes the popup.
    event->ignore();
    cancel();
}

int FereastraCautare::rowCount() const
{
    return model_->randuri();
}

QStringList FereastraCautare::columnNames() const
{
    QStringList nume;
    const db::RowStore *s = model_->store();
    for (int c = 0; s && c < s->fieldCount(); ++c)
        nume << s->column(c).name;
    return nume;
}

QStringList FereastraCautare::cells(int rand) const
{
    QStringList celule{QString::number(rand + 1)};
    for (int c = 0; c < model_->campuri(); ++c)
        celule << textCelula(model_->valoare(rand, c));
    return celule;
}

QString FereastraCautare::joinCells(const QStringList &celule)
{
    QStringList sigure = celule;
    for (QString &c : sigure)
        c.replace(QLatin1Char(';'), QLatin1Char(','));
    return sigure.join(QLatin1Char(';'));
}

QVariant FereastraCautare::value(int rand, const QString &coloana) const
{
    const int c = column(faraParanteze(coloana));
    if (c < 0 || rand < 0 || rand >= rowCount())
        return {};
    return model_->valoare(rand, c);
}

QString FereastraCautare::filterText() const
{
    return txtFiltru_->text();
}

void FereastraCautare::setFilterText(const QString &text)
{
    txtFiltru_->setText(text);
}

QList<int> FereastraCautare::visibleRows() const
{
    QList<int> randuri;
    for (int r = 0; r < filtru_->rowCount(); ++r)
        randuri << filtru_->mapToSource(filtru_->index(r, 0)).row();
    return randuri;
}

int FereastraCautare::currentRow() const
{
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? filtru_->mapToSource(i).row() : -1;
}

void FereastraCautare::pick(int rand)
{
    if (rand < 0 || rand >= rowCount())
        return;
    const QStringList celule = cells(rand);
    Q_EMIT ApasaGrid(numeLista_, joinCells(celule), celule);
}

void FereastraCautare::askNew()
{
    Q_EMIT CevaNou(numeLista_);
}

void FereastraCautare::cancel()
{
    uitaAmanarea();
    // Escape while the statement runs stops it first; the main window's Escape handler then
    // closes the popup and enables itself, as after any Escape.
    stopWaiting();
    Q_EMIT ApasaEscape();
}

double FereastraCautare::allocatedAmount(int rand) const
{
    return rand >= 0 && rand < rowCount() && alocare_ ? model_->suma(rand) : 0.0;
}

double FereastraCautare::totalAllocated() const
{
    double total = 0;
    for (int r = 0; alocare_ && r < rowCount(); ++r)
        total += model_->suma(r);
    return total;
}

void FereastraCautare::setAllocatedAmount(int rand, double suma)
{
    if (!alocare_ || rand < 0 || rand >= rowCount())
        return;
    const double sold = std::max(0.0, model_->valoare(rand, colSold_).toDouble());
    double ramas = suma_ - (totalAllocated() - model_->suma(rand));
    if (ramas < Nimic)
        ramas = 0;
    model_->puneSuma(rand, std::clamp(suma, 0.0, std::min(sold, ramas)));
    updateSummary();
}

void FereastraCautare::spread()
{
    if (!alocare_)
        return;
    // Only the documents the list shows take the amount: a filter narrowed to one document
    // must not hand the amount to the older ones it hides. Hidden rows keep what they hold.
    const QList<int> randuri = visibleRows();
    for (int r : randuri)
        model_->puneSuma(r, 0.0);
    for (int r : randuri)
        setAllocatedAmount(r, suma_);
    updateSummary();
}

void FereastraCautare::accept()
{
    if (!alocare_)
        return;
    editare_->Termina();   // an amount still being typed counts
    alocari_->Goleste();
    int pozitie = 0;
    for (int r = 0; r < rowCount(); ++r) {
        const double suma = model_->suma(r);
        if (suma == 0)
            continue;
        const QString textData = model_->valoare(r, colData_).toString().trimmed();
        QDate data = QDate::fromString(textData, QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid())
            data = QDate::fromString(textData.left(10), Qt::ISODate);
        alocari_->Adauga(++pozitie, model_->valoare(r, colDocument_).toString().trimmed(), suma,
                         model_->valoare(r, colCurs_).toDouble(), model_->valoare(r, colValoare_).toDouble(), data,
                         model_->valoare(r, colEc_).toInt(), QString());
    }
    const double ramas = suma_ - totalAllocated();
    if (ramas >= Nimic)
        alocari_->Adauga(++pozitie, QStringLiteral("NEREPARTIZAT"), ramas, curs_, suma_, data_, clasa_, QString());
    Q_EMIT CevaNou(numeLista_);
}

void FereastraCautare::updateSummary()
{
    if (!alocare_) {
        // The rows the filter box leaves shown.
        rezumat_->setText(QStringLiteral("%1 randuri").arg(filtru_->rowCount()));
        return;
    }
    rezumat_->setText(QStringLiteral("De repartizat: %1   Alocat: %2   Ramas: %3")
                          .arg(os::formatVB(suma_, FormatSuma), os::formatVB(totalAllocated(), FormatSuma),
                               os::formatVB(std::abs(suma_ - totalAllocated()) < Nimic ? 0.0 : suma_ - totalAllocated(),
                                            FormatSuma)));
}

void FereastraCautare::moveCursor(int steps)
{
    const int n = filtru_->rowCount();
    if (n == 0)
        return;
    const int acum = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    grid_->setCurrentIndex(filtru_->index(std::clamp(acum + steps, 0, n - 1), coloanaCursor()));
}

int FereastraCautare::coloanaCursor() const
{
    // While allocating, the cursor stands on the amount column, so that a typed number goes
    // straight into the document it is on; a lookup keeps it on the first column.
    return alocare_ ? model_->campuri() : 0;
}

void FereastraCautare::keyPressEvent(QKeyEvent *event)
{
    if (amanaTasta(event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Insert:
        if (!alocare_) {
            if (nouOferit_)
                askNew();
            return;
        }
        break;
    case Qt::Key_F5:
        if (alocare_) {
            spread();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus; elsewhere it picks the current row.
        if (alocare_) {
            if (focusWidget() == cmdAccepta_)
                accept();
            else if (focusWidget() == cmdRepartizeaza_)
                spread();
        } else if (focusWidget() == cmdNou_) {
            if (nouOferit_)
                askNew();
        } else {
            pick(currentRow());
        }
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool FereastraCautare::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (amanaTasta(key))
        return true;
    if (watched == txtFiltru_) {
        // The rows move under the cursor keys while the filter box keeps the focus.
        switch (key->key()) {
        case Qt::Key_Up: moveCursor(-1); return true;
        case Qt::Key_Down: moveCursor(1); return true;
        case Qt::Key_PageUp: moveCursor(-10); return true;
        case Qt::Key_PageDown: moveCursor(10); return true;
        default: break;
        }
        if (key->text() == QLatin1String("'") || key->text() == QLatin1String(";"))
            return true;
    } else if (watched == grid_ && !alocare_ && tastaDeFiltru(key)) {
        // A lookup's rows take no text: what the user types in them narrows the rows, as it
        // does in the filter box, which takes the focus back with the key.
        txtFiltru_->setFocus();
        QCoreApplication::sendEvent(txtFiltru_, key);
        return true;
    }
    // An amount being edited in the grid has the focus in its own editor, which keeps Enter and
    // Escape for itself; these are the keys of the window.
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_F5:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keyPressEvent(key);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform::components
