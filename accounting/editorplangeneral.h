#pragma once
// EditorPlanGeneral: the chart-of-accounts editor. Opened on one account row (or empty for a
// new account), it lets the user change the title, the remarks, the inactive mark and the
// subgroup, or, for a new account, type its code too, and writes the row to zConta_Plan in
// one transaction. Its window is a top-level window, so it stays usable while the main window
// is disabled; it raises FaUnload when it closes, whether it saved or not.
//
// Checks before a save (shown in the editor's own status line, nothing written): the account
// code is required; the title is required; the subgroup must exist; a new account's code must
// not exist already. Every value is bound.
#include "platform/components/cutiemesaj.h"
#include "platform/components/editorplangeneral.h"
#include "platform/components/tastaiesire.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db { class Legatura; }

namespace accounting {

// The implementation the accounting folder registers for the platform's EditorPlanGeneral.
class EditorPlanGeneral : public platform::components::EditorPlanGeneral {
    Q_OBJECT
public:
    explicit EditorPlanGeneral(QWidget *parent = nullptr);

    // `modifica` false: a new account (the row values are ignored, Data becomes the working
    // date); true: the row given, whose code can no longer be changed.
    void Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, bool modifica, qint32 idSocietate,
                  qint32 idUtilizator, const QString &grupa, const QString &subGrupa, const QString &cont,
                  const QString &titluCont, const QString &observatii, bool inactiv, const QDate &data) override;

    // Checks and writes; true when the row was written (the editor then closes).
    bool Salveaza();
    // Closes without writing; with something typed since the account was shown, the user is
    // asked first and may stay.
    void Renunta();
    // The box that asks; by default one of the editor's own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }

    bool modifica() const { return modifica_; }
    QString mesaj() const;   // the status line: why the last save was refused

    QLineEdit *txtCont = nullptr;
    QLineEdit *txtTitlu = nullptr;
    QLineEdit *txtObservatii = nullptr;
    QLineEdit *txtSubGrupa = nullptr;
    QLabel *lblGrupa = nullptr;
    QCheckBox *chkInactiv = nullptr;
    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdRenunta = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape gives up as "Renunta" does: nothing is written.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refuza(const QString &text, QWidget *camp);
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    QDate dataLucru_;
    QDate data_;
    bool modifica_ = false;
    QString contOriginal_;
    QLabel *lblMesaj_ = nullptr;
    bool inchis_ = false;
    QPointer<platform::components::CutieMesaj> cutie_;
    platform::components::UrmaModificari modificari_;
};

}  // namespace accounting
