#include "platform/reports/randare.h"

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
#include <QPrinter>
#include <QStandardPaths>

namespace platform::reports {

namespace {

Destinatie destinatieCurenta = Destinatie::Automat;
QString folderSetat;
QString ultimul;

bool faraEcran()
{
    const QString platforma = QGuiApplication::platformName();
    return platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal");
}

// One pass over the document: counts the pages and, when `deseneaza` is set, draws them.
class Asezare {
public:
    Asezare(const DocumentRaport &d, QPainter &p, QPagedPaintDevice &dev, bool deseneaza, int totalPagini)
        : doc_(d), p_(p), dev_(dev), deseneaza_(deseneaza), total_(totalPagini)
    {
        latime_ = p.viewport().width();
        inaltime_ = p.viewport().height();
        normal_ = QFont(QStringLiteral("Helvetica"), 9);
        ingrosat_ = normal_;
        ingrosat_.setBold(true);
        titlu_ = QFont(QStringLiteral("Helvetica"), 14, QFont::Bold);
    }

    int ruleaza()
    {
        pagina_ = 1;
        y_ = 0;
        const int jos = inaltime_ - randText(normal_) * 2;   // room for the page foot

        text(titlu_, doc_.titlu, Qt::AlignHCenter);
        y_ += randText(normal_);
        for (const auto &[eticheta, valoare] : doc_.antet) {
            if (y_ + randText(normal_) > jos)
                paginaNoua();
            pereche(eticheta, valoare);
        }
        y_ += randText(normal_);
        if (!doc_.coloane.isEmpty()) {
            antetTabel();
            for (const QStringList &linie : doc_.linii) {
                if (y_ + randText(normal_) > jos) {
                    paginaNoua();
                    antetTabel();
                }
                rand(normal_, linie);
            }
            y_ += randText(normal_);
        }
        for (const auto &[eticheta, valoare] : doc_.totaluri) {
            if (y_ + randText(normal_) > jos)
                paginaNoua();
            pereche(eticheta, valoare);
        }
        subsol();
        return pagina_;
    }

private:
    int randText(const QFont &f) const { return QFontMetrics(f, &dev_).height() * 12 / 10; }

    void text(const QFont &f, const QString &t, Qt::Alignment a)
    {
        if (deseneaza_) {
            p_.setFont(f);
            p_.drawText(QRect(0, y_, latime_, randText(f)), int(a | Qt::AlignVCenter), t);
        }
        y_ += randText(f);
    }

    void pereche(const QString &eticheta, const QString &valoare)
    {
        if (deseneaza_) {
            const int h = randText(normal_);
            p_.setFont(ingrosat_);
            p_.drawText(QRect(0, y_, latime_ / 3, h), Qt::AlignLeft | Qt::AlignVCenter, eticheta);
            p_.setFont(normal_);
            const QString scurt = QFontMetrics(normal_, &dev_).elidedText(valoare, Qt::ElideRight, latime_ * 2 / 3);
            p_.drawText(QRect(latime_ / 3, y_, latime_ * 2 / 3, h), Qt::AlignLeft | Qt::AlignVCenter, scurt);
        }
        y_ += randText(normal_);
    }

    void rand(const QFont &f, const QStringList &celule)
    {
        if (deseneaza_ && !doc_.coloane.isEmpty()) {
            const int n = int(doc_.coloane.size());
            const int w = latime_ / n;
            const int h = randText(f);
            p_.setFont(f);
            QFontMetrics fm(f, &dev_);
            for (int i = 0; i < n && i < celule.size(); ++i)
                p_.drawText(QRect(i * w + 2, y_, w - 4, h), Qt::AlignLeft | Qt::AlignVCenter,
                            fm.elidedText(celule.at(i), Qt::ElideRight, w - 4));
        }
        y_ += randText(f);
    }

    void antetTabel()
    {
        rand(ingrosat_, doc_.coloane);
        if (deseneaza_)
            p_.drawLine(0, y_, latime_, y_);
    }

    void subsol()
    {
        if (deseneaza_) {
            p_.setFont(normal_);
            const int h = randText(normal_);
            const QString t = total_ > 0 ? QStringLiteral("Pagina %1 din %2").arg(pagina_).arg(total_)
                                         : QStringLiteral("Pagina %1").arg(pagina_);
            p_.drawText(QRect(0, inaltime_ - h, latime_, h), Qt::AlignRight | Qt::AlignVCenter, t);
        }
    }

    void paginaNoua()
    {
        subsol();
        if (deseneaza_)
            dev_.newPage();
        ++pagina_;
        y_ = 0;
    }

    const DocumentRaport &doc_;
    QPainter &p_;
    QPagedPaintDevice &dev_;
    bool deseneaza_;
    int total_;
    int latime_ = 0;
    int inaltime_ = 0;
    int pagina_ = 1;
    int y_ = 0;
    QFont normal_, ingrosat_, titlu_;
};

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
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(document.titlu);
    QPainter painter;
    if (!painter.begin(&pdf))
        throw Eroare(75, QStringLiteral("Fisierul %1 nu poate fi scris").arg(cale), QStringLiteral("Randare"));
    deseneaza(document, painter, pdf);
    painter.end();
}

void Randare::arata(const DocumentRaport &document, const QString &clasa, bool tipareste, QWidget *proprietar)
{
    ultimul.clear();
    const Destinatie d = destinatieCurenta;
    if (d == Destinatie::Nicaieri)
        return;
    if (d == Destinatie::Pdf || faraEcran()) {
        const QString folder = folderIesire();
        QDir().mkpath(folder);
        const QString cale = QDir(folder).filePath(numeFisier(clasa));
        scriePdf(document, cale);
        ultimul = cale;
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(document.titlu);
    auto deseneazaPe = [&document](QPrinter *p) {
        QPainter painter(p);
        deseneaza(document, painter, *p);
    };
    if (tipareste) {
        deseneazaPe(&printer);
        return;
    }
    QPrintPreviewDialog previzualizare(&printer, proprietar);
    previzualizare.setWindowTitle(document.titlu);
    QObject::connect(&previzualizare, &QPrintPreviewDialog::paintRequested, &previzualizare, deseneazaPe);
    previzualizare.exec();
}

}  // namespace platform::reports
