#pragma once
// The agent card: one sales agent of the table Agenti, shown, added or changed on the shared
// card frame. The code of a new agent is given by the database; the card never asks for it.
// The commissions are per cent, from 0 to 100, checked when their box is left and on accept.
#include "shell/fisa.h"

namespace platform::controls {
class CasetaSuma;
class CheckBox;
class TextBox;
}  // namespace platform::controls

class Agenti : public masterdata::FisaMasterData {
    Q_OBJECT
public:
    Agenti();

    void AdaugaProdus() { AdaugaProdusFrame(); }
    // `Cod` > 0 positions `rp` on that agent; 0 or less keeps its current row.
    void PreiaCampuri(std::shared_ptr<platform::db::Recordset> rp, long Cod);

    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CasetaSuma> *txtX;
    QPointer<platform::controls::CheckBox> ChkIna;
    QPointer<platform::controls::Label> lblCod;
    QPointer<platform::controls::Label> lblCreareC;
    QPointer<platform::controls::Label> lblCodCaption;
    QPointer<platform::controls::Label> lblCreareCaption;

    // True when the commission may stay: 0 to 100; otherwise it shows the refusal.
    bool VerificaComision(double valoare);
    // The refusal's text, "" when the commission may stay.
    static QString refuzComision(double valoare);

protected:
    QString titlu() const override { return QStringLiteral("Agenti"); }
    QString codDrept() const override { return QStringLiteral("113"); }
    int tipLista() const override { return 1; }
    void construireCampuri(QWidget *host) override;
    QList<QWidget *> ordineCampuri() const override;
    QWidget *campDupaRenunta() const override;
    void golesteCampuri() override;
    bool citesteInregistrarea() override;
    bool valideaza() override;
    bool salveazaNou() override;
    bool salveazaModificat() override;
    QString intrebareAlta() const override { return QStringLiteral("Doriti sa introduceti alti agenti ?"); }
    bool intreabaDupaEsec() const override { return true; }
    QVariant cheieAfisata() const override;
    QVariant cheieRand() const override;
    QString criteriuCautare(const QVariant &cheie) const override;
    std::optional<shell::FelFisa> felFisa() const override { return shell::FelFisa::Agent; }

private:
    void arataCodul(bool arata);
    void eroareSalvare(const QString &descriere);
};
