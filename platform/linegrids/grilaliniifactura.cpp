#include "platform/linegrids/grilaliniifactura.h"

#include "platform/linegrids/politicastoc.h"

namespace platform::linegrids {

GrilaLiniiFactura::GrilaLiniiFactura(QWidget *parent) : GrilaLiniiBaza(parent) {}

void GrilaLiniiFactura::PuneLinie(const QString &CodProdus, const QString &DenumireProdus, double Cantitate,
                                  double Pret, double Discount, double Accize, double Tva, quint8 Fel, bool flag,
                                  const QString &arg10, double arg11)
{
    (void)arg10;
    (void)arg11;
    puneLinie(CodProdus, DenumireProdus, Cantitate, Pret, Discount, Accize, Tva, Fel, flag);
}

void GrilaLiniiFactura::PregatesteCustodie() { custodie_ = true; }
void GrilaLiniiFactura::setTvaLinie(double) {}
void GrilaLiniiFactura::setAccizeLinie(double) {}
void GrilaLiniiFactura::setCodVamalLinie(const QString &) {}
void GrilaLiniiFactura::PuneTaxa(double, int) {}

void GrilaLiniiFactura::cereMesaj(const QString &text, int butoane, bool &nu) { Q_EMIT CereMesaj(text, butoane, nu); }
void GrilaLiniiFactura::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt)
{
    Q_EMIT SchimbaCantitatea(restituie, cod, veche, cantitate, crt);
}
void GrilaLiniiFactura::cautaProdus(const QString &filtru) { Q_EMIT CautaProdus(filtru); }
void GrilaLiniiFactura::totaluri() { Q_EMIT Totaluri(Linii()->TotalNet(), Linii()->TotalAccize(), Linii()->TotalTva()); }
void GrilaLiniiFactura::sfarsitLinii(bool &refuz) { Q_EMIT SfarsitLinii(refuz); }
void GrilaLiniiFactura::modificaLinii(double suma, int crt) { Q_EMIT ModificaLinii(suma, crt); }
bool GrilaLiniiFactura::tastaAlt(QChar) { return false; }
bool GrilaLiniiFactura::celulaEditabila(const RandDocument &, int) const { return true; }
int GrilaLiniiFactura::semnStoc(const RandDocument &rand) const { return GrilaLiniiBaza::semnStoc(rand); }

}  // namespace platform::linegrids
