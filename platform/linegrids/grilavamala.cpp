#include "platform/linegrids/grilavamala.h"

#include "platform/controls/sumatext.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"
#include "platform/os/vbruntime.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace platform::linegrids {

void TotaluriVamale::Adauga(const QString &Cod, double Cantitate, double Valoare, double Taxa, const QString &Text)
{
    randuri_.push_back(TotalVamal{Cod, Cantitate, Valoare, Taxa, Text});
}

TotalVamal &TotaluriVamale::Element(int i)
{
    if (i < 1 || i > NumarElemente())
        throw platform::Eroare(9, QStringLiteral("Subscript out of range"), QStringLiteral("TotaluriVamale"));
    return randuri_[std::size_t(i - 1)];
}

const TotalVamal &TotaluriVamale::Element(int i) const
{
    return const_cast<TotaluriVamale *>(this)->Element(i);
}

namespace {

constexpr int ColoanaTaxa = 3;
// Typing on the focused duty starts its edit, as in every line grid. F2 is no edit key here:
// the screens keep it for their own window.
constexpr QAbstractItemView::EditTriggers TasteEditare =
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked;

QString scrieTaxa(double taxa) { return QString::number(taxa, 'f', 2); }

// A typed duty, read by the one number reader; empty is 0.
std::optional<double> citesteTaxa(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::optional<double>(0.0) : platform::os::citesteNumar(t);
}

// The duty cell's editor. A duty it cannot read is never written: the cell keeps its duty and
// the user is told. Enter (or F10) takes a readable duty at once and lets the grid move on or
// confirm, so one key does what the user means; Escape drops the typing as in any cell.
class EditorTaxa : public QStyledItemDelegate {
public:
    EditorTaxa(QObject *parent, std::function<void(int row, double taxa)> ia, std::function<void(int row)> refuza,
               std::function<void(int key)> dupaTasta)
        : QStyledItemDelegate(parent), ia_(std::move(ia)), refuza_(std::move(refuza)), dupaTasta_(std::move(dupaTasta))
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            return;
        const std::optional<double> taxa = citesteTaxa(edit->text());
        if (!taxa) {
            // Left by a click or the focus: the message comes once the editor is gone.
            QMetaObject::invokeMethod(parent(), [refuza = refuza_, row = index.row()] { refuza(row); }, Qt::QueuedConnection);
            return;
        }
        model->setData(index, scrieTaxa(*taxa));
        ia_(index.row(), *taxa);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F10) {
                const bool citita = citesteTaxa(edit->text()).has_value();
                if (citita)
                    Q_EMIT commitData(edit);
                Q_EMIT closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
                if (citita)
                    dupaTasta_(key);
                else
                    refuza_(-1);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(int, double)> ia_;
    std::function<void(int)> refuza_;
    std::function<void(int)> dupaTasta_;
};

}  // namespace

GrilaVamala::GrilaVamala(QWidget *parent) : QFrame(parent), ControlEvents<GrilaVamala>(this)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabel_ = new QTableWidget(0, 4, this);
    tabel_->setHorizontalHeaderLabels(
        {QStringLiteral("Cod Vamal"), QStringLiteral("Cantitate"), QStringLiteral("Valoare"), QStringLiteral("Taxe (Lei)")});
    tabel_->horizontalHeader()->setStretchLastSection(true);
    tabel_->verticalHeader()->hide();
    tabel_->setEditTriggers(TasteEditare);
    tabel_->setItemDelegate(new EditorTaxa(
        tabel_,
        [this](int row, double taxa) {
            if (totaluri_ && !numaiCitire_ && row < totaluri_->NumarElemente())
                totaluri_->Element(row + 1).Taxa = taxa;
        },
        [this](int row) { taxaRefuzata(row); }, [this](int key) { dupaEditare(key); }));
    tabel_->installEventFilter(this);
    layout->addWidget(tabel_);
    setFocusProxy(tabel_);
}

void GrilaVamala::ArataTotaluri(std::shared_ptr<TotaluriVamale> totaluri, const QString &valuta, double curs)
{
    totaluri_ = std::move(totaluri);
    curs_ = curs;
    numaiCitire_ = false;
    tabel_->setRowCount(totaluri_ ? totaluri_->NumarElemente() : 0);
    tabel_->horizontalHeaderItem(2)->setText(QStringLiteral("Valoare ") + valuta);
    for (int i = 1; totaluri_ && i <= totaluri_->NumarElemente(); ++i) {
        TotalVamal &t = totaluri_->Element(i);
        // The lines hold their duties in the currency; the user works in lei.
        t.Taxa *= curs_;
        auto celula = [&](int col, const QString &text, bool editabila) {
            auto *item = new QTableWidgetItem(text);
            if (!editabila)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            tabel_->setItem(i - 1, col, item);
        };
        celula(0, t.Cod, false);
        celula(1, platform::os::formatVB(t.Cantitate, QStringLiteral("#,##0.00")), false);
        celula(2, platform::os::formatVB(t.Valoare, QStringLiteral("#,##0.00")), false);
        celula(ColoanaTaxa, scrieTaxa(t.Taxa), true);
    }
    show();
    raise();
    tabel_->setEditTriggers(TasteEditare);   // a read-only showing before is over
    tabel_->setCurrentCell(0, ColoanaTaxa);
    tabel_->setFocus();
}

void GrilaVamala::NumaiCitire()
{
    numaiCitire_ = true;
    tabel_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void GrilaVamala::setTaxa(int rand, double taxaLei)
{
    if (!totaluri_ || numaiCitire_)
        return;
    totaluri_->Element(rand).Taxa = taxaLei;
    if (QTableWidgetItem *item = tabel_->item(rand - 1, ColoanaTaxa))
        item->setText(scrieTaxa(taxaLei));
}

// A duty the editor could not read: the user is told what a number may hold, and the duty's
// cell has the focus again for a new try (row -1: the current one).
void GrilaVamala::taxaRefuzata(int row)
{
    const QPointer<QTableWidget> tabel = tabel_;
    controls::spuneNumarNecitit();
    if (tabel && isVisible()) {
        tabel->setCurrentCell(row >= 0 ? row : tabel->currentRow(), ColoanaTaxa);
        tabel->setFocus();
    }
}

// After Enter or F10 in a duty's editor (the duty already taken): Enter moves down, and on the
// last row confirms, as it does between edits; F10 confirms.
void GrilaVamala::dupaEditare(int key)
{
    if (key == Qt::Key_F10 || tabel_->currentRow() == tabel_->rowCount() - 1)
        Confirma();
    else
        tabel_->setCurrentCell(tabel_->currentRow() + 1, ColoanaTaxa);
}

void GrilaVamala::Confirma()
{
    hide();
    Q_EMIT TaxeConfirmate(totaluri_);
}

// Keys typed while a cell is being edited go to the cell's editor, not to the table: these are
// the table's own keys between edits.
bool GrilaVamala::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabel_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F10 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            dupaEditare(k->key());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            hide();
            Q_EMIT Renuntat();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace platform::linegrids
