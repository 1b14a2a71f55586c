#pragma once
// The shared lookup and allocation popup, held by the main window in `GridFiltru`. A screen
// that needs a pick gives it a statement and a list name; the popup runs the statement itself,
// shows the rows, and raises its events to the main window. It is a top-level window, so it
// stays usable while the main window is disabled.
#include "platform/components/listaalocari.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace platform::db { class Legatura; }

namespace platform::components {

class FereastraCautare : public QWidget {
    Q_OBJECT
public:
    explicit FereastraCautare(QWidget *parent = nullptr);
    ~FereastraCautare() override;

    // Lookup mode: (sql, name, conn, 0, 0, "ROL", nullptr, 0, 1, 0, 0). Allocation mode for the
    // eight "Alocare ..." list names. Returns at once; a statement that fails raises
    // MesajDeEroare.
    virtual void Deschide(const QString &sql, const QString &numeLista, platform::db::Legatura *conn,
                          int zero1, int zero2, const QString &valuta,
                          std::shared_ptr<ListaAlocari> alocari, double suma, double curs,
                          const QVariant &data, int clasa);
    virtual void Reactiveaza();
    virtual void Inchide();
    std::shared_ptr<ListaAlocari> Alocari() const { return alocari_; }

Q_SIGNALS:
    // A row picked: cell 0 (the row number), then each column, joined by ";" (a ";" inside a
    // value is sent as ","); `celule` carries the same cells unchanged.
    void ApasaGrid(const QString &Deunde, const QString &TextulTrimis, const QStringList &celule);
    void CevaNou(const QString &Deunde);
    void ApasaEscape();
    void MesajDeEroare(double Numar, QString &Descriere);

protected:
    std::shared_ptr<ListaAlocari> alocari_;
};

}  // namespace platform::components
