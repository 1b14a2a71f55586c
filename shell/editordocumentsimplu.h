#pragma once
// The shell of the small one-document editors (a balance correction, an other payment or
// receipt): a window of its own with the fields in a form, a red message line and the Save and
// Exit buttons at the right; Enter moves from field to field and presses the focused button,
// Escape or Exit closes it (asking first when something typed was not saved), and FaUnload is raised exactly once per opening. A new document takes the next free number of its prefix when it is saved, inside the
// save's transaction, so two computers never share one.
#include "platform/components/cutiemesaj.h"
#include "platform/components/tastaiesire.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QFormLayout;
class QLabel;
class QPushButton;

namespace platform::db { class Legatura; }

namespace shell {

class EditorDocumentSimplu : public QWidget {
    Q_OBJECT
public:
    void Iesire_();
    QString cheie() const { return cheie_; }
    bool doarCitire() const { return doarCitire_; }
    quint8 tip() const { return tip_; }
    QString mesaj() const;
    // The message box that asks before a document typed and not saved is left (the program's
    // one box); without it the editor asks through a box of its own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    // The opener's check of a document's date against its closed periods; it shows its own
    // refusal. Without one every date passes.
    void setVerificaData(std::function<bool(const QDate &)> verifica) { verificaData_ = std::move(verifica); }

    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void FaUnload();

protected:
    EditorDocumentSimplu(const QString &nume, QWidget *parent);

    // Called by the editor's constructor once its fields are made: the message line and the
    // buttons, the form's rows over them; the window's size in pixels.
    void aseaza(QFormLayout *form, int latime, int inaltime);
    // The start of an opening: the connection, the kind, view-only, the stored document's key
    // (none for a new one); the message cleared and FaUnload armed again.
    void incepeDeschiderea(platform::db::Legatura &legatura, quint8 tip, bool doarCitire, int editare,
                           const QString &cheie);
    // The end of an opening: the fields enabled unless view-only, the title, the window in front
    // with the focus on the first field (on Exit when view-only).
    void arataDeschis(std::initializer_list<QWidget *> campuri, const QString &titlu);
    // The start of a save: the message cleared; false, with the refusal shown, when the document
    // is view-only or the editor was never opened on a connection.
    bool incepeSalvarea();
    // The next key "<prefix><n>" of `tabel`'s Document column; inside the caller's transaction.
    QString urmatoareaCheie(const QString &tabel, const QString &prefix);
    // The end of a save that was written: the key kept, shown in the title and the message line,
    // and what was typed counts as saved.
    void salvat(const QString &cheie, const QString &titlu);

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Whether the opener lets a document carry this date (see setVerificaData).
    bool dataPermisa(const QDate &data) const { return !verificaData_ || verificaData_(data); }

    QPointer<platform::db::Legatura> legatura_;
    QLabel *lblMesaj_ = nullptr;
    QString cheie_;
    quint8 tip_ = 0;
    bool doarCitire_ = false;

private:
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::components::CutieMesaj> cutie_;
    std::function<bool(const QDate &)> verificaData_;
    platform::components::UrmaModificari modificari_;
    bool iesit_ = false;
};

}  // namespace shell
