#pragma once
// What the tests of the lookup and allocation popup run on: a database in memory with partners and
// their open documents, a popup made anew per case, and a screen to hand the focus back to.
#include "platform/components/componentfactory.h"
#include "shell/dialogcentre.h"
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/components/fereastracautare.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/textbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/forma.h"
#include "platform/db/asyncquery.h"
#include "platform/db/legatura.h"
#include "platform/forms/fereastramdi.h"
#include "tests/platform/db/dbtestsupport.h"
#include <QAccessible>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStaticText>
#include <QtMath>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace cautaretest {

inline const QString Parteneri = QStringLiteral("SELECT Cod, Denumire, Agent, Sold FROM Parteneri ORDER BY Cod");

// The open documents of a partner, as the allocation sources return them.
inline const QString Documente = QStringLiteral(
    "SELECT Document, [Data Document], Ec, Valoare, Curs, Sold, 'x' AS Detalii FROM Deschise ORDER BY Document");

// A connection on a new database file in `dir`, where a lookup runs on a worker.
inline void deschideFisier(const QTemporaryDir &dir, platform::db::Legatura &fisier)
{
    {
        // A real (empty) database file: the connection refuses a file that is not one.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("creeaza_L"));
        db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("L.sqlite")));
        QVERIFY(db.open());
        QVERIFY(db.exec(QStringLiteral("PRAGMA user_version = 1")).lastError().type() == QSqlError::NoError);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("creeaza_L"));
    fisier.Open(QStringLiteral("Data Source=%1;Initial Catalog=L").arg(dir.path()));
}

// A screen's next field after a pick, and a button with an underlined letter.
class EcranUrmator : public platform::forms::Forma {
public:
    EcranUrmator() : Forma(QStringLiteral("EcranUrmator")) {}
    QPointer<platform::controls::TextBox> txtCantitate;
    QPointer<platform::controls::CommandButton> cmdSalveaza;
    int salvari = 0;

protected:
    void createControls(QWidget *host) override
    {
        host->resize(400, 200);
        txtCantitate = new platform::controls::TextBox(host);
        txtCantitate->setObjectName(QStringLiteral("txtCantitate"));
        txtCantitate->Move(150, 150, 2000, 300);
        cmdSalveaza = new platform::controls::CommandButton(QStringLiteral("&Salveaza"), host);
        cmdSalveaza->setObjectName(QStringLiteral("cmdSalveaza"));
        cmdSalveaza->Move(150, 600, 1500, 400);
        QObject::connect(cmdSalveaza, &platform::controls::CommandButton::Click, this, [this] { ++salvari; });
    }
};


class FixturaCautare {
protected:
    void pregatesteMediul();
    void inainteDeCaz();
    void dupaCaz();
    platform::db::Legatura legatura_;
    std::unique_ptr<platform::components::FereastraCautare> popup_;
};

inline void FixturaCautare::pregatesteMediul()
{
    legatura_.Open(QStringLiteral("Data Source=:memory:"));
    legatura_.Execute(QStringLiteral("CREATE TABLE Parteneri (Cod TEXT, Denumire TEXT, Agent INTEGER, Sold REAL)"));
    legatura_.Execute(QStringLiteral("INSERT INTO Parteneri VALUES ('C001', 'Alfa; SRL', 5, 1234.5),"
                                     " ('C002', 'Beta SRL', NULL, 0.1), ('F001', 'O''Brien SA', 7, -3),"
                                     " ('F002', 'Gama SRL', 8, 1e6)"));
    legatura_.Execute(QStringLiteral("CREATE TABLE Deschise (Document TEXT, [Data Document] TEXT, Ec INTEGER,"
                                     " Valoare REAL, Curs REAL, Sold REAL)"));
    legatura_.Execute(QStringLiteral("INSERT INTO Deschise VALUES ('FC 1', '05/03/2009', 5, 100, 1, 60),"
                                     " ('FC 2', '06/03/2009', 5, 50, 1, 50), ('FC 3', '07/03/2009', 9, 80, 1, 80)"));
    legatura_.Execute(QStringLiteral("CREATE TABLE yC2 (CodC TEXT, Cod TEXT, Denumire TEXT)"));
    legatura_.Execute(QStringLiteral("INSERT INTO yC2 VALUES ('MAG1', 'VANZ', 'Magazin'), ('BIR', 'ADM', 'Birou')"));
}

inline void FixturaCautare::inainteDeCaz()
{
    popup_ = std::make_unique<platform::components::FereastraCautare>();
}

inline void FixturaCautare::dupaCaz()
{
    popup_.reset();
}

}  // namespace cautaretest
