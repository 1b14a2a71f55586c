#pragma once
// Test double of the lookup popup. It is the real popup (it runs the given statement on the
// given connection, so a scenario sees the screen's real rows and column order, and a failing
// statement raises MesajDeEroare as the real one does), recording every Deschide with its
// arguments and counting Reactiveaza and Inchide, with the user's actions at hand: pick a row,
// ask for a new entry, leave, fail, allocate.
#include "platform/components/fereastracautare.h"

#include <QList>
#include <QPair>

namespace platform::components {

class FakeFereastraCautare : public FereastraCautare {
    Q_OBJECT
public:
    struct Deschidere {
        QString sql;
        QString numeLista;
        platform::db::Legatura *conn = nullptr;
        int zero1 = 0;
        int zero2 = 0;
        QString valuta;
        std::shared_ptr<ListaAlocari> alocari;
        double suma = 0;
        double curs = 0;
        QVariant data;
        int clasa = 0;
        QVariantList valori;
    };

    using FereastraCautare::FereastraCautare;

    void Deschide(const QString &sql, const QString &numeLista, platform::db::Legatura *conn, int zero1, int zero2,
                  const QString &valuta, std::shared_ptr<ListaAlocari> alocari, double suma, double curs,
                  const QVariant &data, int clasa, const QVariantList &valori = {}) override;
    void Reactiveaza() override;
    void Inchide() override;

    const QList<Deschidere> &openings() const { return openings_; }
    int reactivations() const { return reactivations_; }
    int closings() const { return closings_; }

    // ApasaGrid with the cells of row `rand` (0-based among the statement's rows).
    void pickRow(int rand) { pick(rand); }
    // ApasaGrid with the first row whose column holds `value` (compared as text, without regard
    // to case); false when no row does.
    bool pickWhere(const QString &column, const QString &value);
    void escape() { cancel(); }
    // MesajDeEroare as when the statement fails.
    void fail(int numar, const QString &descriere);
    // Allocation mode: the amounts per document (the popup's limits apply), then "Accepta".
    void allocate(const QList<QPair<QString, double>> &sume);

    // Every popup the factory makes from now on is a double; last() is the newest one.
    static void installInFactory();
    static void uninstallFromFactory();
    static FakeFereastraCautare *last();
    static int created();

private:
    QList<Deschidere> openings_;
    int reactivations_ = 0;
    int closings_ = 0;
};

}  // namespace platform::components
