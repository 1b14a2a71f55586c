#pragma once
// EditorPlanGeneral: the chart-of-accounts editor as its openers see it (the main window's
// new-account branch, the master-data lists). The accounting folder supplies it and registers it
// with the component factory under this name; an opener creates it there, opens it on an
// account row (or empty for a new account) and hears FaUnload when it closes, whether it saved
// or not.
#include <QDate>
#include <QString>
#include <QWidget>

namespace platform::db { class Legatura; }

namespace platform::components {

class EditorPlanGeneral : public QWidget {
    Q_OBJECT
public:
    // `modifica` false: a new account (the row values are ignored, Data becomes the working
    // date); true: the row given, whose code can no longer be changed.
    virtual void Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, bool modifica, qint32 idSocietate,
                          qint32 idUtilizator, const QString &grupa, const QString &subGrupa, const QString &cont,
                          const QString &titluCont, const QString &observatii, bool inactiv, const QDate &data) = 0;

Q_SIGNALS:
    void FaUnload();

protected:
    explicit EditorPlanGeneral(QWidget *parent) : QWidget(parent, Qt::Window) {}
};

}  // namespace platform::components
