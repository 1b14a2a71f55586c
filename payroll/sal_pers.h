#pragma once
// The employee card: one row of sal_pers on the shared card frame, in two pages (personal
// data; contract, pay and bank), with the work-group lookup and, on the second page, the grid
// of the employee's dependants (sal_intretinere), which the card stores as they are typed. The
// first dependant of an employee not stored yet stores the employee first.
#include "shell/contracte.h"
#include "shell/fisa.h"
#include "platform/db/recordset.h"

#include <array>

namespace platform::controls {
class CasetaSuma;
class CheckBox;
class ComboBox;
class DatePicker;
class Image;
class Label;
class ListGrid;
class OptionButton;
class TextBox;
}  // namespace platform::controls

class Sal_pers : public masterdata::FisaMasterData, public shell::FisaInregistrare {
    Q_OBJECT
public:
    Sal_pers();

    Q_INVOKABLE void AdaugaProdus() override;
    // `Cod` "" keeps pr's current row.
    Q_INVOKABLE void PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, QString Cod) override;
    // 0 page 1, 1 page 2; anything else does nothing.
    void ArataPagina(int pagina);
    int paginaAratata() const;   // 0 or 1

    // The dependants of employee `Cod`, editable in the grid; new rows take the code box.
    void IncarcaIntretinuti(const QString &Cod);

    QPointer<platform::controls::TextBox> txtCodProdus;
    QPointer<platform::controls::CheckBox> chk;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CasetaSuma> *txtX;
    platform::forms::ControlArray<platform::controls::ComboBox> *cmb;
    platform::forms::ControlArray<platform::controls::DatePicker> *Data;
    platform::forms::ControlArray<platform::controls::OptionButton> *opt;
    QPointer<platform::controls::Frame> fraGruparari;
    QPointer<platform::controls::Image> imgPaginaInapoi;
    QPointer<platform::controls::Label> lblPaginaInapoi;
    QPointer<platform::controls::ListGrid> Grid;
    std::shared_ptr<platform::db::Recordset> rsIntretinuti;

protected:
    QString titlu() const override { return Caption(); }
    QString codDrept() const override { return QStringLiteral("761"); }
    int tipLista() const override { return 8; }
    void construireCampuri(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(bool &Cancel) override;
    QList<QWidget *> ordineCampuri() const override;
    QWidget *campDupaRenunta() const override;
    QWidget *campInainteDeAccepta() const override { return campDupaRenunta(); }
    void golesteCampuri() override;
    bool citesteInregistrarea() override;
    bool valideaza() override;
    bool salveazaNou() override;
    bool salveazaModificat() override;
    QString intrebareAlta() const override { return QStringLiteral("Doriti sa introduceti alte inregistrari ?"); }
    QVariant cheieAfisata() const override;
    QVariant cheieRand() const override;
    QString criteriuCautare(const QVariant &cheie) const override;
    void inainteDeFocus(QWidget *camp) override;
    void dupaActivareCampuri(bool activ) override;

private:
    QVariantList valori() const;
    // Per date picker: the loaded row left that date empty.
    std::array<bool, 5> dateGoale_{};
    void Grid_BeforeUpdate(bool &Cancel);
    void legaCamp(QWidget *camp, bool lista, bool data);
};
