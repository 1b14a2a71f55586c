/*
 * Carries a one-document editor window through opening, saving and closing, leaving the fields and
 * the row itself to the derived editor. That editor's constructor calls aseaza once; each opening
 * then runs incepeDeschiderea, the editor's own filling of the fields, and arataDeschis. A save
 * starts with incepeSalvarea, takes a key from urmatoareaCheie if the document is new, and ends
 * with salvat after the commit. An empty cheie_ is what marks a document as new throughout.
 */
#include "shell/editordocumentsimplu.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/tastaiesire.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace platform;
using namespace platform::components;

EditorDocumentSimplu::EditorDocumentSimplu(const QString &nume, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(nume);
}

void EditorDocumentSimplu::aseaza(QFormLayout *form, int latime, int inaltime)
{
    // Made after the editor's fields, so the Tab order runs through the fields first.
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdSalveaza = new QPushButton(QStringLiteral("&Salveaza"), this);
    cmdIesire = new QPushButton(QStringLiteral("&Iesire"), this);
    connect(cmdIesire, &QPushButton::clicked, this, [this] { Iesire_(); });
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(cmdSalveaza);
    butoane->addWidget(cmdIesire);
    auto *tot = new QVBoxLayout(this);
    tot->addLayout(form);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    resize(latime, inaltime);
    modificari_.urmareste(this);
}

void EditorDocumentSimplu::incepeDeschiderea(platform::db::Legatura &legatura, quint8 tip, bool doarCitire,
                                             int editare, const QString &cheie)
{
    legatura_ = &legatura;
    tip_ = tip;
    doarCitire_ = doarCitire;
    // With editare 0 the key passed in is ignored; a blank key with any other value also opens as
    // a new document.
    cheie_ = editare != 0 ? cheie.trimmed() : QString();
    iesit_ = false;
    lblMesaj_->clear();
}

void EditorDocumentSimplu::arataDeschis(std::initializer_list<QWidget *> campuri, const QString &titlu)
{
    for (QWidget *w : campuri)
        w->setEnabled(!doarCitire_);
    cmdSalveaza->setEnabled(!doarCitire_);
    setWindowTitle(titlu);
    // Must come after the editor has filled its fields, or loading a document would count as
    // typing and closing would ask about it.
    modificari_.uita();
    arataFereastraExterna(*this);
    QWidget *primul = campuri.size() ? *campuri.begin() : nullptr;
    (doarCitire_ || !primul ? static_cast<QWidget *>(cmdIesire) : primul)->setFocus();
}

bool EditorDocumentSimplu::incepeSalvarea()
{
    lblMesaj_->clear();
    // legatura_ is a QPointer, so a connection destroyed since the opening is refused here too.
    if (doarCitire_ || !legatura_) {
        lblMesaj_->setText(QStringLiteral("Acest Document nu poate fi modificat !"));
        return false;
    }
    return true;
}

QString EditorDocumentSimplu::urmatoareaCheie(const QString &tabel, const QString &prefix)
{
    // `tabel` is one of the editors' own constants, never typed by the user.
    // Only numbers of digits count: a key like "prefix12a" is no number. Called inside the
    // save's transaction: another computer numbering the same table waits until it commits.
    platform::db::blocheazaNumerotarea(*legatura_, tabel + QLatin1Char(' ') + prefix);
    // For the prefix "API " substr starts at 5, so "API 9" and "API 12" give 9 and 12, compared as
    // numbers, and the next key is "API 13". With no numbered key COALESCE gives 0 and numbering
    // starts at 1.
    auto rs = legatura_->Execute(QStringLiteral("SELECT COALESCE(MAX(CAST(n AS INTEGER)), 0) + 1"
                                                " FROM (SELECT substr(Document, ?) AS n FROM ") +
                                     tabel +
                                     QStringLiteral(" WHERE Document LIKE ?) d WHERE n <> '' AND n NOT GLOB '*[^0-9]*'"),
                                 {prefix.size() + 1, prefix + QStringLiteral("%")});
    return prefix + QString::number(rs->Fields(0).Value().toLongLong());
}

void EditorDocumentSimplu::Iesire_() { close(); }

QString EditorDocumentSimplu::mesaj() const { return lblMesaj_->text(); }

void EditorDocumentSimplu::salvat(const QString &cheie, const QString &titlu)
{
    // From here a second save updates this row instead of inserting another.
    cheie_ = cheie;
    setWindowTitle(titlu);
    lblMesaj_->setText(QStringLiteral("Salvat: %1").arg(cheie_));
    modificari_.uita();
}

CutieMesaj &EditorDocumentSimplu::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

void EditorDocumentSimplu::closeEvent(QCloseEvent *event)
{
    // A document typed and not saved is lost on leaving: the user says so first, or stays.
    if (!iesit_ && modificari_.modificat() && !confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle())) {
        // EditorDecontariDiverse checks isAccepted() after this handler, so ignoring the event
        // also keeps its lookup open.
        event->ignore();
        return;
    }
    event->accept();
    if (!iesit_) {
        // Set before the signal, so a slot that closes the window again cannot raise FaUnload
        // twice.
        iesit_ = true;
        Q_EMIT FaUnload();
    }
}

void EditorDocumentSimplu::keyPressEvent(QKeyEvent *event)
{
    if (EscapeIese(event, [this] { Iesire_(); }) || EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        return;
    QWidget::keyPressEvent(event);
}

}  // namespace shell
