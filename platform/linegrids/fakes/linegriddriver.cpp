#include "platform/linegrids/fakes/linegriddriver.h"

#include "platform/linegrids/grilaliniifactura.h"

namespace platform::linegrids {

LineGridDriver::LineGridDriver(GrilaLiniiBaza &grila) : grila_(grila)
{
    if (auto *factura = qobject_cast<GrilaLiniiFactura *>(&grila))
        QObject::connect(factura, &GrilaLiniiFactura::Totaluri, factura,
                         [this](double net, double accize, double tva) {
                             haveTotals_ = true;
                             net_ = net;
                             accize_ = accize;
                             tva_ = tva;
                         },
                         Qt::DirectConnection);
}

void LineGridDriver::setCell(int, int, const QString &) {}
void LineGridDriver::setQuantity(int, double) {}
void LineGridDriver::setPrice(int, double) {}
void LineGridDriver::typeCode(const QString &) {}
void LineGridDriver::typeName(const QString &) {}
void LineGridDriver::insertLine(int) {}
void LineGridDriver::deleteLine(int) {}
void LineGridDriver::textLine(const QString &) {}
void LineGridDriver::escape() {}
void LineGridDriver::altKey(char, int) {}
bool LineGridDriver::key(int, int) { return false; }

QList<RandDocument> LineGridDriver::lines() const
{
    QList<RandDocument> result;
    auto linii = grila_.Linii();
    for (int i = 1; i <= linii->NumarElemente(); ++i)
        result.append(*linii->Element(i));
    return result;
}

}  // namespace platform::linegrids
