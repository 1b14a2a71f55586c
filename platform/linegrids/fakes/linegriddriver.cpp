/*
 * Plays a user's actions on a line grid and reads back what the grid then holds and shows. An
 * action moves the current cell, puts text in the cell editor where there is any to type, and
 * sends a key to the grid's key handler. Lines are read from the grid's collection, while totals
 * are remembered from the last signal an invoice grid emitted.
 */
#include "platform/linegrids/fakes/linegriddriver.h"

#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniifactura.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <cstdlib>

namespace platform::linegrids {

namespace vbKey = platform::forms::vbKey;

LineGridDriver::LineGridDriver(GrilaLiniiBaza &grila) : grila_(grila)
{
    // The connection is direct, so the figures are already stored when the emit returns. Its
    // context object is the grid, not the driver, which is why the destructor must cut it: the
    // lambda holds this driver's pointer.
    if (auto *factura = qobject_cast<GrilaLiniiFactura *>(&grila))
        totaluri_ = QObject::connect(factura, &GrilaLiniiFactura::Totaluri, factura,
                         [this](double net, double accize, double tva) {
                             haveTotals_ = true;
                             net_ = net;
                             accize_ = accize;
                             tva_ = tva;
                         },
                         Qt::DirectConnection);
}

LineGridDriver::~LineGridDriver() { QObject::disconnect(totaluri_); }

namespace {
int coloanaCampului(const GrilaLiniiBaza &grila, GrilaLiniiBaza::Camp camp)
{
    for (int c = 0; c < grila.NumarColoane(); ++c)
        if (grila.coloana(c).camp == camp)
            return c;
    // A field without a column gives column 0, not -1.
    return 0;
}
}  // namespace

void LineGridDriver::setCell(int crt, int col, const QString &text)
{
    // The move comes first because it reloads the editor with the cell's own text and sets whether
    // it is read-only; a read-only editor ignores the text, yet Return is still sent.
    grila_.mergiLa(crt, col);
    grila_.setTextEditor(text);
    key(vbKey::Return);
}

void LineGridDriver::setQuantity(int crt, double q)
{
    setCell(crt, coloanaCampului(grila_, GrilaLiniiBaza::Camp::Cantitate), QString::number(q, 'g', 15));
}

void LineGridDriver::setPrice(int crt, double p)
{
    setCell(crt, coloanaCampului(grila_, GrilaLiniiBaza::Camp::Pret), QString::number(p, 'g', 15));
}

void LineGridDriver::typeCode(const QString &text)
{
    setCell(grila_.LinieCurenta(), coloanaCampului(grila_, GrilaLiniiBaza::Camp::Cod), text);
}

void LineGridDriver::typeName(const QString &text)
{
    setCell(grila_.LinieCurenta(), coloanaCampului(grila_, GrilaLiniiBaza::Camp::Denumire), text);
}

void LineGridDriver::insertLine(int crt)
{
    grila_.mergiLa(crt, grila_.ColoanaCurenta());
    key(vbKey::Insert, platform::forms::CtrlMask);
}

void LineGridDriver::deleteLine(int crt)
{
    grila_.mergiLa(crt, grila_.ColoanaCurenta());
    key(vbKey::Delete, platform::forms::CtrlMask);
}

void LineGridDriver::textLine(const QString &text)
{
    // Alt+T goes first, so the text lands in whichever cell the grid has made current by then.
    key(vbKey::A + ('T' - 'A'), platform::forms::AltMask);
    grila_.setTextEditor(text);
    key(vbKey::Return);
}

void LineGridDriver::escape() { key(vbKey::Escape); }

void LineGridDriver::altKey(char litera, int crt)
{
    if (crt > 0)
        grila_.mergiLa(crt, grila_.ColoanaCurenta());
    key(vbKey::A + (QChar::fromLatin1(litera).toUpper().toLatin1() - 'A'), platform::forms::AltMask);
}

bool LineGridDriver::key(int keyCode, int shift) { return grila_.trateazaTasta(keyCode, shift); }

QList<RandDocument> LineGridDriver::lines() const
{
    QList<RandDocument> result;
    auto linii = grila_.Linii();
    // The copies still point to the grid's collection: Pret and Valoare read its rate when called,
    // so they need the collection alive.
    for (int i = 1; i <= linii->NumarElemente(); ++i)
        result.append(*linii->Element(i));
    return result;
}

QStringList LineGridDriver::captionsAbove() const
{
    QTableView *v = grila_.vedere();
    QWidget *fereastra = grila_.window();
    QList<QLabel *> etichete;
    if (QWidget *parinte = grila_.parentWidget())
        etichete = parinte->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    const int sus = grila_.mapTo(fereastra, QPoint()).y();
    QStringList texte;
    for (int c = 0; c < v->model()->columnCount(); ++c) {
        const int x = v->viewport()->mapTo(fereastra, QPoint(v->columnViewportPosition(c), 0)).x();
        QString text;
        for (const QLabel *l : std::as_const(etichete)) {
            const QPoint colt = l->mapTo(fereastra, QPoint());
            // Window coordinates make the two comparable. A label at y 10, 20 high, over a grid at
            // y 32 has a gap of 2; down to -10 it may overlap the grid. If several labels match,
            // the last one found wins.
            const int deasupra = sus - (colt.y() + l->height());   // gap between the label and the grid
            if (!l->isHidden() && std::abs(colt.x() - x) <= 2 && deasupra >= -l->height() / 2 && deasupra < 30)
                text = l->text();
        }
        texte << text;
    }
    return texte;
}

// Asked relative to the grid, so the answer holds even when the grid itself is not on screen.
bool LineGridDriver::ownHeading() const { return grila_.vedere()->horizontalHeader()->isVisibleTo(&grila_); }

}  // namespace platform::linegrids
