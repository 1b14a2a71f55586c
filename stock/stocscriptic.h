#pragma once
// The book stock of a depot at a stock-taking date: the signed sum, per product, of the lines of
// every kind of stored document of the depot dated strictly before that date (client documents,
// custody notes into their custody depot, earlier stock-takings' differences, other receipts
// and issues, supplier documents, currency documents, receipt notes, transfers out and in,
// production notes and their material and residue lines). The sums are gathered on the
// connection in the temporary table InvTemp (unqualified: both engines look among the
// connection's temporary tables first), which exists only while StocScriptic::listeaza runs.
//
// Only active products of the stock kinds (0, 1, 3, 4, 7, 8) that pass the filter and have a
// statistics row for the depot in the month of the date are listed, ordered by code, with their
// average purchase price of that month. A reopening stock-taking (1 January of the fiscal year)
// lists them with book stock 0 and the January price.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db { class Legatura; }

namespace stock {

// The product filter of the three check lists. An empty list with its "all" flag off filters out
// everything; the caller refuses that before asking.
struct FiltruProduse {
    bool toateTipurile = true;
    QStringList tipuri;
    bool toateSubgrupele = true;
    QStringList subgrupe;
};

struct LinieStocScriptic {
    QString cod;
    QString denumire;
    double stoc = 0;
    double pret = 0;
};

class StocScriptic {
public:
    explicit StocScriptic(platform::db::Legatura &legatura) : legatura_(legatura) {}

    // How many products the filter lets through (before the depot and month are looked at).
    int numaraProduse(const FiltruProduse &filtru);
    // Called between the blocks of the build (one per movement source) with the blocks done and
    // their count; false stops the build.
    using Continuare = std::function<bool(int facute, int total)>;
    // The list; throws platform::Eroare on a database error, and shell::AsteptareAnulabila's
    // Anulare when `continua` stopped it; InvTemp dropped in every case.
    QList<LinieStocScriptic> listeaza(int depozit, const QDate &data, bool redeschidere, const FiltruProduse &filtru,
                                      const Continuare &continua = {});

private:
    platform::db::Legatura &legatura_;
};

}  // namespace stock
