// The line grid's state and view: the columns, the flags the screens set, the current cell and
// the editor laid over it, the cell texts, and the fills that put off layouts and totals. The
// keys are in grilaliniibaza_taste.cpp, the commit of a typed cell in grilaliniibaza_celule.cpp,
// the lines put in, inserted and deleted in grilaliniibaza_linii.cpp.
#include "platform/linegrids/grilaliniibaza.h"

#include "platform/linegrids/desencelule.h"
#include "platform/linegrids/grilaliniibaza_model.h"
#include "platform/linegrids/politicastoc.h"
#include "platform/os/vbruntime.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace platform::linegrids {

namespace {

QString scrieNumar(double valoare, int zecimale)
{
    QString t = QString::number(valoare, 'f', zecimale);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

// A line's value is an amount: grouped in thousands with its decimals kept, as the totals beside
// the grid and the document lists write it ("#,##0.00").
QString scrieValoare(double valoare, int zecimale)
{
    QString format = QStringLiteral("#,##0");
    if (zecimale > 0)
        format += QLatin1Char('.') + QString(zecimale, QLatin1Char('0'));
    return platform::os::formatVB(valoare, format);
}

// The line numbers down the left side. Qt sizes a header from the widest of its first and last
// hundred sections, measuring each text again whenever a line comes or goes (every line the
// user adds, every fill of a long document); here the sections are the numbers 1..n, so the
// first and the last give the same width.
class NumereLinii : public QHeaderView {
public:
    explicit NumereLinii(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        const int n = count();
        QSize size = n == 0 ? QHeaderView::sizeHint()
                            : sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(n - 1));
        if (!titlu.isEmpty())
            size.setWidth(std::max(size.width(), fontMetrics().horizontalAdvance(titlu) + 8));
        if (latimeFixa > 0)
            size.setWidth(latimeFixa);
        return size;
    }

    QString titlu;       // the heading above the numbers, in the view's corner
    int latimeFixa = 0;  // set when the screen's captions above the grid decide the width
};

// The view's corner, above the line numbers, shows their heading as a column heading.
class ColtNumere : public QObject {
public:
    ColtNumere(QAbstractButton *colt, NumereLinii *numere) : QObject(colt), colt_(colt), numere_(numere)
    {
        colt->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || numere_->titlu.isEmpty())
            return false;
        QStyleOptionHeader opt;
        opt.initFrom(colt_);
        opt.rect = colt_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.text = numere_->titlu;
        opt.textAlignment = Qt::AlignCenter;
        QPainter painter(colt_);
        colt_->style()->drawControl(QStyle::CE_Header, &opt, &painter, colt_);
        return true;
    }

private:
    QAbstractButton *colt_;
    NumereLinii *numere_;
};

}  // namespace

GrilaLiniiBaza::GrilaLiniiBaza(QWidget *parent)
    : QFrame(parent), ControlEvents<GrilaLiniiBaza>(this), linii_(std::make_shared<ColectieRanduri>())
{
    construieste();
}

GrilaLiniiBaza::~GrilaLiniiBaza()
{
    // The collection may outlive the grid (the screens keep it): it must not call back.
    QObject::disconnect(linii_.get(), nullptr, this, nullptr);
    // The view reads the model, which reads the columns: both go before the members do, and the
    // editor's last events (focus, hiding) no longer reach this half-destroyed grid.
    editor_->removeEventFilter(this);
    QObject::disconnect(view_, nullptr, this, nullptr);
    delete view_;
    delete model_;
}

void GrilaLiniiBaza::construieste()
{
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("vedere"));
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    auto *numere = new NumereLinii(view_);
    view_->setVerticalHeader(numere);
    if (auto *colt = view_->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        new ColtNumere(colt, numere);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    layout->addWidget(view_);
    model_ = new LineGridTableModel(this);
    view_->setModel(model_);
    view_->setItemDelegate(new DesenCelule(view_));

    editor_ = new QLineEdit(view_->viewport());
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    setFocusProxy(editor_);

    QObject::connect(linii_.get(), &ColectieRanduri::Schimbata, this, [this] { reaseaza(); });
    QObject::connect(view_, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (!activ_ || !index.isValid())
            return;
        if (comite()) {
            mergiLa(index.row() + 1, index.column());
            editor_->setFocus(Qt::MouseFocusReason);
        }
    });
}

void GrilaLiniiBaza::setColoane(QList<Coloana> coloane)
{
    coloane_ = std::move(coloane);
    model_->reseteaza();
    for (int i = 0; i < coloane_.size(); ++i)
        view_->setColumnWidth(i, coloane_[i].latime);
}

void GrilaLiniiBaza::setTitluNumere(const QString &titlu)
{
    auto *numere = static_cast<NumereLinii *>(view_->verticalHeader());
    numere->titlu = titlu;
    if (auto *colt = view_->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        colt->setText(titlu);   // what a screen reader reads there
        colt->update();
    }
    numere->updateGeometry();
    view_->updateGeometry();
    view_->doItemsLayout();
}

void GrilaLiniiBaza::setTitluriDeasupra(const QList<QWidget *> &titluri)
{
    titluriDeasupra_.clear();
    for (QWidget *t : titluri)
        titluriDeasupra_.append(t);
    view_->horizontalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    aliniazaLaTitluri();
}

void GrilaLiniiBaza::aliniazaLaTitluri()
{
    if (titluriDeasupra_.size() < 2)
        return;
    QWidget *fereastra = window();
    const int stangaGrilei = mapTo(fereastra, QPoint()).x();
    QList<int> margini;   // each caption's left edge, from the grid's left edge
    for (const QPointer<QWidget> &t : std::as_const(titluriDeasupra_)) {
        if (!t || t->window() != fereastra)
            return;
        margini.append(t->mapTo(fereastra, QPoint()).x() - stangaGrilei);
    }
    auto *numere = static_cast<NumereLinii *>(view_->verticalHeader());
    const int stangaNumerelor = view_->mapTo(this, QPoint()).x() + view_->frameWidth();
    numere->latimeFixa = std::max(16, margini[1] - stangaNumerelor);
    numere->updateGeometry();
    view_->doItemsLayout();
    for (int i = 1; i + 1 < margini.size() && i - 1 < NumarColoane(); ++i)
        view_->setColumnWidth(i - 1, std::max(10, margini[i + 1] - margini[i]));
    aranjeazaEditorul();
}

void GrilaLiniiBaza::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    aliniazaLaTitluri();
}

void GrilaLiniiBaza::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    aliniazaLaTitluri();
}

QString GrilaLiniiBaza::titluNumere() const
{
    return static_cast<NumereLinii *>(view_->verticalHeader())->titlu;
}

void GrilaLiniiBaza::inregistreaza(const QString &nume, QVariantList argumente)
{
    apeluri_.append({nume, std::move(argumente)});
}

void GrilaLiniiBaza::setNrLiniiDoc(int n)
{
    inregistreaza(QStringLiteral("NrLiniiDoc"), {n});
    nrLiniiDoc_ = n;
}

void GrilaLiniiBaza::setClasaDoc(quint8 clasa)
{
    inregistreaza(QStringLiteral("ClasaDoc"), {int(clasa)});
    clasaDoc_ = clasa;
}

void GrilaLiniiBaza::setVizualizeaza(bool on)
{
    inregistreaza(QStringLiteral("vizualizeaza"), {on});
    vizualizeaza_ = on;
}

void GrilaLiniiBaza::Vizul()
{
    inregistreaza(QStringLiteral("Vizul"), {});
    // Read-only lines on the application's grey, not on the form's own background: the forms
    // are black and the lines' text is dark, so the form's colour would hide every line.
    // Back to editable lines (a new document after a view-only one), the view takes again the
    // colours it had before its first view-only turn.
    if (!paletaEditabila_)
        paletaEditabila_ = view_->palette();
    QPalette p = *paletaEditabila_;
    if (vizualizeaza_)
        p.setColor(QPalette::Base, QPalette().color(QPalette::Window));
    view_->setPalette(p);
    aranjeazaEditorul();
}

void GrilaLiniiBaza::Activeaza(bool on)
{
    inregistreaza(QStringLiteral("Activeaza"), {on});
    activ_ = on;
    // Stopped line work is no disabled control: the grid keeps the look it has when its editor
    // is freshly opened (a disabled view would turn the lines grey after every save), and only
    // stops taking the focus, the keys and the clicks until it is given back its work.
    editor_->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (on) {
        Foc(coloana_);
        return;
    }
    editor_->setReadOnly(true);
    if (editor_->hasFocus())
        editor_->clearFocus();
}

void GrilaLiniiBaza::Foc(int col)
{
    inregistreaza(QStringLiteral("Foc"), {col});
    if (linie_ == 0 && linii_->NumarElemente() > 0)
        linie_ = 1;
    coloana_ = qBound(0, coloanaDeFoc(col), qMax(0, NumarColoane() - 1));
    aranjeazaEditorul();
    if (activ_)
        editor_->setFocus(Qt::OtherFocusReason);
}
void GrilaLiniiBaza::IncheieIncarcarea()
{
    inregistreaza(QStringLiteral("IncheieIncarcarea"), {});
    linii_->setModificat(false);
    reafiseaza();
}

RandDocument *GrilaLiniiBaza::randCurent() const
{
    return linie_ > 0 && linie_ <= linii_->NumarElemente() ? linii_->Element(linie_) : nullptr;
}

QString GrilaLiniiBaza::textCelula(const RandDocument &rand, int col) const
{
    const Coloana &c = coloane_.at(col);
    if (linieDeText(rand))
        return c.camp == Camp::Denumire || c.camp == Camp::Text ? rand.Text() : QString();
    // A blank line shows nothing but what is typed to fill it, and its kind where lines have one
    // (a new technical-sheet line is a material until told otherwise).
    if (linieGoala(rand) && c.camp != Camp::Cod && c.camp != Camp::Denumire && c.camp != Camp::Text)
        return {};
    switch (c.camp) {
    case Camp::Cod: return rand.CodProdus();
    case Camp::Denumire: return rand.DenumireProdus();
    case Camp::Text: return rand.Text();
    case Camp::Cantitate: return scrieNumar(rand.Cantitate(), c.zecimale);
    case Camp::Pret: return scrieNumar(rand.Pret(), c.zecimale);
    case Camp::Discount: return scrieNumar(rand.Discount(), c.zecimale);
    case Camp::Tva: return scrieNumar(rand.Tva(), c.zecimale);
    case Camp::Valoare: return scrieValoare(rand.Valoare(), c.zecimale);
    case Camp::Accize: return scrieNumar(rand.Accize(), c.zecimale);
    case Camp::FlagC: return rand.FlagC() != 0 ? QStringLiteral("1") : QString();
    case Camp::Valuta: return rand.Text();
    }
    return {};
}

bool GrilaLiniiBaza::celulaEditabila(const RandDocument &rand, int col) const
{
    const Camp camp = coloane_.at(col).camp;
    if (linieDeText(rand) || linieTextInLucru_ == rand.Crt())
        return camp == Camp::Denumire || camp == Camp::Text;
    if (linieGoala(rand))
        return camp == Camp::Cod || camp == Camp::Denumire;
    // A product line keeps its product: a new product is a new line.
    return camp != Camp::Cod && camp != Camp::Denumire;
}

bool GrilaLiniiBaza::editabila(int crt, int col) const
{
    if (vizualizeaza_ || crt < 1 || crt > linii_->NumarElemente() || col < 0 || col >= NumarColoane())
        return false;
    return coloane_.at(col).editabila && celulaEditabila(*linii_->Element(crt), col);
}

int GrilaLiniiBaza::semnStoc(const RandDocument &rand) const { return SemnMiscareStoc(clasaDoc_, rand.Fel()); }

void GrilaLiniiBaza::aranjeazaEditorul(Asezare asezare)
{
    if (linie_ < 1 || linie_ > linii_->NumarElemente() || NumarColoane() == 0) {
        editor_->hide();
        return;
    }
    if (asezare == Asezare::Acum)
        aseazaEditorul();
    else
        amanaAsezarea();
    editor_->setReadOnly(!activ_ || !editabila(linie_, coloana_));
    // The cell keeps its column's alignment under the editor, while typing and after the lines end.
    editor_->setAlignment(LineGridTableModel::aliniere(coloane_.at(coloana_).camp));
    // The same text again, all of it selected (a line added or changed elsewhere), is left as it
    // stands: set and selected anew, it is laid out anew, once for every line a screen adds.
    const QString text = textCelula(*linii_->Element(linie_), coloana_);
    if (editor_->text() != text)
        editor_->setText(text);
    if (editor_->selectionStart() != 0 || editor_->selectionLength() != text.size())
        editor_->selectAll();
    editor_->show();
}

// The cell's place wants the view laid out for the new line count, and each such layout posts
// the scroll bars a call of their own. A screen that adds its lines one by one through the
// collection would lay the view out once per line: the editor goes over its cell once the lines
// stop coming, in one posted call, and the view lays itself out once.
void GrilaLiniiBaza::amanaAsezarea()
{
    if (asezareAmanata_)
        return;
    asezareAmanata_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            asezareAmanata_ = false;
            aseazaEditorul();
        },
        Qt::QueuedConnection);
}

void GrilaLiniiBaza::aseazaEditorul()
{
    if (linie_ < 1 || linie_ > linii_->NumarElemente() || NumarColoane() == 0)
        return;
    const QModelIndex index = model_->index(linie_ - 1, coloana_);
    // A view whose lines changed is laid out first (visualRect does what is pending): the
    // scroll bars learn the new line count, else the scroll stops at the old range.
    view_->visualRect(index);
    view_->scrollTo(index);
    editor_->setGeometry(view_->visualRect(index));
}

void GrilaLiniiBaza::reaseaza()
{
    if (umplere_ > 0) {
        reasezareAmanata_ = true;
        return;
    }
    model_->reseteaza();
    const int n = linii_->NumarElemente();
    if (linie_ > n)
        linie_ = n;
    if (linie_ == 0 && n > 0)
        linie_ = 1;
    aranjeazaEditorul(Asezare::Amanata);
}

void GrilaLiniiBaza::reafiseaza()
{
    if (umplere_ > 0) {
        reafisareAmanata_ = true;
        return;
    }
    model_->celuleSchimbate();
    aranjeazaEditorul();
}

void GrilaLiniiBaza::incepeUmplerea() { ++umplere_; }

void GrilaLiniiBaza::incheieUmplerea()
{
    if (umplere_ == 0 || --umplere_ > 0)
        return;
    const bool reaseaza_ = std::exchange(reasezareAmanata_, false);
    const bool reafiseaza_ = std::exchange(reafisareAmanata_, false);
    const bool totaluri_ = std::exchange(totaluriAmanate_, false);
    if (reaseaza_)
        reaseaza();
    else if (reafiseaza_)
        reafiseaza();
    if (totaluri_)
        semnaleazaTotaluri();
}

void GrilaLiniiBaza::renumeroteaza()
{
    for (int i = 1; i <= linii_->NumarElemente(); ++i)
        linii_->Element(i)->setCrt(i);
}

void GrilaLiniiBaza::semnaleazaTotaluri()
{
    if (umplere_ > 0) {
        totaluriAmanate_ = true;
        return;
    }
    totaluri();
}

void GrilaLiniiBaza::mergiLa(int crt, int col)
{
    linie_ = qBound(linii_->NumarElemente() > 0 ? 1 : 0, crt, linii_->NumarElemente());
    coloana_ = qBound(0, col, qMax(0, NumarColoane() - 1));
    aranjeazaEditorul();
}

QString GrilaLiniiBaza::textEditor() const { return editor_->text(); }

void GrilaLiniiBaza::setTextEditor(const QString &text)
{
    if (!editor_->isReadOnly())
        editor_->setText(text);
}
int GrilaLiniiBaza::coloanaCampului(Camp camp) const
{
    for (int i = 0; i < coloane_.size(); ++i)
        if (coloane_[i].camp == camp)
            return i;
    return -1;
}
}  // namespace platform::linegrids
