#pragma once
// The main window: the program's one frame, maximised, in which one screen is shown at a time
// (login, menu, a list, an editor). It owns the one database connection `Legatura`, the shared
// lookup popup `GridFiltru` and the holders of the outside windows whose exit events it
// handles.
//
// Modality: a screen that opens an outside window disables the main window first (Enabled
// false); the outside windows are top-level windows, so they stay usable, and their exit
// handlers below enable the main window again and give the focus back to the screen.
#include "platform/components/fereastracautare.h"
#include "platform/db/legatura.h"
#include "platform/forms/fereastramdi.h"
#include "platform/forms/holder.h"
#include "platform/os/eroare.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class Comanda;
class Recordset;
}  // namespace platform::db

class aMdiAlba : public platform::forms::FereastraMdi {
    Q_OBJECT
public:
    // The one main window of the process, made (and initialised: objMesaj exists afterwards) on
    // first use. It lives until the application object goes.
    static aMdiAlba &instance();
    static bool exists();

    // The window's load: refuses a second instance of the program (message, then the program
    // ends), otherwise shows the frame maximised and the login.
    void Form_Load();

    // ---- The connection -----------------------------------------------------------------
    // The one connection: the catalogue during the login, the company-year database after it.
    // Raises 3704 when the main window holds none (the catalogue could not be reached).
    platform::db::Legatura &Legatura() const;
    bool areLegatura() const { return bool(legatura_); }
    // Puts a new connection object in place of the one held (which is released) and connects
    // its completion event to the main window.
    void setLegatura(std::unique_ptr<platform::db::Legatura> legatura);
    // Releases the connection: the main window then holds none.
    void elibereazaLegatura();

    // ---- Outside windows -----------------------------------------------------------------
    // The components they hold come with the screens that open them; until each has its own
    // class the holders keep them as plain objects. Contite and pcc are the main window's own
    // (the new-entry handlers open them); the others are opened by the screens.
    using HolderComponenta = platform::forms::Holder<QObject>;
    HolderComponenta Contite;         // chart-of-accounts editor EditorPlanGeneral
    HolderComponenta fh;              // utilities window FereastraInstrumente (F2)
    HolderComponenta objParametraj;   // settings-list editor EditorSetari
    HolderComponenta objOperSpec;     // special-operations runner ExecutorProceduri
    HolderComponenta objConta;        // predefined-entries editor EditorSabloane
    HolderComponenta pcc;             // production-order editor EditorOrdinLucru
    HolderComponenta curS;            // exchange-rate picker SelectorCotatie

    // The utilities window (F2 in every screen but the login, menu option 51): releases the one
    // held in fh, creates a new one and opens it with the connection and the session values.
    // The main window stays enabled. Nothing happens while the component is not available.
    void DeschideFereastraInstrumente();
    // After the login opens another company: a utilities window still up takes the new
    // connection and session values, so it never works on the company left behind.
    void ReimprospateazaFereastraInstrumente();

public Q_SLOTS:
    // Exit events of the outside windows, connected by whoever stores a component in a holder.
    void curS_FaUnload();
    void curS_IesireCuCurs(double cursVal);
    void fh_Iesire();
    void objParametraj_Iesire();
    void objOperSpec_Iesire();
    void objConta_FaUnload();
    void Contite_FaUnload();
    void pcc_FaUnload();

public:

    // ---- IaECPI ---------------------------------------------------------------------------
    // The class of the treasury document from the treasury screen's mode (TipGrid) and the
    // index of the chosen entry of its first instrument list (0 cash, 1 payment order, 2 cheque,
    // 3 promissory note, 4 compensation order, 5 instalment; -1 none chosen).
    static qint16 IaECPI(int tipGrid, int indexInstrument);
    // The same, read from the treasury screen, which registers where to read them; with no
    // screen registered it gives 0.
    qint16 IaECPI() const;
    struct SelectiePic {
        int TipGrid = 0;
        int IndexInstrument = -1;
    };
    using SursaSelectiePic = std::function<SelectiePic()>;
    void setSursaSelectiePic(SursaSelectiePic sursa) { sursaPic_ = std::move(sursa); }

    // --- Lookup popup and asynchronous lists: defined in amdialba_cautare.cpp / amdialba_asincron.cpp ---
    int CeAsincron = 0;
    platform::forms::Holder<platform::components::FereastraCautare> GridFiltru;
    void GridFiltru_ApasaEscape();
    void GridFiltru_ApasaGrid(const QString &Deunde, const QString &TextulTrimis, const QStringList &celule);
    void GridFiltru_CevaNou(const QString &Deunde);
    void GridFiltru_MesajDeEroare(double Numar, QString &Descriere);
    void Legatura_ExecuteComplete(long RecordsAffected, const platform::Eroare *pError, int adStatus,
                                  platform::db::Comanda *pCommand, platform::db::Recordset *pRecordset,
                                  platform::db::Legatura *pConnection);
    static double TextInNumar(const QString &text);
    // Connects the connection's completion event to Legatura_ExecuteComplete; called every time
    // the connection object is made or replaced.
    void conecteazaServiciile();
    // --- end of the lookup popup and asynchronous lists section ---

private:
    aMdiAlba();
    ~aMdiAlba() override;
    static void distruge();
    // Before anything else runs: the one message box.
    void Form_Initialize();
    // The exit handlers give the focus back to the control that had it in the screen in front.
    void focusControlulActiv() const;
    // Deschide on the utilities window with the connection and the session values.
    void deschideInstrumente(QObject *fereastra);

    std::unique_ptr<platform::db::Legatura> legatura_;
    SursaSelectiePic sursaPic_;
};
