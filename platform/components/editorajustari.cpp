/*
 * Takes over the connection, working date, type and key it is opened with, and announces its
 * closing through FaUnload.
 */
#include "platform/components/editorajustari.h"

#include "platform/db/legatura.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace platform::components {

EditorAjustari::EditorAjustari(QWidget *parent) : QWidget(parent) {}

void EditorAjustari::Deschide(platform::db::Legatura &legatura, int, const QDate &dataLucru, qint32, quint8 tip,
                              double vizualizare, int, const QString &cheie, qint32)
{
    legatura_ = &legatura;
    dataLucru_ = dataLucru;
    tip_ = tip;
    // Any value but 0 opens it read-only.
    doarCitire_ = vizualizare != 0;
    cheie_ = cheie;
}

bool EditorAjustari::Salveaza(const QString &, const QDate &, bool, double, const QString &) { return false; }
// The flag is set before the signal goes out, so a slot that calls this again finds it set and no
// second FaUnload follows.
void EditorAjustari::Iesire_() { if (!iesit_) { iesit_ = true; Q_EMIT FaUnload(); } }
QString EditorAjustari::mesaj() const { return {}; }
void EditorAjustari::closeEvent(QCloseEvent *event) { QWidget::closeEvent(event); }
void EditorAjustari::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }
void EditorAjustari::citeste() {}
QString EditorAjustari::numeTert(const QString &) const { return {}; }

}  // namespace platform::components
