#pragma once
// What the tests of the outside components run on: the server's procedures and the components
// registered once, and a company per case that changes what others read (the cases that only
// read share one: a PostgreSQL database takes long to make).
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "server/proceduri.h"
#include "shell/editoareexterne.h"
#include "tests/fixtures/fixtures.h"

#include <QtTest>
#include <memory>
#include "platform/components/componentfactory.h"
#include "shell/dialogcentre.h"
#include "payroll/editorabsente.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"
#include "accounting/editorlucrubucata.h"
#include "production/editoareproductie.h"
#include "shell/selectorcotatie.h"
#include "shell/editorsabloane.h"
#include "shell/editorsetari.h"
#include "menu/executorproceduri.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "accounting/editorplangeneral.h"
#include "platform/components/fereastrainstrumente.h"
#include "platform/controls/monthview.h"
#include "shell/listesetari.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/forma.h"
#include "platform/components/cutiemesaj.h"
#include "platform/db/structura.h"
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <cmath>

namespace componentetest {

inline QVariant scalar(platform::db::Legatura &l, const QString &sql, const QVariantList &valori = {})
{
    auto rs = l.Execute(sql, valori);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

class FixturaComponente {
protected:
    void pregatesteMediul()
    {
        server::inregistreazaProceduri();
        shell::inregistreazaComponentele();
    }
    void inainteDeCaz()
    {
        // A fresh company per case that changes what others read: the editors commit their own
        // transactions. The cases that only open a window, or write rows of their own keys or none,
        // share one company (a PostgreSQL database takes long to make).
        static const QStringList peComun{QStringLiteral("everyMenuListOpens"),
                                         QStringLiteral("valuesOnlyAsTheStoreKeepsThem"),
                                         QStringLiteral("otherOperationsAreNotAvailable"), QStringLiteral("calculator")};
        if (peComun.contains(QLatin1String(QTest::currentTestFunction()))) {
            if (!comun_)
                comun_ = std::make_unique<fixtures::ServerDeTest>();
        } else {
            server_ = std::make_unique<fixtures::ServerDeTest>();
        }
        l_ = std::make_unique<platform::db::Legatura>();
        l_->Open(QStringLiteral("Data Source=%1;Initial Catalog=ALFA_2009").arg((server_ ? server_ : comun_)->dir()));
    }
    void dupaCaz()
    {
        l_.reset();
        server_.reset();
    }
    void inchideMediul() { comun_.reset(); }

    std::unique_ptr<fixtures::ServerDeTest> server_;   // the case's own
    std::unique_ptr<fixtures::ServerDeTest> comun_;    // shared by the cases that read
    std::unique_ptr<platform::db::Legatura> l_;
};

}  // namespace componentetest

using namespace platform::components;
using namespace shell;
using accounting::EditorLucruBucata;
using menu::ExecutorProceduri;
using payroll::EditorAbsente;
using production::EditorEtape;
using production::EditorOrdinLucru;
using platform::db::Legatura;
using namespace componentetest;
