#pragma once
// The browser on a fixture server: the main window's connection (completions held until the
// test delivers them), a recording message box, a screen 15,360 twips wide, and helpers that
// load the browser for a class, run its list query and read what the grid shows.
#include "browser/adocgrid.h"
#include "platform/controls/combobox.h"
#include "platform/controls/frame.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/os/screen.h"
#include "tests/shell/clienttestsupport.h"

namespace browsertest {

class Browser {
public:
    Browser() : Browser(std::make_unique<clienttest::Client>()) {}
    explicit Browser(std::unique_ptr<clienttest::Client> client) : client_(std::move(client))
    {
        client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
        platform::os::ScreenMetrics m;
        m.widthTwips = 15360;
        platform::os::setScreenMetricsOverride(m);
        browser::inregistreazaEcranele();
        // The frame shown and active, so the focus moves can be read back.
        aMdiAlba::instance().show();
        QApplication::setActiveWindow(&aMdiAlba::instance());
    }
    ~Browser()
    {
        if (fereastra().isLoaded())
            fereastra().Unload();
        platform::os::setScreenMetricsOverride(std::nullopt);
    }

    clienttest::Client &client() { return *client_; }
    platform::db::Legatura &legatura() { return client_->legatura(); }
    platform::components::FakeCutieMesaj &mesaj() { return client_->mesaj(); }
    static aDocGrid &fereastra() { return platform::forms::instance<aDocGrid>(); }

    aDocGrid &deschide(int ec, int anLucru = 2024, QDate dataLucru = QDate(2024, 12, 10))
    {
        if (fereastra().isLoaded())
            fereastra().Unload();
        aMdiAlba::instance().CeAsincron = 0;
        ModulSubrutine::Sesiune().AnLucru = qint16(anLucru);
        ModulSubrutine::Sesiune().DataLucru = dataLucru;
        ModulSubrutine::Context().EcCurent = quint8(ec);
        fereastra().Load();
        return fereastra();
    }

    // Ok with these filters, and the completion delivered.
    void filtreaza(const QString &txt0 = {}, const QString &txt1 = {}, int luna = -1)
    {
        aDocGrid &f = fereastra();
        (*f.txt)(0)->setText(txt0);
        (*f.txt)(1)->setText(txt1);
        if (luna >= 0)
            f.cmbLuna->setListIndex(luna);
        f.cmdFiltreaza_Click();
        legatura().deliverCompletions();
    }

    // Column n of every row the grid shows.
    QStringList coloana(int n)
    {
        QStringList out;
        aDocGrid &f = fereastra();
        if (!f.Grid->isVisibleTo(f.host()))
            return out;
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            out << f.Grid->ValueAt(r, n).toString();
        return out;
    }

    // Selects the row whose column `n` holds `valoare`.
    bool selecteaza(int n, const QString &valoare)
    {
        aDocGrid &f = fereastra();
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            if (f.Grid->ValueAt(r, n).toString() == valoare) {
                f.Grid->setRow(r);
                return true;
            }
        return false;
    }

    void executa(const QString &sql, const QVariantList &valori = {}) { legatura().Execute(sql, valori); }
    int numara(const QString &sql, const QVariantList &valori = {})
    {
        return legatura().Execute(sql, valori)->Fields(0).Value().toInt();
    }

private:
    std::unique_ptr<clienttest::Client> client_;
};

}  // namespace browsertest
