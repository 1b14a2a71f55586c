#pragma once
// The walk of technical sheets from a product to its components, and what the server answers
// with it:
//
// fisatdetaliat(Cod): the technical sheet of product Cod exploded into its components, one
// row per leaf line: CodPF (= Cod), CodS (the component), TipS (the line kind 'P', 'R', 'O'),
// CantS (quantity per one unit of Cod), PretS (the line's unit price).
// For each line L of a sheet, q = L.Cantitate / (the sheet's Cantitate) x the multiplier of
// the sheet (1 for Cod itself). A 'P' line whose product has an active sheet of its own is
// exploded in turn with multiplier q; any other line is a leaf. A cycle between sheets, or a
// depth over 20, stops the explosion there and gives the line as a leaf, so a wrong chain of
// sheets still lists instead of looping. No sheet for Cod: no rows.
//
// OPStrFisaT(Cod): pairs (CodS, CodPF): product CodS is a material of the sheet of CodPF,
// directly or through the sheets of its materials. Cod '' walks every sheet, otherwise only
// the sheet of Cod. One row per pair; a cycle is cut where it closes.
//
// StrFisaT: 1 when some product contains itself through the sheets of its materials
// ("Produsul A contine produsul B, iar produsul B contine produsul A"), else 0. Only material
// lines ('P') whose product has a sheet, active or not, are edges; residues and operations are
// not; a sheet of quantity 0 counts as none. A cycle through any number of sheets is found.
// It reads the connection's uncommitted rows, so a save calls it before its commit. It
// answers only through its return value; a failure is an error, never 1. Every sheet is
// walked on a connection's first call; after that only from the sheets that gained lines
// since its previous call (a cycle a save closes passes through one of them), or every sheet
// again when none did or over a hundred did.
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace platform::db { class Legatura; class Parametri; }

namespace server {

struct LinieFisa {
    QString cod;
    QString tip;   // upper case
    double cantitate = 0;
    QVariant pret;
};

// Where the walk reads sheets: the sheet's quantity (0 when the product has none, or only an
// inactive one when `doarActiva`) and its lines in line order.
class SursaFise {
public:
    virtual ~SursaFise() = default;
    virtual double fisa(const QString &cod, QList<LinieFisa> &linii, bool doarActiva) = 0;
};

// Every sheet read once, for walks over all of them.
class FiseInMemorie : public SursaFise {
public:
    // Runs a statement and hands each row over.
    using Citire = std::function<void(const QString &sql, const std::function<void(const QVariantList &)> &rand)>;
    explicit FiseInMemorie(const Citire &citeste);
    explicit FiseInMemorie(QSqlDatabase &db);
    double fisa(const QString &cod, QList<LinieFisa> &linii, bool doarActiva) override;
    QStringList coduri() const { return ordine_; }

private:
    struct Fisa { double cantitate = 0; bool activa = true; QList<LinieFisa> linii; };
    QHash<QString, Fisa> fise_;   // by upper-case code
    QStringList ordine_;
};

// What the walk tells its visitor about a line of a sheet it stands in.
enum class PasFisa {
    Frunza,    // a line that is not walked into
    Coboara,   // a material with a sheet of its own, walked into next
    Ciclu,     // a material already on the path from the root: the cycle is cut here
};
using VizitatorFisa = std::function<void(const QString &fisa, const LinieFisa &linie, double cantitate, PasFisa pas)>;

// Depth first from the sheet of `cod`; `cantitate` is the line's quantity per unit of the root.
// Sub-sheets are walked when they are active (or any, `doarActive` false). A product listed in
// `terminate` is not walked into again (a caller's memory of what it has seen).
void parcurgeFisa(SursaFise &sursa, const QString &cod, bool doarActive, const VizitatorFisa &vizitator,
                  QSet<QString> *terminate = nullptr);

QList<QVariantList> fisatdetaliat(QSqlDatabase &db, const QVariantList &argumente);
QList<QVariantList> OPStrFisaT(QSqlDatabase &db, const QVariantList &argumente);
void StrFisaT(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
