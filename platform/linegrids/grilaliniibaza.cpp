#include "platform/linegrids/grilaliniibaza.h"

#include "platform/controls/sumatext.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/politicastoc.h"
#include "platform/os/numar.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace platform::linegrids {

namespace vbKey = platform::forms::vbKey;
using platform::forms::AltMask;
using platform::forms::CtrlMask;
using platform::forms::ShiftMask;

// The view's model: the grid's lines as cells, read through the grid's own cell texts.
class LineGridTableModel : public QAbstractTableModel {
public:
    explicit LineGridTableModel(GrilaLiniiBaza *grila) : QAbstractTableModel(grila), grila_(grila) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grila_->Linii()->NumarElemente();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : grila_->NumarColoane();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const RandDocument &rand = *grila_->Linii()->Element(index.row() + 1);
        if (role == Qt::DisplayRole)
            return grila_->textCelula(rand, index.column());
        if (role == Qt::TextAlignmentRole) {
            const auto camp = grila_->coloana(index.column()).camp;
            const bool text = camp == GrilaLiniiBaza::Camp::Cod || camp == GrilaLiniiBaza::Camp::Denumire ||
                              camp == GrilaLiniiBaza::Camp::Text || camp == GrilaLiniiBaza::Camp::Valuta;
            return QVariant::fromValue(Qt::AlignVCenter | (text ? Qt::AlignLeft : Qt::AlignRight));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return section < grila_->NumarColoane() ? grila_->coloana(section).titlu : QString();
        return section + 1;
    }
    void reseteaza()
    {
        beginResetModel();
        endResetModel();
    }
    void celuleSchimbate()
    {
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    GrilaLiniiBaza *grila_;
};

namespace {

// A typed cell: empty is 0; otherwise the one number reader, with the grid's own grouped form
// ("1,234.50") read back too.
bool citesteNumar(const QString &text, double &valoare)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty()) {
        valoare = 0;
        return true;
    }
    const std::optional<double> citit = platform::os::citesteNumar(t, true);
    valoare = citit.value_or(0.0);
    return citit.has_value();
}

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

bool egale(double a, double b) { return std::fabs(a - b) < 1e-9; }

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
        if (n == 0)
            return QHeaderView::sizeHint();
        return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(n - 1));
    }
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
    view_->setVerticalHeader(new NumereLinii(view_));
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    layout->addWidget(view_);
    model_ = new LineGridTableModel(this);
    view_->setModel(model_);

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
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, vizualizeaza_ ? palette().color(QPalette::Window) : QPalette().color(QPalette::Base));
    view_->setPalette(p);
    aranjeazaEditorul();
}

void GrilaLiniiBaza::Activeaza(bool on)
{
    inregistreaza(QStringLiteral("Activeaza"), {on});
    activ_ = on;
    setEnabled(on);
    if (on)
        Foc(coloana_);
}

void GrilaLiniiBaza::Foc(int col)
{
    inregistreaza(QStringLiteral("Foc"), {col});
    if (linie_ == 0 && linii_->NumarElemente() > 0)
        linie_ = 1;
    coloana_ = qBound(0, col, qMax(0, NumarColoane() - 1));
    aranjeazaEditorul();
    if (activ_)
        editor_->setFocus(Qt::OtherFocusReason);
}

QList<int> GrilaLiniiBaza::liniiFaraCantitate() const
{
    QList<int> fara;
    for (int i = 1; i <= linii_->NumarElemente(); ++i) {
        const RandDocument *r = linii_->Element(i);
        if (r->CodProdus().isEmpty())
            continue;
        if (r->Cantitate() != 0)
            return {};
        fara << r->Crt();
    }
    return fara;
}

QString GrilaLiniiBaza::mesajLiniiFaraCantitate(const QList<int> &linii)
{
    QStringList numere;
    for (int crt : linii)
        numere << QString::number(crt);
    const QString lista = numere.join(QStringLiteral(", "));
    return (linii.size() == 1 ? QStringLiteral("Linia ") + lista + QStringLiteral(" nu are cantitate.")
                              : QStringLiteral("Liniile ") + lista + QStringLiteral(" nu au cantitate.")) +
           QStringLiteral("\r\n") + QStringLiteral("Introduceti cantitatea sau stergeti linia.") +
           QStringLiteral("\r\n") + QStringLiteral("Documentul nu a fost salvat.");
}

void GrilaLiniiBaza::arataLiniaFaraCantitate(const QList<int> &linii)
{
    Activeaza(true);
    if (!linii.isEmpty())
        mergiLa(linii.first(), qMax(0, coloanaCampului(Camp::Cantitate)));
    Foc(coloana_);
}

bool GrilaLiniiBaza::refuzaLiniileFaraCantitate(const std::function<void(const QString &)> &spune)
{
    const QList<int> fara = liniiFaraCantitate();
    if (fara.isEmpty())
        return false;
    spune(mesajLiniiFaraCantitate(fara));
    arataLiniaFaraCantitate(fara);
    return true;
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
    case Camp::Valoare: return QString::number(rand.Valoare(), 'f', c.zecimale);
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

void GrilaLiniiBaza::aranjeazaEditorul()
{
    if (linie_ < 1 || linie_ > linii_->NumarElemente() || NumarColoane() == 0) {
        editor_->hide();
        return;
    }
    const QModelIndex index = model_->index(linie_ - 1, coloana_);
    view_->scrollTo(index);
    editor_->setGeometry(view_->visualRect(index));
    editor_->setReadOnly(!editabila(linie_, coloana_));
    editor_->setText(textCelula(*linii_->Element(linie_), coloana_));
    editor_->selectAll();
    editor_->show();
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
    aranjeazaEditorul();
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

QString GrilaLiniiBaza::conditieProdus(const QString &coloana, const QString &tastat)
{
    if (tastat.contains(QLatin1Char('\'')) || tastat.contains(QLatin1Char(';')))
        return {};
    QString model = tastat;
    model.replace(QLatin1Char('/'), QLatin1Char('%'));
    return QStringLiteral("%1 LIKE '%2%'").arg(coloana, model);
}

bool GrilaLiniiBaza::DesparteConditia(const QString &Filtru, QString &coloana, QString &model)
{
    // Product columns, and the code and name columns of the grids whose lookups name another
    // table's columns (the production operations).
    static const QRegularExpression forma(
        QStringLiteral("^\\s*\\[(Cod Produs|Denumire Produs|Cod|Denumire)\\]\\s+LIKE\\s+'([^']*)'\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = forma.match(Filtru);
    if (!m.hasMatch())
        return false;
    static const QStringList coloane{QStringLiteral("[Cod Produs]"), QStringLiteral("[Denumire Produs]"),
                                     QStringLiteral("[Cod]"), QStringLiteral("[Denumire]")};
    for (const QString &c : coloane)
        if (c.compare(u'[' + m.captured(1) + u']', Qt::CaseInsensitive) == 0)
            coloana = c;
    model = m.captured(2);
    return true;
}

RandDocument *GrilaLiniiBaza::puneLinie(const QString &cod, const QString &denumire, double cantitate, double pret,
                                        double discount, double accize, double tva, quint8 fel, bool nou)
{
    const bool text = denumire == QLatin1String(";");
    RandDocument *rand = nullptr;
    RandDocument *curent = randCurent();
    if (!nou && curent && linieGoala(*curent) && linieTextInLucru_ != curent->Crt()) {
        rand = curent;
    } else {
        if (!permiteLiniaNoua())
            return nullptr;
        rand = linii_->Insereaza(linii_->NumarElemente() + 1);
        rand->setCrt(linii_->NumarElemente());
    }
    if (text) {
        // A text line carries its text and nothing else, so no kind test counts it as goods.
        rand->setText(cod);
        rand->setCodProdus({});
        rand->setDenumireProdus({});
        rand->setFel(100);
        rand->setCantitate(0);
        rand->setPret(0);
        rand->setDiscount(0);
        rand->setAccize(0);
        rand->setTva(0);
    } else {
        rand->setText({});
        rand->setCodProdus(cod);
        rand->setDenumireProdus(denumire);
        rand->setFel(fel);
        rand->setCantitate(cantitate);
        rand->setPret(pret);
        rand->setDiscount(discount);
        rand->setAccize(accize);
        rand->setTva(tva);
    }
    if (!nou) {
        // A pick: the line becomes current, ready for its quantity.
        linie_ = rand->Crt();
        coloana_ = coloanaCampului(Camp::Cantitate);
        if (coloana_ < 0)
            coloana_ = 0;
    } else if (linie_ == 0) {
        linie_ = 1;
    }
    reaseaza();
    if (!nou)
        semnaleazaTotaluri();
    return rand;
}

int GrilaLiniiBaza::coloanaCampului(Camp camp) const
{
    for (int i = 0; i < coloane_.size(); ++i)
        if (coloane_[i].camp == camp)
            return i;
    return -1;
}

bool GrilaLiniiBaza::permiteLiniaNoua()
{
    if (liniiFixe())
        return false;
    if (linii_->NumarElemente() < nrLiniiDoc_)
        return true;
    bool nu = false;
    cereMesaj(QStringLiteral("Numarul maxim de linii a fost atins !"), 0, nu);
    return false;
}

void GrilaLiniiBaza::raiseKeyDown(int &KeyCode, int Shift)
{
    Q_EMIT KeyDown(KeyCode, Shift);
    if (KeyCode != 0 && trateazaTasta(KeyCode, Shift))
        KeyCode = 0;
}

bool GrilaLiniiBaza::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        // Outside a form nobody offered the key to the grid yet; inside one, a key the grid
        // handles never gets here, so offering it again changes nothing.
        if (trateazaTasta(platform::forms::vbKeyCode(e), platform::forms::vbShift(e->modifiers())))
            return true;
        if (!e->text().isEmpty() && coloana_ < NumarColoane()) {
            const Camp camp = coloane_[coloana_].camp;
            RandDocument *rand = randCurent();
            const bool cautare = (camp == Camp::Cod || camp == Camp::Denumire) && rand &&
                                 !linieDeText(*rand) && linieTextInLucru_ != rand->Crt();
            // The typed text becomes a lookup condition: these two would end it.
            if (cautare && (e->text().contains(QLatin1Char('\'')) || e->text().contains(QLatin1Char(';'))))
                return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void GrilaLiniiBaza::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    editor_->setFocus();
}

bool GrilaLiniiBaza::trateazaTasta(int keyCode, int shift)
{
    if (!activ_ || keyCode == 0)
        return false;
    if ((keyCode == vbKey::Return && shift == 0) || (keyCode == vbKey::Tab && shift == 0)) {
        if (comite())
            mutaDreapta();
        return true;
    }
    if (keyCode == vbKey::Tab && shift == ShiftMask) {
        if (comite())
            mutaStanga();
        return true;
    }
    if ((keyCode == vbKey::Up || keyCode == vbKey::Down) && shift == 0) {
        // Moving up or down is no request for a product: typed search text is dropped.
        if (RandDocument *rand = randCurent(); rand && coloana_ < NumarColoane() && !linieDeText(*rand) &&
                                               linieTextInLucru_ != rand->Crt() &&
                                               (coloane_[coloana_].camp == Camp::Cod ||
                                                coloane_[coloana_].camp == Camp::Denumire))
            editor_->setText(textCelula(*rand, coloana_));
        if (comite())
            mutaVertical(keyCode == vbKey::Up ? -1 : 1);
        return true;
    }
    if (keyCode == vbKey::Escape && shift == 0) {
        sfarsit();
        return true;
    }
    if (keyCode == vbKey::Insert && shift == CtrlMask) {
        insereazaLinie();
        return true;
    }
    if (keyCode == vbKey::Delete && shift == CtrlMask) {
        stergeLinia();
        return true;
    }
    if (shift == AltMask && keyCode >= vbKey::A && keyCode <= vbKey::A + 25) {
        const QChar litera(keyCode);
        if (litera == QLatin1Char('T') && cuTextLinii()) {
            linieText();
            return true;
        }
        return tastaAlt(litera);
    }
    return false;
}

bool GrilaLiniiBaza::comite()
{
    RandDocument *rand = randCurent();
    if (!rand || coloana_ >= NumarColoane())
        return true;
    const QString text = editor_->text();
    if (!editabila(linie_, coloana_)) {
        editor_->setText(textCelula(*rand, coloana_));
        return true;
    }
    const Camp camp = coloane_[coloana_].camp;
    if (linieDeText(*rand) || linieTextInLucru_ == rand->Crt()) {
        const QString nou = text.trimmed();
        if (nou != rand->Text()) {
            rand->setText(nou);
            rand->setFel(100);
            linii_->setModificat(true);
        }
        linieTextInLucru_ = 0;
        reafiseaza();
        return true;
    }
    if (camp == Camp::Denumire && !rand->esteGol() && denumireLibera(*rand)) {
        const QString nou = text.trimmed();
        if (nou != rand->DenumireProdus()) {
            rand->setDenumireProdus(nou);
            linii_->setModificat(true);
        }
        reafiseaza();
        return true;
    }
    if (camp == Camp::Cod || camp == Camp::Denumire) {
        const QString tastat = text.trimmed();
        if (tastat.isEmpty() || tastat == textCelula(*rand, coloana_))
            return true;
        const QString conditie =
            conditieProdus(camp == Camp::Cod ? QStringLiteral("[Cod Produs]") : QStringLiteral("[Denumire Produs]"), tastat);
        if (conditie.isEmpty()) {
            editor_->setText(textCelula(*rand, coloana_));
            return false;
        }
        // The pick comes back through PuneLinie; the grid stays where it is meanwhile.
        cautaProdus(conditie);
        return false;
    }
    if (camp == Camp::Valuta) {
        QString valuta = text.trimmed();
        if (valuta == rand->Text())
            return true;
        if (!acceptaValuta(valuta)) {
            editor_->setText(rand->Text());
            editor_->selectAll();
            return false;
        }
        rand->setText(valuta);
        linii_->setModificat(true);
        reafiseaza();
        return true;
    }
    if (camp == Camp::Text) {
        QString nou = text.trimmed();
        if (!normalizeazaText(*rand, nou)) {
            editor_->setText(textCelula(*rand, coloana_));
            editor_->selectAll();
            return false;
        }
        if (nou != rand->Text()) {
            rand->setText(nou);
            linii_->setModificat(true);
            reafiseaza();
            semnaleazaTotaluri();
        }
        return true;
    }
    double valoare = 0;
    if (!citesteNumar(text, valoare)) {
        // Refused aloud: a cell put back without a word leaves the user believing the number
        // was taken (a new line keeps its 0).
        editor_->setText(textCelula(*rand, coloana_));
        editor_->selectAll();
        platform::controls::spuneNumarNecitit();
        return false;
    }
    if (valoare < 0) {
        if (const QString refuz = refuzNegativ(camp); !refuz.isEmpty()) {
            editor_->setText(textCelula(*rand, coloana_));
            editor_->selectAll();
            bool nu = false;
            cereMesaj(refuz, 0, nu);
            return false;
        }
    }
    switch (camp) {
    case Camp::Cantitate:
        if (!egale(valoare, rand->Cantitate()))
            comiteCantitatea(*rand, valoare);
        return true;
    case Camp::Pret:
        if (egale(valoare, rand->Pret()))
            return true;
        rand->setPret(valoare / (linii_->Curs() != 0 ? linii_->Curs() : 1));
        break;
    case Camp::Discount:
        if (egale(valoare, rand->Discount()))
            return true;
        rand->setDiscount(valoare);
        break;
    case Camp::Tva:
        if (egale(valoare, rand->Tva()))
            return true;
        rand->setTva(valoare);
        break;
    case Camp::Accize:
        if (egale(valoare, rand->Accize()))
            return true;
        rand->setAccize(valoare);
        break;
    case Camp::FlagC:
        if ((valoare != 0) == (rand->FlagC() != 0))
            return true;
        rand->setFlagC(valoare != 0 ? 1 : 0);
        break;
    default:
        return true;
    }
    linii_->setModificat(true);
    reafiseaza();
    semnaleazaTotaluri();
    return true;
}

QString GrilaLiniiBaza::refuzNegativPeStoc(Camp camp)
{
    switch (camp) {
    case Camp::Cantitate: return QStringLiteral("Cantitatea nu poate fi negativa !");
    case Camp::Pret: return QStringLiteral("Pretul nu poate fi negativ !");
    default: return {};
    }
}

bool GrilaLiniiBaza::comiteCantitatea(RandDocument &rand, double noua)
{
    const double veche = rand.Cantitate();
    const int crt = rand.Crt();
    const QString cod = rand.CodProdus();
    const int semn = cod.isEmpty() ? 0 : semnStoc(rand);
    double rezultat = noua;
    if (semn == MiscareSimpla) {
        double c = noua;
        schimbaCantitatea(false, cod, veche, c, crt);
        rezultat = c;
    } else if (semn < 0) {
        if (noua > veche) {
            double c = noua;
            schimbaCantitatea(false, cod, veche, c, crt);
            rezultat = c;
        } else {
            double c = noua;
            schimbaCantitatea(true, cod, veche - noua, c, crt);
        }
    } else if (semn > 0) {
        if (noua > veche) {
            double c = noua;
            schimbaCantitatea(true, cod, noua - veche, c, crt);
        } else {
            // Less of a line that brought stock in: the depot must give the difference up.
            const double cerut = veche - noua;
            double c = cerut;
            schimbaCantitatea(false, cod, 0, c, crt);
            rezultat = veche - qBound(0.0, c, cerut);
        }
    }
    // The handler may have touched the lines; find this one again by its number.
    if (crt < 1 || crt > linii_->NumarElemente())
        return false;
    RandDocument *r = linii_->Element(crt);
    r->setCantitate(rezultat);
    linii_->setModificat(true);
    if (semn == MiscareSimpla && egale(rezultat, 0) && !egale(veche, 0)) {
        // A custody or consignment line left with nothing has lost its bookings, and the
        // later lines' bookings moved up one number: the line goes, so the numbers agree.
        eliminaLinia(crt);
    }
    reafiseaza();
    semnaleazaTotaluri();
    return true;
}

void GrilaLiniiBaza::eliminaLinia(int crt)
{
    linii_->Elimina(crt);
    renumeroteaza();
    linii_->setModificat(true);
    modificaLinii(-1, crt);
    if (linii_->NumarElemente() == 0 && !vizualizeaza_) {
        RandDocument *gol = linii_->Insereaza(1);
        gol->setCrt(1);
        gol->setFel(100);
    }
    linie_ = qBound(linii_->NumarElemente() > 0 ? 1 : 0, crt, linii_->NumarElemente());
    model_->reseteaza();
    aranjeazaEditorul();
}

bool GrilaLiniiBaza::stergeLinia()
{
    RandDocument *rand = randCurent();
    if (!rand || vizualizeaza_ || liniiFixe())
        return false;
    const int crt = rand->Crt();
    const QString cod = rand->CodProdus();
    const double cantitate = rand->Cantitate();
    // A custody or consignment line reports its removal even at 0: its bookings go with it.
    int semn = cod.isEmpty() ? 0 : semnStoc(*rand);
    if (semn != MiscareSimpla && egale(cantitate, 0))
        semn = 0;
    if (semn == MiscareSimpla || semn < 0) {
        double c = 0;
        schimbaCantitatea(true, cod, cantitate, c, crt);
    } else if (semn > 0) {
        double c = cantitate;
        schimbaCantitatea(false, cod, 0, c, crt);
        c = qBound(0.0, c, cantitate);
        if (!egale(c, cantitate)) {
            // The depot could not give the whole line back: what it could not stays on the line.
            if (crt <= linii_->NumarElemente()) {
                linii_->Element(crt)->setCantitate(cantitate - c);
                linii_->setModificat(true);
            }
            reafiseaza();
            semnaleazaTotaluri();
            return false;
        }
    }
    if (crt > linii_->NumarElemente())
        return false;
    if (linieTextInLucru_ == crt)
        linieTextInLucru_ = 0;
    eliminaLinia(crt);
    semnaleazaTotaluri();
    return true;
}

bool GrilaLiniiBaza::insereazaLinie()
{
    if (vizualizeaza_ || !permiteLiniaNoua())
        return false;
    const int crt = qMax(1, linie_);
    RandDocument *rand = linii_->Insereaza(qMin(crt, linii_->NumarElemente() + 1));
    rand->setFel(100);
    renumeroteaza();
    linii_->setModificat(true);
    modificaLinii(-2, rand->Crt());
    linie_ = rand->Crt();
    coloana_ = 0;
    model_->reseteaza();
    aranjeazaEditorul();
    return true;
}

bool GrilaLiniiBaza::linieText()
{
    if (vizualizeaza_)
        return false;
    RandDocument *rand = randCurent();
    if (!rand || !linieGoala(*rand)) {
        if (!insereazaLinie())
            return false;
        rand = randCurent();
    }
    linieTextInLucru_ = rand->Crt();
    const int col = coloanaCampului(Camp::Denumire);
    coloana_ = col >= 0 ? col : coloanaCampului(Camp::Text);
    if (coloana_ < 0)
        coloana_ = 0;
    aranjeazaEditorul();
    return true;
}

int GrilaLiniiBaza::primaColoanaEditabila(int crt) const
{
    for (int c = 0; c < NumarColoane(); ++c)
        if (editabila(crt, c))
            return c;
    return -1;
}

bool GrilaLiniiBaza::mutaDreapta()
{
    for (int c = coloana_ + 1; c < NumarColoane(); ++c) {
        if (editabila(linie_, c)) {
            coloana_ = c;
            aranjeazaEditorul();
            return true;
        }
    }
    // Past the last column: the next line, or a new one after a filled last line.
    if (linie_ < linii_->NumarElemente()) {
        ++linie_;
    } else {
        RandDocument *rand = randCurent();
        if (!rand || linieGoala(*rand) || vizualizeaza_ || !adaugaLinieGoala()) {
            aranjeazaEditorul();
            return false;
        }
    }
    const int c = primaColoanaEditabila(linie_);
    coloana_ = c >= 0 ? c : 0;
    aranjeazaEditorul();
    return true;
}

void GrilaLiniiBaza::mutaStanga()
{
    for (int c = coloana_ - 1; c >= 0; --c) {
        if (editabila(linie_, c)) {
            coloana_ = c;
            aranjeazaEditorul();
            return;
        }
    }
    if (linie_ > 1) {
        --linie_;
        int ultima = 0;
        for (int c = NumarColoane() - 1; c >= 0; --c)
            if (editabila(linie_, c)) {
                ultima = c;
                break;
            }
        coloana_ = ultima;
    }
    aranjeazaEditorul();
}

void GrilaLiniiBaza::mutaVertical(int pas)
{
    const int tinta = linie_ + pas;
    if (tinta < 1 || tinta > linii_->NumarElemente())
        return;
    linie_ = tinta;
    aranjeazaEditorul();
}

bool GrilaLiniiBaza::adaugaLinieGoala()
{
    if (!permiteLiniaNoua())
        return false;
    RandDocument *rand = linii_->Insereaza(linii_->NumarElemente() + 1);
    rand->setCrt(linii_->NumarElemente());
    rand->setFel(100);
    linie_ = rand->Crt();
    model_->reseteaza();
    return true;
}

void GrilaLiniiBaza::stergeGoaleleDeLaSfarsit()
{
    bool schimbat = false;
    while (linii_->NumarElemente() > 0) {
        const int n = linii_->NumarElemente();
        if (!linieGoala(*linii_->Element(n)) || linieTextInLucru_ == n)
            break;
        linii_->Elimina(n);
        schimbat = true;
    }
    if (schimbat) {
        linie_ = qMin(linie_, linii_->NumarElemente());
        model_->reseteaza();
        aranjeazaEditorul();
    }
}

void GrilaLiniiBaza::sfarsit()
{
    // What was typed into the cell and not entered is dropped; so are the blank lines the
    // keys appended at the end, which are no lines of the document.
    linieTextInLucru_ = 0;
    if (!vizualizeaza_)
        stergeGoaleleDeLaSfarsit();
    aranjeazaEditorul();
    bool refuz = false;
    sfarsitLinii(refuz);
    if (refuz && !vizualizeaza_ && linii_->NumarElemente() == 0) {
        RandDocument *gol = linii_->Insereaza(1);
        gol->setCrt(1);
        gol->setFel(100);
        linie_ = 1;
        coloana_ = 0;
        model_->reseteaza();
        aranjeazaEditorul();
    }
}

}  // namespace platform::linegrids
