#pragma once
// The line grids of the production screen: GrilaLiniiReteta (technical-sheet lines) and
// GrilaLiniiFabricatie (production-note lines).
//
// Both keep the line's kind letter ("P" material, "R" residue, "O" operation) in Text, so a
// line is blank without a code and a name, and no line is a text line. Totaluri reports the
// value (quantity x price) of the "P", "O" and "R" lines, in this order, after every change.
//
// Sheet lines: columns kind, code, name, quantity, price, value, phase (Accize). A blank line
// takes its kind first ("P", "R" or "O"; another letter is refused); Enter on a typed code or
// name raises CautaProdus with a condition on "[Cod Produs]" / "[Denumire Produs]" for
// materials and residues, on "[Cod]" / "[Denumire]" (production operations) otherwise, and the
// kind. Alt+E raises CereEtape for the current line (not for a blank one). A sheet moves no stock.
//
// Note lines: the lines the note's start laid down from the sheet; no line is added or
// removed. Columns kind, code, name, quantity, price, planned quantity (Discount), planned
// price (Accize); quantity and price are edited. A "P" line takes from the depot as its
// quantity grows and gives back as it falls, an "R" line the other way, an "O" line moves
// nothing (SchimbaCantitatea, with the granted quantity as the answer).
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

// What the two production grids share: the kind letter, the blank line, the totals by kind,
// resuming the line work.
class GrilaLiniiProductie : public GrilaLiniiBaza {
    Q_OBJECT
public:
    using GrilaLiniiBaza::GrilaLiniiBaza;

    void ReiaEditarea();

Q_SIGNALS:
    void Totaluri(double Materiale, double Operatii, double Reziduri);
    void SfarsitLinii();

protected:
    void totaluri() override;
    bool cuTextLinii() const override { return false; }
    bool linieDeText(const RandDocument &) const override { return false; }
    bool linieGoala(const RandDocument &rand) const override;
    // The kind comes before the code: Foc(2), which the screen calls for the quantity after a
    // pick, is the quantity column here, not the name.
    int coloanaDeFoc(int col) const override;
};

class GrilaLiniiReteta : public GrilaLiniiProductie {
    Q_OBJECT
public:
    explicit GrilaLiniiReteta(QWidget *parent = nullptr);

    // `LinieNoua` true appends; false fills the current blank line (a pick).
    void PuneLinie(const QString &Tip, const QString &Cod, const QString &Denumire, double Cantitate, double Pret,
                   double Faza, bool LinieNoua);
    void OpresteEditarea();

Q_SIGNALS:
    void CautaProdus(const QString &Conditie, const QString &Tip);
    void CereEtape(int Crt);

protected:
    void cautaProdus(const QString &filtru) override;
    void sfarsitLinii(bool &refuz) override;
    bool tastaAlt(QChar litera) override;
    bool celulaEditabila(const RandDocument &rand, int col) const override;
    int semnStoc(const RandDocument &) const override { return 0; }
    bool normalizeazaText(const RandDocument &rand, QString &text) const override;
};

class GrilaLiniiFabricatie : public GrilaLiniiProductie {
    Q_OBJECT
public:
    explicit GrilaLiniiFabricatie(QWidget *parent = nullptr);

    void PuneLinie(const QString &Tip, const QString &Cod, const QString &Denumire, double Cantitate, double Pret,
                   double PretPlanificat, double CantitatePlanificata);

Q_SIGNALS:
    void SchimbaCantitatea(bool Restituie, const QString &Cod, double CantitateVeche, double &Cantitate);

protected:
    void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt) override;
    void sfarsitLinii(bool &refuz) override;
    bool celulaEditabila(const RandDocument &rand, int col) const override;
    int semnStoc(const RandDocument &rand) const override;
    bool liniiFixe() const override { return true; }
    QString refuzNegativ(Camp camp) const override { return refuzNegativPeStoc(camp); }
    // The note's screen hears no message request: the grid tells the user itself.
    void cereMesaj(const QString &text, int butoane, bool &nu) override;
};

// Value of the "P", "O" and "R" lines of a production grid's lines.
void TotaluriProductie(const ColectieRanduri &linii, double &materiale, double &operatii, double &reziduri);

}  // namespace platform::linegrids
