#include "platform/linegrids/grilavamala.h"

#include "platform/os/eroare.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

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

GrilaVamala::GrilaVamala(QWidget *parent) : QFrame(parent), ControlEvents<GrilaVamala>(this)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabel_ = new QTableWidget(0, 4, this);
    tabel_->setHorizontalHeaderLabels(
        {QStringLiteral("Cod Vamal"), QStringLiteral("Cantitate"), QStringLiteral("Valoare"), QStringLiteral("Taxe (Lei)")});
    tabel_->horizontalHeader()->setStretchLastSection(true);
    tabel_->verticalHeader()->hide();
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
    const QLocale loc;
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
        celula(1, loc.toString(t.Cantitate, 'f', 2), false);
        celula(2, loc.toString(t.Valoare, 'f', 2), false);
        celula(3, QString::number(t.Taxa, 'f', 2), true);
    }
    show();
    raise();
    tabel_->setCurrentCell(0, 3);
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
    if (QTableWidgetItem *item = tabel_->item(rand - 1, 3))
        item->setText(QString::number(taxaLei, 'f', 2));
}

void GrilaVamala::citesteTaxele()
{
    if (!totaluri_ || numaiCitire_)
        return;
    for (int i = 1; i <= totaluri_->NumarElemente(); ++i) {
        bool ok = false;
        const QString text = tabel_->item(i - 1, 3) ? tabel_->item(i - 1, 3)->text().trimmed() : QString();
        double v = text.toDouble(&ok);
        if (!ok)
            v = QLocale().toDouble(text, &ok);
        if (ok)
            totaluri_->Element(i).Taxa = v;
    }
}

void GrilaVamala::Confirma()
{
    citesteTaxele();
    hide();
    Q_EMIT TaxeConfirmate(totaluri_);
}

// Keys typed while a cell is being edited go to the cell's editor, not to the table: these are
// the table's own keys between edits.
bool GrilaVamala::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabel_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F10 ||
            ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && tabel_->currentRow() == tabel_->rowCount() - 1)) {
            Confirma();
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
