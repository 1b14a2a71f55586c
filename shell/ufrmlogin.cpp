#include "shell/ufrmlogin.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/motor.h"
#include "platform/db/pgdiagnostic.h"
#include "platform/db/recordset.h"
#include "platform/forms/application.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/twips.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/roundedregion.h"
#include "platform/os/screen.h"
#include "shell/amdialba.h"
#include "shell/autentificare.h"
#include "shell/conexiuneserver.h"
#include "shell/contracte.h"
#include "shell/documentlock.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <cmath>

using namespace platform::controls;
using platform::Eroare;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr double LatimeFereastra = 9825;    // twips
constexpr double InaltimeFereastra = 8070;

constexpr quint32 Negru = 0x000000;
constexpr quint32 GriInchis = 0x404040;     // a text box with the focus, and its frame
constexpr quint32 Verde = 0x00FF00;
constexpr quint32 Rosu = 0x0000FF;

const QString NumeFisierConfigurare = QStringLiteral("tessel.ini");

int mesaj(const QString &text, const QString &titlu) {
    return ModulSubrutine::objMesaj().Arata(text, 16, 0, titlu, 0, 0);
}

Label *eticheta(QWidget *parent, const QString &caption, double l, double t, double w, double h, quint32 color,
                bool bold = false) {
    auto *label = new Label(caption, parent);
    label->Move(l, t, w, h);
    label->setForeColor(color);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// A text box of the login: black, bold green Arial 9, inside its green rounded frame.
TextBox *caseta(QWidget *parent, const QString &name, Shape *frame, double l, double t, double w, double h) {
    frame->setShape(Shape::DreptunghiRotunjit);
    frame->setBackStyle(1);
    frame->setBackColor(Negru);
    frame->setBorderColor(Verde);
    frame->Move(l, t, w, h);
    auto *box = new TextBox(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->Move(l + 90, t + 60, w - 180, h - 120);
    box->setBackColor(Negru);
    box->setForeColor(Verde);
    box->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    return box;
}

// The server's name under the companies. A folder path or a PostgreSQL URI is one long word with
// no blank to break at: it breaks at any character, so the whole name shows on the label's lines
// instead of its first piece.
class EtichetaServer : public Label {
public:
    using Label::Label;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text());
    }
};

// The login's picture: the program's name on a dark plate.
QPixmap imagineLogin(const QSize &size) {
    QPixmap pixmap(size.isEmpty() ? QSize(272, 129) : size);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(pixmap.rect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(platform::forms::fromVbColor(Verde), 2));
    painter.setBrush(platform::forms::fromVbColor(GriInchis));
    painter.drawRoundedRect(plate, 12, 12);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(int(plate.height() / 3));
    painter.setFont(font);
    painter.setPen(platform::forms::fromVbColor(Verde));
    painter.drawText(plate, Qt::AlignCenter, QStringLiteral("VELMORA"));
    return pixmap;
}

}  // namespace

ufrmLogin::ufrmLogin() : Forma(QStringLiteral("ufrmLogin")) {
    setCaption(QStringLiteral("Login"));
    Move(0, 0, LatimeFereastra, InaltimeFereastra);
    setKeepsOwnGeometry(true);
    setBackColor(Negru);
    lblTitlu = new platform::forms::ControlArray<Label>(QStringLiteral("lblTitlu"), this);
    z = new platform::forms::ControlArray<Label>(QStringLiteral("z"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    // The arrays outlive the loads: their events are connected once.
    connect(cmd, &platform::forms::ControlArrayBase::Click, this, &ufrmLogin::cmd_Click);
}

void ufrmLogin::createControls(QWidget *host) {
    // The login is a black window placed on the main window's area (it keeps its own size).
    fereastra_ = host;

    fraLogin = new Frame(fereastra_);
    fraLogin->setObjectName(QStringLiteral("fraLogin"));
    fraLogin->setBorderStyle(0);
    fraLogin->setBackColor(Negru);
    fraLogin->Move(0, 0, LatimeFereastra, InaltimeFereastra);

    // Left: the companies.
    lblTitlu->add(1, eticheta(fraLogin, QStringLiteral("LISTA SOCIETATI"), 60, 300, 4830, 300, Rosu, true))
        ->setTextAlignment(2);
    Grid = new FlexGrid(fraLogin);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setFixedRows(1);
    Grid->setFixedCols(0);
    Grid->setSelectionMode(FlexGrid::SelectieRanduri);
    Grid->Move(60, 690, 4830, 6015);

    Line1 = new Line(fraLogin);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setBorderColor(Verde);
    Line1->setEnds(5010, 120, 5010, 7140);
    Line2 = new Line(fraLogin);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setBorderColor(Verde);
    Line2->setEnds(120, 7140, 9705, 7140);

    // Right: the picture and the user.
    Image1 = new Image(fraLogin);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->Move(5400, 240, 4080, 1935);
    Image1->setStretch(true);
    Image1->setPicture(imagineLogin(Image1->size()));

    lblAutentificare =
        eticheta(fraLogin, QStringLiteral("AUTENTIFICARE UTILIZATOR"), 5160, 2400, 4545, 300, Rosu, true);
    lblAutentificare->setObjectName(QStringLiteral("lblAutentificare"));
    lblAutentificare->setTextAlignment(2);
    Label *numeSocietate = lblTitlu->add(0, eticheta(fraLogin, QString(), 5160, 2820, 4545, 300, Verde, true));
    numeSocietate->setTextAlignment(2);
    numeSocietate->hide();   // until the grid is filled

    lblUtilizator = eticheta(fraLogin, QStringLiteral("Utilizator:"), 5280, 3540, 1275, 255, Verde);
    lblUtilizator->setObjectName(QStringLiteral("lblUtilizator"));
    sUser = new Shape(fraLogin);
    sUser->setObjectName(QStringLiteral("sUser"));
    txtUserName = caseta(fraLogin, QStringLiteral("txtUserName"), sUser, 6600, 3420, 2985, 495);

    lblParola = eticheta(fraLogin, QStringLiteral("Parola:"), 5280, 4260, 1275, 255, Verde);
    lblParola->setObjectName(QStringLiteral("lblParola"));
    sPass = new Shape(fraLogin);
    sPass->setObjectName(QStringLiteral("sPass"));
    txtPassword = caseta(fraLogin, QStringLiteral("txtPassword"), sPass, 6600, 4140, 2985, 495);
    txtPassword->setPasswordChar(QStringLiteral("*"));

    lblData = eticheta(fraLogin, QStringLiteral("Data Curenta:"), 5280, 4980, 1275, 255, Verde);
    lblData->setObjectName(QStringLiteral("lblData"));
    D = new DatePicker(fraLogin);
    D->setObjectName(QStringLiteral("D"));
    D->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    D->Move(6600, 4860, 2985, 420);

    // Bottom: the server and the buttons.
    z->add(0, eticheta(fraLogin, QStringLiteral("Server:"), 120, 7470, 780, 255, Verde));
    // Room for two lines of the server's name, down to the login's bottom edge.
    auto *server = z->add(2, new EtichetaServer(QString(), fraLogin));
    server->Move(900, 7470, 3180, 555);
    server->setForeColor(Rosu);
    cmdOk = new CommandButton(QStringLiteral(" &Accepta"), fraLogin);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->Move(4200, 7320, 1560, 555);
    cmdServer = new CommandButton(QStringLiteral("&Configureaza Server"), fraLogin);
    cmdServer->setObjectName(QStringLiteral("cmdServer"));
    cmdServer->Move(5880, 7320, 2100, 555);
    cmdCancel = new CommandButton(QStringLiteral(" &Renunta"), fraLogin);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->Move(8100, 7320, 1560, 555);

    // The server frame, over the form, hidden until the server name is asked for.
    frmAsteapta = new Frame(fereastra_);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->setBackColor(Negru);
    frmAsteapta->setForeColor(Verde);
    frmAsteapta->Move(2430, 2640, 4665, 1230);
    lblNumeServer = eticheta(frmAsteapta, QStringLiteral("Nume Server:"), 120, 180, 1335, 255, Verde);
    lblNumeServer->setObjectName(QStringLiteral("lblNumeServer"));
    Shape1 = new Shape(frmAsteapta);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    txtServer = caseta(frmAsteapta, QStringLiteral("txtServer"), Shape1, 1500, 90, 3045, 435);
    auto *accepta = cmd->add(0, new CommandButton(QStringLiteral("Accepta"), frmAsteapta));
    accepta->Move(1500, 630, 1455, 495);
    auto *renunta = cmd->add(1, new CommandButton(QStringLiteral("Renunta"), frmAsteapta));
    renunta->Move(3090, 630, 1455, 495);
    frmAsteapta->hide();
    frmAsteapta->raise();

    // Events.
    connect(cmdOk, &CommandButton::Click, this, &ufrmLogin::cmdOk_Click);
    connect(cmdCancel, &CommandButton::Click, this, &ufrmLogin::cmdCancel_Click);
    connect(cmdServer, &CommandButton::Click, this, &ufrmLogin::cmdServer_Click);
    connect(Grid, &FlexGrid::KeyDown, this, &ufrmLogin::Grid_KeyDown);
    connect(Grid, &FlexGrid::RowColChange, this, &ufrmLogin::Grid_RowColChange);
    connect(txtUserName, &TextBox::KeyDown, this, &ufrmLogin::txtUserName_KeyDown);
    connect(txtPassword, &TextBox::KeyDown, this, &ufrmLogin::txtPassword_KeyDown);
    connect(D, &DatePicker::KeyDown, this, &ufrmLogin::D_KeyDown);
    connect(txtServer, &TextBox::KeyDown, this, &ufrmLogin::txtServer_KeyDown);
    connect(txtServer, &TextBox::KeyPress, this, &ufrmLogin::txtServer_KeyPress);
    const struct {
        TextBox *box;
        Shape *frame;
    } boxes[] = {{txtUserName, sUser}, {txtPassword, sPass}, {txtServer, Shape1}};
    for (const auto &b : boxes) {
        TextBox *box = b.box;
        Shape *frame = b.frame;
        connect(box, &TextBox::GotFocus, this, [this, box, frame] { evidentiaza(box, frame, true); });
        connect(box, &TextBox::LostFocus, this, [this, box, frame] { evidentiaza(box, frame, false); });
    }
}

QString ufrmLogin::caleConfigurare() const {
    return QDir(platform::os::programFolder()).filePath(NumeFisierConfigurare);
}

void ufrmLogin::Form_Load() {
    focusAsezat_ = false;
    ModulSubrutine::AflaNumeCalculator();
    D->setValue(platform::os::now());
    auto &vizor = platform::forms::vizor();
    cmdOk->setPicture(vizor.ListImages(QStringLiteral("accepta")));
    (*cmd)(0)->setPicture(vizor.ListImages(QStringLiteral("accepta")));
    cmdCancel->setPicture(vizor.ListImages(QStringLiteral("renunta")));
    (*cmd)(1)->setPicture(vizor.ListImages(QStringLiteral("renunta")));

    if (const auto nume = platform::os::readConfigValue(caleConfigurare())) {
        NumeServer = *nume;
        ConecteazaCatalogul();
        return;
    }
    (*z)(2)->setCaption(QString());
    mesaj(QStringLiteral("Va rugam mai intai configurati serverul"), QStringLiteral("Eroare"));
    ascundeSocietatile();
    fraLogin->setEnabled(false);
    deschideConfigurareaServerului();
}

void ufrmLogin::Form_Activate() {
    plaseaza();
    // The focus goes where the user types first: the user name, the first company already
    // chosen (Left goes back to the list for another); without companies, the server's name.
    QWidget *focus = QApplication::focusWidget();
    if (focusAsezat_ && focus && fereastra_ && fereastra_->isAncestorOf(focus))
        return;
    focusAsezat_ = true;
    if (!frmAsteapta->isHidden())
        txtServer->SetFocus();
    else if (!Grid->isHidden())
        txtUserName->SetFocus();
    else
        cmdServer->SetFocus();
}

void ufrmLogin::Form_Resize() {
    // The main window may reach its final size after the login is shown (a window manager
    // maximises it later); the login follows it.
    plaseaza();
}

void ufrmLogin::plaseaza() {
    if (!fereastra_ || !platform::forms::FereastraMdi::current())
        return;
    const platform::forms::FereastraMdi &main = *platform::forms::FereastraMdi::current();
    const double left = (main.Width() - Width()) * 50 / 100;
    const double top = (main.Height() - Height()) * 15 / 100;
    Move(left, top, Width(), Height());
    platform::os::setRoundedRegion(fereastra_, int(std::lround(Width() / platform::os::twipsPerPixelX())),
                                   int(std::lround(Height() / platform::os::twipsPerPixelY())), 20, 20);
}

// ---- The catalogue --------------------------------------------------------------------------

void ufrmLogin::ConecteazaCatalogul() {
    aMdiAlba &main = aMdiAlba::instance();
    (*z)(2)->setCaption(NumeServer);
    try {
        // A new connection object every time; the one held before is released.
        auto legatura = std::make_unique<platform::db::Legatura>();
        legatura->setCursorLocation(platform::db::adUseClient);
        main.setLegatura(std::move(legatura));
        const QString sursa = ConexiuneServer::SursaDate(NumeServer);
        if (sursa.isEmpty())
            throw Eroare(platform::err::EroareConectare, QStringLiteral("Numele serverului nu este valid."),
                         Name());
        main.Legatura().Open(ConexiuneServer::SirConexiuneCatalog(sursa));

        auto societati = std::make_shared<platform::db::Recordset>();
        societati->setCursorLocation(platform::db::adUseClient);
        // In the catalogue's own order, the order the companies were added: left to itself a
        // folder's catalogue reads them by name (through its unique index) and a PostgreSQL
        // server by where they lie, so the company offered first would depend on the engine.
        societati->Open(QStringLiteral("SELECT Societate, Exercitiu, ID FROM Societati ORDER BY ID"), &main.Legatura(),
                        platform::db::adOpenStatic, platform::db::adLockReadOnly);
        if (societati->RecordCount() <= 0) {
            ascundeSocietatile();
        } else {
            Grid->Clear();
            Grid->show();
            Grid->setDataSource(societati);
            Grid->setFormatString(QStringLiteral("<Numele Societatii|>Exercitiu|>Id;"));
            Grid->setColWidth(0, 3500);
            Grid->setColWidth(1, 1000);
            Grid->setColWidth(2, 0);
            Grid->setRow(1);
            Grid->setCol(0);
            Grid->setRowSel(1);
            Grid->setColSel(2);
            (*lblTitlu)(0)->setCaption(Grid->TextMatrix(1, 0));
            (*lblTitlu)(0)->show();
            (*lblTitlu)(1)->show();
        }
        societati->Close();
    } catch (const Eroare &eroare) {
        main.elibereazaLegatura();
        // A PostgreSQL server that answered and refused, or a name that carries a password:
        // the cause alone, naming the server. Otherwise the reason on a line of its own after
        // the usual text.
        const QString nume = NumeServer.trimmed();
        const bool postgres = platform::db::esteServerPostgres(nume);
        QString text;
        if (postgres && platform::db::numeCuParola(nume))
            text = platform::db::mesajNumeCuParola(nume);
        else if (postgres && eroare.Sursa == QLatin1String("PostgreSQL") && !platform::db::serverInaccesibil(eroare))
            text = eroare.Descriere;
        else
            text = QStringLiteral("Serverul de baze de date nu poate fi contactat !\r\n"
                                  "Contactati administratorul de retea  sau reconfigurati serverul!\r\n") +
                   ConexiuneServer::MotivServerIndisponibil(ConexiuneServer::SursaDate(NumeServer), eroare.Descriere);
        platform::forms::MsgBox(text, 16, QStringLiteral("Eroare la conectare"));
        ascundeSocietatile();
    }
}

void ufrmLogin::ascundeSocietatile() {
    // The chosen company's name goes with the list it was chosen from: after a server that
    // cannot be reached, or one without companies, no company of the server before stays shown.
    Grid->hide();
    (*lblTitlu)(0)->setCaption(QString());
    (*lblTitlu)(0)->hide();
}

// ---- The server frame -----------------------------------------------------------------------

void ufrmLogin::deschideConfigurareaServerului() {
    fraLogin->setEnabled(false);
    txtServer->setText(NumeServer);
    frmAsteapta->show();
    frmAsteapta->raise();
    txtServer->SetFocus();
}

void ufrmLogin::cmdServer_Click() { deschideConfigurareaServerului(); }

void ufrmLogin::cmd_Click(int Index) {
    if (Index == 1) {
        // The file and the server name stay as they were.
        fraLogin->setEnabled(true);
        frmAsteapta->hide();
        cmdServer->SetFocus();
        return;
    }
    const QString cale = caleConfigurare();
    platform::os::deleteFile(cale);   // a file that cannot be deleted is written over below
    if (!platform::os::writeConfigValue(cale, txtServer->Text())) {
        mesaj(QStringLiteral("Fisierul de configurare ") + QDir::toNativeSeparators(cale) +
                  QStringLiteral(" nu poate fi scris !"),
              QStringLiteral("Eroare"));
        txtServer->SetFocus();
        return;
    }
    NumeServer = txtServer->Text();
    fraLogin->setEnabled(true);
    cmdServer->SetFocus();
    frmAsteapta->hide();
    ConecteazaCatalogul();
}

// ---- Accept and cancel ----------------------------------------------------------------------

void ufrmLogin::cmdCancel_Click() { platform::forms::End(); }

void ufrmLogin::cmdOk_Click() {
    if (Grid->isHidden())
        return;   // no catalogue connection, or no company to choose
    aMdiAlba &main = aMdiAlba::instance();
    DateSesiune &sesiune = ModulSubrutine::Sesiune();
    const int rand = Grid->Row();
    const QString societate = Grid->TextMatrix(rand, 0);
    const int exercitiu = Grid->TextMatrix(rand, 1).toInt();
    const int id = Grid->TextMatrix(rand, 2).toInt();
    QString tipGestiune;
    try {
        // The user and password are checked against the chosen company's users only.
        QByteArray parola = txtPassword->Text().toUtf8();
        const std::optional<UtilizatorLogin> utilizator =
            VerificaUtilizator(main.Legatura(), txtUserName->Text(), id, parola);
        if (!utilizator) {
            mesaj(QStringLiteral("Introduceti parola corecta !!!"), QStringLiteral("Login"));
            txtUserName->SetFocus();
            return;
        }
        sesiune.NumeUtilizator =
            ModulSubrutine::ComponeNumeUtilizator(utilizator->nume, utilizator->prenume, utilizator->cnp);
        sesiune.IdSocietate = id;
        sesiune.AnLucru = qint16(exercitiu);
        sesiune.DataLucru = D->Value().date();

        const auto modalitate = main.Legatura().Execute(
            QStringLiteral("SELECT ModalitateCalcul FROM Societati WHERE ID = ?"), QVariantList{id});
        tipGestiune = modalitate->State() == platform::db::adStateOpen && !modalitate->Eof()
                                        ? modalitate->Fields(0).Value().toString().trimmed()
                                        : QString();
        if (tipGestiune.isEmpty()) {
            mesaj(QStringLiteral("Societatea ") + societate +
                      QStringLiteral(" nu are stabilita modalitatea de calcul a stocurilor (FIFO, LIFO sau CUMP) !"),
                  QStringLiteral("Eroare"));
            return;
        }
        // The menu keeps the method from here on, even when the working date is refused below.
        if (auto *meniu = shell::ecranCu<shell::MeniuPrincipal>(shell::numeecrane::frmBackground))
            meniu->setTipGestiune(tipGestiune);

        // The working date: from 1 January of the fiscal year to 31 January of the next, both
        // bounds allowed.
        if (sesiune.DataLucru > QDate(sesiune.AnLucru + 1, 1, 31)) {
            mesaj(QStringLiteral("Data aleasa este gresita ! Data Maxima Admisa  31-Ian-") +
                      QString::number(sesiune.AnLucru + 1),
                  QStringLiteral("Login"));
            D->SetFocus();
            return;
        }
        if (sesiune.DataLucru < QDate(sesiune.AnLucru, 1, 1)) {
            mesaj(QStringLiteral("Data aleasa este gresita ! Data Minima Admisa  01-Ian-") +
                      QString::number(sesiune.AnLucru),
                  QStringLiteral("Login"));
            D->SetFocus();
            return;
        }

        // The company-year database is opened before the catalogue connection is let go, so a
        // missing or unreadable file leaves the user on the login with the companies listed;
        // the user id is set only once it is open, as the last value of the session.
        const QString baza = ConexiuneServer::NumeBazaSocietate(societate, exercitiu);
        auto legaturaSocietate = std::make_unique<platform::db::Legatura>();
        legaturaSocietate->setCursorLocation(platform::db::adUseClient);
        legaturaSocietate->setConnectionTimeout(300);
        try {
            legaturaSocietate->Open(ConexiuneServer::SirConexiuneSocietate(ConexiuneServer::SursaDate(NumeServer),
                                                                           societate, exercitiu));
        } catch (const Eroare &eroare) {
            mesaj(QStringLiteral("Baza de date ") + baza + QStringLiteral(" nu poate fi deschisa !\r\n") +
                      eroare.Descriere,
                  QStringLiteral("Eroare"));
            return;
        }
        const int idAnterior = sesiune.IdUtilizator;
        sesiune.IdUtilizator = utilizator->Id;
        main.setLegatura(std::move(legaturaSocietate));
        if (!ModulSubrutine::CurataLocurileRamase()) {
            // Said already (another program runs under this computer's name, or the server was
            // lost): the user stays on the login, without the company-year.
            main.elibereazaLegatura();
            sesiune.IdUtilizator = idAnterior;
            return;
        }
    } catch (const Eroare &eroare) {
        // The server lost while checking, a stored password it cannot use, or a name longer than
        // the login takes: the user stays on the login. Like every screen's own failure, the
        // message is the error's description alone; a name to shorten keeps the focus.
        mesaj(eroare.Descriere, QStringLiteral("Eroare"));
        if (eroare.Numar == platform::err::ArgumentGresit)
            txtUserName->SetFocus();
        return;
    }

    main.setCaption((*lblTitlu)(0)->Caption());
    main.ReimprospateazaFereastraInstrumente();
    shell::ArataMeniul(tipGestiune);
    Unload();
}

// ---- Keys -----------------------------------------------------------------------------------

void ufrmLogin::Grid_KeyDown(int &KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case vbKey::Return:
    case vbKey::Tab:
        txtUserName->SetFocus();
        // Tab would move the focus once more, by the tab order.
        if (KeyCode == vbKey::Tab)
            KeyCode = 0;
        break;
    case vbKey::Escape:
        cmdCancel_Click();
        break;
    default:
        break;
    }
}

void ufrmLogin::Grid_RowColChange() {
    if (Grid->Row() >= Grid->FixedRows() && Grid->Row() < Grid->Rows())
        (*lblTitlu)(0)->setCaption(Grid->TextMatrix(Grid->Row(), 0));
}

void ufrmLogin::txtUserName_KeyDown(int &KeyCode, int Shift) {
    (void)Shift;
    const bool laInceput = txtUserName->SelStart() == 0;
    const bool laSfarsit = txtUserName->SelStart() == txtUserName->Text().size();
    switch (KeyCode) {
    case vbKey::Return:
        txtPassword->SetFocus();
        break;
    case vbKey::Tab:
        KeyCode = 0;
        txtPassword->SetFocus();
        break;
    case vbKey::Down:
        KeyCode = 0;
        txtPassword->SetFocus();
        break;
    case vbKey::Right:
        if (laSfarsit) {
            KeyCode = 0;
            txtPassword->SetFocus();
        }
        break;
    case vbKey::Left:
        if (laInceput) {
            KeyCode = 0;
            if (!Grid->isHidden())
                Grid->SetFocus();
        }
        break;
    case vbKey::Escape:
        cmdCancel_Click();
        break;
    default:
        break;
    }
}

void ufrmLogin::txtPassword_KeyDown(int &KeyCode, int Shift) {
    (void)Shift;
    const bool laInceput = txtPassword->SelStart() == 0;
    const bool laSfarsit = txtPassword->SelStart() == txtPassword->Text().size();
    switch (KeyCode) {
    case vbKey::Return:
    case vbKey::Tab:
    case vbKey::Down:
        KeyCode = 0;
        D->SetFocus();
        break;
    case vbKey::Right:
        if (laSfarsit) {
            KeyCode = 0;
            D->SetFocus();
        }
        break;
    case vbKey::Up:
        KeyCode = 0;
        txtUserName->SetFocus();
        break;
    case vbKey::Left:
        if (laInceput) {
            KeyCode = 0;
            txtUserName->SetFocus();
        }
        break;
    case vbKey::Escape:
        KeyCode = 0;
        cmdCancel_Click();
        break;
    default:
        break;
    }
}

void ufrmLogin::D_KeyDown(int &KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
    case vbKey::Return:
        cmdOk->SetFocus();
        break;
    case vbKey::Escape:
        cmdCancel_Click();
        break;
    default:
        break;
    }
}

void ufrmLogin::txtServer_KeyDown(int &KeyCode, int Shift) {
    (void)Shift;
    const bool laInceput = txtServer->SelStart() == 0;
    const bool laSfarsit = txtServer->SelStart() == txtServer->Text().size();
    switch (KeyCode) {
    case vbKey::Return:
    case vbKey::Tab:
    case vbKey::Down:
        KeyCode = 0;
        (*cmd)(0)->SetFocus();
        break;
    case vbKey::Right:
        if (laSfarsit) {
            KeyCode = 0;
            (*cmd)(0)->SetFocus();
        }
        break;
    case vbKey::Up:
        KeyCode = 0;
        break;
    case vbKey::Left:
        if (laInceput)
            KeyCode = 0;
        break;
    case vbKey::Escape:
        KeyCode = 0;
        cmd_Click(1);
        break;
    default:
        break;
    }
}

void ufrmLogin::txtServer_KeyPress(int &KeyAscii) {
    // Characters that cannot be part of a server name.
    static const QString refuzate = QStringLiteral("';%,\" ");
    if (KeyAscii > 0 && KeyAscii < 0x10000 && refuzate.contains(QChar(KeyAscii)))
        KeyAscii = 0;
}

void ufrmLogin::evidentiaza(TextBox *box, Shape *frame, bool focused) {
    const quint32 culoare = focused ? GriInchis : Negru;
    box->setBackColor(culoare);
    frame->setBackColor(culoare);
    if (focused) {
        box->setSelStart(0);
        box->setSelLength(9999);
    }
}
