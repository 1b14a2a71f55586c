#include "platform/reports/randare.h"

#include <QRegularExpression>

#include "platform/forms/keyboardmodel.h"
#include "platform/os/eroare.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShortcut>
#include <QStandardPaths>

namespace platform::reports {

namespace {

Destinatie destinatieCurenta = Destinatie::Automat;
QString folderSetat;
QString ultimul;
Randare::TiparireRefuzata laRefuz;

bool faraEcran()
{
    const QString platforma = QGuiApplication::platformName();
    return platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal");
}

// The lines table on A5 paper (148 mm wide against A4's 210) takes letters smaller in the same
// ratio, so its columns hold on A5 what they hold on A4 (at A4's size an A5 invoice cut its
// headings "Cantitate" and "Accize" and the unit "BUC" short).
QFont literaTabel(bool a5)
{
    QFont f(QStringLiteral("Helvetica"));
    f.setPointSizeF(a5 ? 9.0 * 148.0 / 210.0 : 9.0);
    return f;
}

// One pass over the document: counts the pages and, when `deseneaza` is set, draws them.
// Row height, column positions and fonts are worked out once: a long invoice draws thousands
// of cells and the pass runs twice.
class Asezare {
public:
    Asezare(const DocumentRaport &d, QPainter &p, QPagedPaintDevice &dev, bool deseneaza, int totalPagini)
        : doc_(d), p_(p), dev_(dev), deseneaza_(deseneaza), total_(totalPagini),
          normal_(QStringLiteral("Helvetica"), 9), ingrosat_(normal_),
          titlu_(QStringLiteral("Helvetica"), 14, QFont::Bold), fmNormal_(normal_, &dev), fmIngrosat_(ingrosat_, &dev),
          tabel_(literaTabel(d.a5)), tabelIngrosat_(tabel_), fmTabel_(tabel_, &dev), fmTabelIngrosat_(tabelIngrosat_, &dev)
    {
        ingrosat_.setBold(true);
        fmIngrosat_ = QFontMetrics(ingrosat_, &dev);
        tabelIngrosat_.setBold(true);
        fmTabelIngrosat_ = QFontMetrics(tabelIngrosat_, &dev);
        latime_ = p.viewport().width();
        inaltime_ = p.viewport().height();
        rand_ = fmNormal_.height() * 12 / 10;
        // A blank's width between neighbouring cells, so a right-aligned number never touches
        // the next column's text.
        spatiu_ = qMax(2, fmNormal_.horizontalAdvance(QLatin1Char(' ')));
        randTitlu_ = QFontMetrics(titlu_, &dev).height() * 12 / 10;
        jos_ = inaltime_ - rand_ * 2;   // room for the page foot
        const int n = int(doc_.coloane.size());
        int suma = 0;
        for (int i = 0; i < n; ++i)
            suma += latimeColoana(i);
        int x = 0, acumulat = 0;
        for (int i = 0; i < n; ++i) {
            acumulat += latimeColoana(i);
            const int urmator = suma > 0 ? int(qint64(latime_) * acumulat / suma) : latime_;
            w_.append(urmator - x);
            const Qt::Alignment a = i < doc_.aliniere.size() ? doc_.aliniere.at(i) : Qt::AlignLeft;
            aliniere_.append(int((a & Qt::AlignHorizontal_Mask ? a & Qt::AlignHorizontal_Mask : Qt::AlignLeft) | Qt::AlignVCenter));
            x = urmator;
        }
        latimiPentruTitluri();
        x = 0;
        for (int i = 0; i < n; ++i) {
            x_.append(x);
            x += w_.at(i);
        }
    }

    int ruleaza()
    {
        pagina_ = 1;
        y_ = 0;
        // The company stands at the head of the paper, above its title and the two parties.
        if (!doc_.unitatea.isEmpty())
            pereche(0, latime_ / 2, QStringLiteral("Unitatea"), doc_.unitatea, latime_ / 8);
        text(titlu_, randTitlu_, doc_.titlu, Qt::AlignHCenter);
        QStringList subTitlu;
        if (!doc_.numar.isEmpty())
            subTitlu << QStringLiteral("Nr. %1").arg(doc_.numar);
        if (!doc_.data.isEmpty())
            subTitlu << QStringLiteral("Data %1").arg(doc_.data);
        if (!subTitlu.isEmpty())
            text(ingrosat_, rand_, subTitlu.join(QStringLiteral("    ")), Qt::AlignHCenter);
        y_ += rand_;
        douaParti();
        for (const auto &[eticheta, valoare] : doc_.antet) {
            if (y_ + rand_ > jos_)
                paginaNoua(false);
            pereche(0, latime_, eticheta, valoare);
        }
        y_ += rand_;
        if (!doc_.coloane.isEmpty()) {
            antetTabel();
            for (const QStringList &linie : doc_.linii) {
                if (y_ + rand_ > jos_)
                    paginaNoua(true);
                rand(tabel_, fmTabel_, linie);
            }
            y_ += rand_ / 2;
        }
        // The totals and the free lines under them stand whole on the last page.
        // A free line may hold a line break (the user who drew the document up, then his
        // personal number): each of its lines takes a row of its own.
        QStringList liniiSubsol;
        for (const QString &t : doc_.subsol)
            liniiSubsol << t.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        const int bloc = int(doc_.totaluri.size() + liniiSubsol.size()) * rand_;
        if (bloc > 0 && y_ + bloc > jos_)
            paginaNoua(false);
        for (const auto &[eticheta, valoare] : doc_.totaluri) {
            if (y_ + rand_ > jos_)
                paginaNoua(false);
            perecheDreapta(eticheta, valoare);
        }
        for (const QString &t : liniiSubsol) {
            if (y_ + rand_ > jos_)
                paginaNoua(false);
            text(normal_, rand_, t, Qt::AlignLeft);
        }
        subsol();
        return pagina_;
    }

private:
    int latimeColoana(int i) const
    {
        const int w = i < doc_.latimi.size() ? doc_.latimi.at(i) : 1;
        return w > 0 ? w : 1;
    }

    // A column's share of the page never cuts its heading ("Cant. eliberata" in a share of a
    // tenth): a narrow column takes what it lacks from the columns that have room to spare, first
    // from room their headings and first lines leave, then from room their headings leave. When
    // the headings together are wider than the page, the shares stay as the report gave them.
    void latimiPentruTitluri()
    {
        const int n = int(w_.size());
        QList<int> titlu(n), continut(n);
        int lipsa = 0;
        for (int i = 0; i < n; ++i) {
            titlu[i] = fmTabelIngrosat_.horizontalAdvance(doc_.coloane.at(i)) + 2 * spatiu_ + 1;
            lipsa += qMax(0, titlu.at(i) - w_.at(i));
            continut[i] = titlu.at(i);
        }
        if (lipsa == 0)
            return;
        // The first lines stand for the rest: a long document's lines are not all measured.
        for (qsizetype r = 0; r < qMin<qsizetype>(doc_.linii.size(), 200); ++r)
            for (int i = 0; i < n && i < doc_.linii.at(r).size(); ++i)
                continut[i] = qMax(continut.at(i), fmTabel_.horizontalAdvance(doc_.linii.at(r).at(i)) + 2 * spatiu_ + 1);
        for (const QList<int> *nevoie : {&continut, &titlu}) {
            qint64 rezerva = 0;
            for (int i = 0; i < n; ++i)
                rezerva += qMax(0, w_.at(i) - nevoie->at(i));
            if (rezerva < lipsa)
                continue;
            QList<int> w = w_;
            int luat = 0;
            for (int i = 0; i < n; ++i) {
                const int r = qMax(0, w_.at(i) - nevoie->at(i));
                const int parte = int(qint64(lipsa) * r / rezerva);
                w[i] -= parte;
                luat += parte;
            }
            // What the rounding left goes from the first column that still has room.
            for (int i = 0; i < n && luat < lipsa; ++i) {
                const int r = qMax(0, w.at(i) - nevoie->at(i));
                const int parte = qMin(r, lipsa - luat);
                w[i] -= parte;
                luat += parte;
            }
            for (int i = 0; i < n; ++i)
                w[i] = qMax(w.at(i), titlu.at(i));
            w_ = w;
            return;
        }
    }

    void text(const QFont &f, int h, const QString &t, Qt::Alignment a)
    {
        if (deseneaza_ && !t.isEmpty()) {
            p_.setFont(f);
            p_.drawText(QRect(0, y_, latime_, h), int(a | Qt::AlignVCenter), t);
        }
        y_ += h;
    }

    // Label and value at `x`, `w` wide: the label takes `latimeEticheta` (a third when not given).
    void pereche(int x, int w, const QString &eticheta, const QString &valoare, int latimeEticheta = -1)
    {
        const int le = latimeEticheta < 0 ? w / 3 : latimeEticheta;
        if (deseneaza_) {
            p_.setFont(ingrosat_);
            p_.drawText(QRect(x, y_, le, rand_), Qt::AlignLeft | Qt::AlignVCenter, eticheta);
            p_.setFont(normal_);
            p_.drawText(QRect(x + le, y_, w - le, rand_), Qt::AlignLeft | Qt::AlignVCenter,
                        fmNormal_.elidedText(valoare, Qt::ElideRight, w - le));
        }
        y_ += rand_;
    }

    // What one side of the two-party block needs: its widest label and its widest value.
    QPair<int, int> nevoiParte(const ParteDocument &parte) const
    {
        int eticheta = 0, valoare = 0;
        for (const auto &rand : parte.randuri) {
            eticheta = qMax(eticheta, fmIngrosat_.horizontalAdvance(rand.first) + 2 * spatiu_);
            valoare = qMax(valoare, fmNormal_.horizontalAdvance(rand.second) + spatiu_);
        }
        return {eticheta, valoare};
    }

    // A total: label and amount at the right half, the amount right-aligned.
    void perecheDreapta(const QString &eticheta, const QString &valoare)
    {
        if (deseneaza_) {
            p_.setFont(ingrosat_);
            p_.drawText(QRect(latime_ / 2, y_, latime_ / 4, rand_), Qt::AlignLeft | Qt::AlignVCenter, eticheta);
            p_.setFont(normal_);
            p_.drawText(QRect(latime_ * 3 / 4, y_, latime_ / 4, rand_), Qt::AlignRight | Qt::AlignVCenter, valoare);
        }
        y_ += rand_;
    }

    // Issuer left, receiver right, each its caption then its rows. Each side's labels take what
    // the widest of them needs (at most a third) and the values the rest; a side whose values
    // need more than half the page (an account of 24 characters on A5) takes the room the other
    // side leaves, so no value is cut while both fit on the line. When they cannot both fit (an
    // A5 note of a company with its account and a client with a long name) the receiver stands
    // under the issuer, each across the page: side by side, values were cut and labels drawn
    // over their values.
    void douaParti()
    {
        if (doc_.emitent.goala() && doc_.primitor.goala())
            return;
        const auto [etStanga, valStanga] = nevoiParte(doc_.emitent);
        const auto [etDreapta, valDreapta] = nevoiParte(doc_.primitor);
        const int nevoieStanga = etStanga + valStanga + rand_;
        const int nevoieDreapta = etDreapta + valDreapta + rand_;
        const bool alaturi = nevoieStanga + nevoieDreapta <= latime_;
        int despartire = latime_ / 2;
        if (alaturi) {
            if (nevoieStanga > despartire)
                despartire = nevoieStanga;
            else if (nevoieDreapta > latime_ - despartire)
                despartire = latime_ - nevoieDreapta;
        }
        const int sus = y_;
        int jos = y_;
        for (int parte = 0; parte < 2; ++parte) {
            const ParteDocument &p = parte == 0 ? doc_.emitent : doc_.primitor;
            const int x = parte == 0 || !alaturi ? 0 : despartire;
            const int w = (!alaturi ? latime_ : parte == 0 ? despartire : latime_ - despartire) - rand_;
            y_ = alaturi || parte == 0 ? sus : jos + rand_ / 2;
            if (!p.rol.isEmpty() && deseneaza_) {
                p_.setFont(ingrosat_);
                p_.drawText(QRect(x, y_, w, rand_), Qt::AlignLeft | Qt::AlignVCenter, p.rol);
            }
            y_ += rand_;
            // A label is cut to a third only when its value needs the rest: on a side narrowed
            // by the other's long values a short label ("Denumire") still shows whole.
            const int et = parte == 0 ? etStanga : etDreapta;
            const int val = parte == 0 ? valStanga : valDreapta;
            const int le = qMin(et, qMax(w / 3, w - val));
            for (const auto &[eticheta, valoare] : p.randuri)
                pereche(x, w, eticheta, valoare, le);
            jos = qMax(jos, y_);
        }
        y_ = jos + rand_ / 2;
    }

    void rand(const QFont &f, const QFontMetrics &fm, const QStringList &celule)
    {
        if (deseneaza_) {
            p_.setFont(f);
            const int n = int(qMin(x_.size(), celule.size()));
            for (int i = 0; i < n; ++i) {
                const QString &t = celule.at(i);
                if (t.isEmpty())
                    continue;
                // A left-aligned text runs on over the empty cells after it: a document's text
                // line (its free text in the name column) is read whole, not cut at the column.
                int dreapta = i + 1;
                if (aliniere_.at(i) & Qt::AlignLeft)
                    while (dreapta < x_.size() && (dreapta >= celule.size() || celule.at(dreapta).isEmpty()))
                        ++dreapta;
                const int w = x_.at(dreapta - 1) + w_.at(dreapta - 1) - x_.at(i) - 2 * spatiu_;
                p_.drawText(QRect(x_.at(i) + spatiu_, y_, w, rand_), aliniere_.at(i),
                            fm.horizontalAdvance(t) > w ? fm.elidedText(t, Qt::ElideRight, w) : t);
            }
        }
        y_ += rand_;
    }

    // The column headers, each whole: a header wider than its column goes on over as many rows
    // as it needs, broken between words (cut short, "Denumirea produselor sau a serv..." told
    // the reader less than the document says).
    void antetTabel()
    {
        QList<QStringList> randuri;
        qsizetype inaltime = 1;
        for (qsizetype i = 0; i < qMin(x_.size(), doc_.coloane.size()); ++i) {
            randuri.append(randuriAntet(doc_.coloane.at(i), w_.at(i) - 2 * spatiu_));
            inaltime = qMax(inaltime, randuri.last().size());
        }
        const int sus = y_;
        for (qsizetype r = 0; r < inaltime; ++r) {
            QStringList celule;
            for (const QStringList &c : randuri)
                celule.append(r < c.size() ? c.at(r) : QString());
            y_ = sus + int(r) * rand_;
            rand(tabelIngrosat_, fmTabelIngrosat_, celule);
        }
        if (deseneaza_)
            p_.drawLine(0, y_, latime_, y_);
    }

    // A header's rows in a column `w` wide: words gathered while they fit; a single word wider
    // than the column keeps a row of its own.
    QStringList randuriAntet(const QString &antet, int w) const
    {
        if (fmTabelIngrosat_.horizontalAdvance(antet) <= w)
            return {antet};
        QStringList randuri;
        QString curent;
        for (const QString &cuvant : antet.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString incercat = curent.isEmpty() ? cuvant : curent + QLatin1Char(' ') + cuvant;
            if (!curent.isEmpty() && fmTabelIngrosat_.horizontalAdvance(incercat) > w) {
                randuri.append(curent);
                curent = cuvant;
            } else {
                curent = incercat;
            }
        }
        if (!curent.isEmpty())
            randuri.append(curent);
        return randuri;
    }

    void subsol()
    {
        if (deseneaza_) {
            p_.setFont(normal_);
            const QString t = total_ > 0 ? QStringLiteral("Pagina %1 din %2").arg(pagina_).arg(total_)
                                         : QStringLiteral("Pagina %1").arg(pagina_);
            p_.drawText(QRect(0, inaltime_ - rand_, latime_, rand_), Qt::AlignRight | Qt::AlignVCenter, t);
        }
    }

    // Next page: the foot of this one, then on the new one a running head (title and number)
    // and, inside the lines table, its column headers again.
    void paginaNoua(bool inTabel)
    {
        subsol();
        if (deseneaza_)
            dev_.newPage();
        ++pagina_;
        y_ = 0;
        QString cap = doc_.titlu;
        if (!doc_.numar.isEmpty())
            cap += QStringLiteral("  Nr. ") + doc_.numar;
        text(normal_, rand_, cap, Qt::AlignLeft);
        y_ += rand_ / 2;
        if (inTabel)
            antetTabel();
    }

    const DocumentRaport &doc_;
    QPainter &p_;
    QPagedPaintDevice &dev_;
    bool deseneaza_;
    int total_;
    QFont normal_, ingrosat_, titlu_;
    QFontMetrics fmNormal_, fmIngrosat_;
    QFont tabel_, tabelIngrosat_;   // the lines table's letters: smaller on A5
    QFontMetrics fmTabel_, fmTabelIngrosat_;
    int latime_ = 0;
    int inaltime_ = 0;
    int rand_ = 0;
    int randTitlu_ = 0;
    int spatiu_ = 2;
    int jos_ = 0;
    int pagina_ = 1;
    int y_ = 0;
    QList<int> x_, w_, aliniere_;
};

QPageSize marimeHartie(const DocumentRaport &document)
{
    return QPageSize(document.a5 ? QPageSize::A5 : QPageSize::A4);
}

QPageLayout::Orientation orientare(const DocumentRaport &document)
{
    return document.peLatime ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString numeFisier(const QString &clasa)
{
    return QStringLiteral("%1-%2.pdf").arg(clasa, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
}

}  // namespace

Destinatie Randare::destinatie() { return destinatieCurenta; }
void Randare::setDestinatie(Destinatie d) { destinatieCurenta = d; }

QString Randare::folderIesire()
{
    if (!folderSetat.isEmpty())
        return folderSetat;
    const QString dinMediu = qEnvironmentVariable("VELMORA_REPORT_DIR");
    if (!dinMediu.isEmpty())
        return dinMediu;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("velmora-rapoarte"));
}

void Randare::setFolderIesire(const QString &folder) { folderSetat = folder; }
QString Randare::ultimulFisier() { return ultimul; }

void Randare::deseneaza(const DocumentRaport &document, QPainter &painter, QPagedPaintDevice &device)
{
    const int total = Asezare(document, painter, device, false, 0).ruleaza();
    Asezare(document, painter, device, true, total).ruleaza();
}

void Randare::scriePdf(const DocumentRaport &document, const QString &cale)
{
    QPdfWriter pdf(cale);
    pdf.setPageSize(marimeHartie(document));
    pdf.setPageOrientation(orientare(document));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(document.titlu);
    QPainter painter;
    if (!painter.begin(&pdf))
        throw Eroare(75, QStringLiteral("Fisierul %1 nu poate fi scris").arg(cale), QStringLiteral("Randare"));
    deseneaza(document, painter, pdf);
    painter.end();
}

QString Randare::scrieInFolder(const DocumentRaport &document, const QString &clasa)
{
    const QString folder = folderIesire();
    QDir().mkpath(folder);
    const QString cale = QDir(folder).filePath(numeFisier(clasa));
    scriePdf(document, cale);
    return cale;
}

void Randare::tastePrevizualizare(QPrintPreviewDialog &previzualizare)
{
    platform::forms::KeyboardModel::keepKeysOwn(&previzualizare);
    // The window's own keys only scroll its view (and not while its page box has the focus):
    // a user without a mouse could not reach the second page of a long document.
    auto *pagini = previzualizare.findChild<QPrintPreviewWidget *>();
    if (!pagini)
        return;
    const auto tasta = [&](const QKeySequence &taste, int (*pagina)(const QPrintPreviewWidget &)) {
        auto *scurtatura = new QShortcut(taste, &previzualizare);
        // The widget says nothing when it is sent to a page: the window's page box would go on
        // showing the page left, so the change is announced as the window's own buttons do.
        QObject::connect(scurtatura, &QShortcut::activated, pagini, [pagini, pagina] {
            pagini->setCurrentPage(pagina(*pagini));
            Q_EMIT pagini->previewChanged();
        });
    };
    tasta(QKeySequence(Qt::Key_PageDown), [](const QPrintPreviewWidget &w) { return w.currentPage() + 1; });
    tasta(QKeySequence(Qt::Key_PageUp), [](const QPrintPreviewWidget &w) { return w.currentPage() - 1; });
    tasta(QKeySequence(Qt::CTRL | Qt::Key_Home), [](const QPrintPreviewWidget &) { return 1; });
    tasta(QKeySequence(Qt::CTRL | Qt::Key_End), [](const QPrintPreviewWidget &w) { return w.pageCount(); });
}

void Randare::setLaTiparireRefuzata(TiparireRefuzata handler) { laRefuz = std::move(handler); }

bool Randare::arata(const DocumentRaport &document, const QString &clasa, bool tipareste, QWidget *proprietar)
{
    ultimul.clear();
    const Destinatie d = destinatieCurenta;
    if (d == Destinatie::Nicaieri)
        return true;
    const bool laImprimanta = tipareste && (d == Destinatie::FaraImprimanta || (d == Destinatie::Automat && !faraEcran()));
    if (!laImprimanta && (d != Destinatie::Automat || faraEcran())) {
        ultimul = scrieInFolder(document, clasa);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(marimeHartie(document));
    printer.setPageOrientation(orientare(document));
    printer.setCopyCount(qMax(1, document.copii));
    printer.setDocName(document.titlu);
    if (d == Destinatie::FaraImprimanta) {
        // What a computer without a printer gives: a PDF printer with no file to write to.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
    }
    if (tipareste) {
        // A printer that does not take the job (none installed, none reachable) is said so, and
        // the program's handler may keep the document another way (a PDF).
        QPainter painter;
        bool iesit = painter.begin(&printer);
        if (iesit) {
            deseneaza(document, painter, printer);
            iesit = painter.end() && printer.printerState() != QPrinter::Error;
        }
        if (!iesit && laRefuz)
            laRefuz(document, clasa);
        return iesit;
    }
    auto deseneazaPe = [&document](QPrinter *p) {
        QPainter painter(p);
        deseneaza(document, painter, *p);
    };
    QPrintPreviewDialog previzualizare(&printer, proprietar);
    previzualizare.setWindowTitle(document.titlu);
    QObject::connect(&previzualizare, &QPrintPreviewDialog::paintRequested, &previzualizare, deseneazaPe);
    tastePrevizualizare(previzualizare);
    previzualizare.exec();
    return true;
}

}  // namespace platform::reports
