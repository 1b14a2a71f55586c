#pragma once
// The line grid of the accounting notes. Columns: 0 account ("Cont "), 1 the line's
// explanation ("Explicatie Cont "), 2 debit ("Suma Debitoare", the line's Pret), 3 credit
// ("Suma Creditoare", the line's Cantitate), both in the note's currency.
//
// An empty line takes an account (column 0) or an account title (column 1): Enter on typed
// text raises CautaCont with the condition "[Cont] LIKE 'x%'" or "[Titlu Cont] LIKE 'x%'" ("/"
// standing for any text); DesparteConditia takes it apart so the screen binds the pattern. On a
// line with an account, column 0 looks a new account up for that line, column 1 is free text.
//
// Events (signals raised synchronously):
//   CereMesaj(text)            a message to show; "Doriti anularea operatiei?" is a question
//                              (Escape on a grid without lines)
//   Totaluri(credit, debit)    the totals after every change of the amounts
//   ModificaLinii(v, crt)      -1 line crt deleted, -2 a line inserted at crt, v >= 0 Alt+C:
//                              spread line crt (its debit, else its credit) over cost centres
//   SfarsitLinii()             Escape: the user ended the lines
//   CautaCont(condition)       the account lookup
// Alt+S balances the note on the current line: it takes the side and amount that make the
// other lines' debit and credit totals equal.
#include "platform/linegrids/grilaliniibaza.h"

namespace platform::linegrids {

class GrilaLiniiInregistrari : public GrilaLiniiBaza {
    Q_OBJECT
public:
    explicit GrilaLiniiInregistrari(QWidget *parent = nullptr);

    // flag true appends a line; false writes account and explanation into the current line
    // (a lookup pick; amounts kept), or appends when there is none or it is filled and no
    // account is given.
    void PuneLinie(const QString &Cont, const QString &Text, double Credit, double Debit, bool flag);
    bool DoarVizualizare() const { return vizualizeaza(); }
    void setDoarVizualizare(bool on) { setVizualizeaza(on); }
    // A validated note: the lines are shown, nothing can be changed.
    void PregatesteVizualizarea();
    void GolesteLiniile(bool anunta);
    void SuspendaLiniile();
    void ReiaLiniile();
    // The focus on a column of the current line; callable by name (the main window does so
    // when the chart-of-accounts editor closes). False when the grid cannot take it.
    Q_INVOKABLE bool Foc(int coloana);

    double TotalDebit() const;
    double TotalCredit() const;

    static bool DesparteConditia(const QString &Filtru, QString &coloana, QString &model);

Q_SIGNALS:
    void CereMesaj(const QString &Text);
    void Totaluri(double Credit, double Debit);
    void ModificaLinii(double Suma, int Crt);
    void SfarsitLinii();
    void CautaCont(const QString &Conditie);

protected:
    void cereMesaj(const QString &text, int butoane, bool &nu) override;
    void cautaProdus(const QString &filtru) override;
    void totaluri() override;
    void sfarsitLinii(bool &refuz) override;
    void modificaLinii(double suma, int crt) override;
    bool tastaAlt(QChar litera) override;
    bool celulaEditabila(const RandDocument &rand, int col) const override;
    int semnStoc(const RandDocument &) const override { return 0; }
    bool cuTextLinii() const override { return false; }
    bool denumireLibera(const RandDocument &rand) const override { return !rand.CodProdus().isEmpty(); }
};

}  // namespace platform::linegrids
