/*
 * Fills a two-column table from one query and turns the user's choice into signals. Deschide reads
 * the rates into cotatii_ and copies them to tabel_ row for row, so a table row number is also an
 * index into the list. Enter and a double click go through accepta, Escape and closing through
 * renunta; both end in termina, which terminat_ lets act once per opening. Each Deschide empties
 * the list and rearms that flag.
 */
#include "shell/selectorcotatie.h"

#include "platform/components/fereastraexterna.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell {

using namespace platform;
using namespace platform::components;

namespace {

QDate dataDin(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Numbers count days from 30 December 1899 and lose their fraction: 45000.75 gives 15 March
    // 2023. Text that is neither a number nor an ISO date ends as an invalid date.
    bool ok = false;
    const double zile = v.toDouble(&ok);
    if (ok)
        return QDate(1899, 12, 30).addDays(qint64(zile));
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

}  // namespace

SelectorCotatie::SelectorCotatie(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SelectorCotatie"));
    setWindowTitle(QStringLiteral("Curs Valutar"));
    auto *layout = new QVBoxLayout(this);
    titlu_ = new QLabel(this);
    tabel_ = new QTableWidget(0, 2, this);
    tabel_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Curs")});
    tabel_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabel_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabel_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabel_->verticalHeader()->hide();
    layout->addWidget(titlu_);
    layout->addWidget(tabel_);
    connect(tabel_, &QTableWidget::cellDoubleClicked, this, [this] { accepta(); });
    resize(320, 360);
}

void SelectorCotatie::Deschide(platform::db::Legatura &legatura, const QString &valuta, const QVariant &data)
{
    cotatii_.clear();
    terminat_ = false;
    titlu_->setText(valuta);
    try {
        // The currency must be one of the table's own column names; it is then quoted as one.
        auto coloane = legatura.Execute(QStringLiteral("SELECT * FROM [Curs Valutar] LIMIT 0"));
        QString coloana;
        for (int c = 2; c < coloane->Fields().Count(); ++c)
            if (coloane->Fields(c).Name().compare(valuta, Qt::CaseInsensitive) == 0)
                coloana = coloane->Fields(c).Name();
        if (!coloana.isEmpty()) {
            auto rs = legatura.Execute(QStringLiteral("SELECT Data, [%1] FROM [Curs Valutar] WHERE [%1] IS NOT NULL"
                                                      " ORDER BY Data DESC").arg(coloana));
            for (; !rs->Eof(); rs->MoveNext())
                cotatii_.append({QDate::fromString(rs->Fields(0).Value().toString().left(10), Qt::ISODate),
                                 rs->Fields(1).Value().toDouble()});
        }
    } catch (const platform::Eroare &) {
        // A failure halfway drops the rows already read; the window still opens, with an empty
        // list.
        cotatii_.clear();
    }
    tabel_->setRowCount(int(cotatii_.size()));
    const QDate zi = dataDin(data);
    int ales = cotatii_.isEmpty() ? -1 : 0;
    // Dates descend, so the row wanted is the first one not after zi: with 10, 7 and 3 May listed,
    // 8 May picks row 1. An invalid date, or one older than every rate, leaves row 0, the newest.
    for (int r = 0; r < cotatii_.size(); ++r) {
        tabel_->setItem(r, 0, new QTableWidgetItem(cotatii_[r].first.toString(QStringLiteral("dd/MM/yyyy"))));
        tabel_->setItem(r, 1, new QTableWidgetItem(QString::number(cotatii_[r].second, 'f', 4)));
        if (zi.isValid() && cotatii_[r].first <= zi && (ales <= 0 || cotatii_[ales].first > zi) &&
            (r == 0 || cotatii_[r - 1].first > zi))
            ales = r;
    }
    alege(ales);
    arataFereastraExterna(*this);
    tabel_->setFocus();
}

int SelectorCotatie::randAles() const
{
    return tabel_->currentRow();
}

void SelectorCotatie::alege(int rand)
{
    if (rand >= 0 && rand < tabel_->rowCount())
        tabel_->setCurrentCell(rand, 0);
}

void SelectorCotatie::accepta()
{
    // With no valid row, as in an empty list, accepting ends like renunta, and termina never
    // indexes outside cotatii_.
    termina(randAles() >= 0 && randAles() < cotatii_.size());
}

void SelectorCotatie::renunta()
{
    termina(false);
}

void SelectorCotatie::termina(bool cuCurs)
{
    if (terminat_)
        return;
    // Set before the signals, so a slot that closes the window comes back through closeEvent
    // without a second FaUnload. The rate is likewise copied out before any slot can change the
    // list.
    terminat_ = true;
    const double curs = cuCurs ? cotatii_.at(randAles()).second : 0.0;
    hide();
    if (cuCurs)
        Q_EMIT IesireCuCurs(curs);
    Q_EMIT FaUnload();
}

void SelectorCotatie::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accepta();
    else if (event->key() == Qt::Key_Escape)
        renunta();
    else
        QWidget::keyPressEvent(event);
}

void SelectorCotatie::closeEvent(QCloseEvent *event)
{
    event->accept();
    renunta();
}

}  // namespace shell
