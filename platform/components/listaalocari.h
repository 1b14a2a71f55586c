#pragma once
// The list of payment allocations that the lookup popup fills in allocation mode and the
// editors and the treasury save read back. Plain values, no widgets.
#include <QDate>
#include <vector>
#include <QString>
#include <memory>

namespace platform::components {

struct RandAlocare {
    int Pozitie = 0;
    QString NrDocumentAlocat;          // "NEREPARTIZAT" for the part left unallocated
    QDate DataDocumentAlocat;
    int EcDocumentAlocat = 0;
    double ValoareDocumentAlocat = 0;  // the settled document's initial value
    double CursDocumentAlocat = 0;
    double SumaAlocata = 0;
    QString Text;

    // The names the trade editors use for the same values.
    const QString &NrDocument() const { return NrDocumentAlocat; }
    QDate DataF() const { return DataDocumentAlocat; }
    int EcF() const { return EcDocumentAlocat; }
    double ValIniF() const { return ValoareDocumentAlocat; }
    double CursF() const { return CursDocumentAlocat; }
    double Suma() const { return SumaAlocata; }
};

class ListaAlocari {
public:
    // Appends a row in this argument order and returns it.
    RandAlocare *Adauga(int pozitie, const QString &nrDocument, double suma, double curs,
                        double valoareInitiala, const QDate &data, int clasa, const QString &text);
    int NumarElemente() const { return static_cast<int>(randuri_.size()); }
    // 1-based; out of range raises Eroare 9.
    RandAlocare *Element(int i) const;
    void Goleste() { randuri_.clear(); }

private:
    std::vector<std::unique_ptr<RandAlocare>> randuri_;
};

}  // namespace platform::components
