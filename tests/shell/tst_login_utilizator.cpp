// The login past the server: the user check (wrong password, another company's user, injection
// attempts), the working-date window, what a login sets and opens, the failures the system left
// open, the keys of its key table, and placement, rounded window and focus colours.
#include "logintestsupport.h"

class TstLoginUtilizator : public QObject, private FixturaLogin {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { pregatesteMediul(); }
    void init() { inainteDeCaz(); }
    void cleanup() { dupaCaz(); }

    // Refused logins set nothing and keep the catalogue connection. A name longer than the
    // login takes is no mistyped password: its cause is said.
    void refusedUser_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString gresita = QStringLiteral("Introduceti parola corecta !!!");
        const QString login = QStringLiteral("Login");
        const QString preaLung = QStringLiteral("Numele utilizatorului este prea lung (cel mult 50 caractere)");
        const QString eroare = QStringLiteral("Eroare");
        QTest::newRow("wrong password") << "ion" << "p2" << gresita << login;
        QTest::newRow("another company's user") << "ana" << "p2" << gresita << login;
        QTest::newRow("unknown user") << "nimeni" << "p1" << gresita << login;
        QTest::newRow("empty") << "" << "" << gresita << login;
        QTest::newRow("injection in the user name") << "' OR '1'='1" << "p1" << gresita << login;
        QTest::newRow("injection in the password") << "ion" << "' OR '1'='1" << gresita << login;
        QTest::newRow("injection in both") << "' OR '1'='1' --" << "' OR '1'='1" << gresita << login;
        QTest::newRow("user name of 51 characters") << QString(51, QLatin1Char('i')) << "p1" << preaLung << eroare;
        QTest::newRow("user name of 10,000 characters") << QString(10000, QLatin1Char('i')) << "p1" << preaLung << eroare;
        QTest::newRow("password of 2,000 characters") << "ion" << QString(2000, QLatin1Char('p')) << gresita << login;
    }
    void refusedUser() {
        QFETCH(QString, user);
        QFETCH(QString, parola);
        QFETCH(QString, text);
        QFETCH(QString, title);
        deschide();
        incearca(user, parola, QStringLiteral("TESSEL"), QDate(2003, 6, 30));
        QCOMPARE(mesaje->calls().size(), 1);
        const auto call = mesaje->last();
        QCOMPARE(call.text, text);
        QCOMPARE(call.icon, 16);
        QCOMPARE(call.buttons, 0);
        QCOMPARE(call.title, title);
        QCOMPARE(call.x, 0);
        QCOMPARE(call.y, 0);
        const Sesiune s = sesiune();
        QCOMPARE(s.NumeUtilizator, QString());
        QCOMPARE(s.IdSocietate, 0);
        QCOMPARE(s.AnLucru, 0);
        QCOMPARE(s.IdUtilizator, 0);
        QVERIFY(!s.DataLucru.isValid());
        QCOMPARE(instance<frmBackground>().TipGestiune, QString());
        QVERIFY(login().isLoaded());
        QCOMPARE(main().Caption(), QStringLiteral("Velmora"));
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QTRY_COMPARE(focus(), c<TextBox>(QStringLiteral("txtUserName")));
    }

    // The working date runs from 1 January of the fiscal year to 31 January of the next, both
    // bounds allowed; a refused date leaves the user id unset and a corrected date logs in.
    void workingDateWindow_data() {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("refuz");
        QTest::newRow("1 January 2003") << QDate(2003, 1, 1) << QString();
        QTest::newRow("31 January 2004") << QDate(2004, 1, 31) << QString();
        QTest::newRow("31 December 2002") << QDate(2002, 12, 31)
                                          << "Data aleasa este gresita ! Data Minima Admisa  01-Ian-2003";
        QTest::newRow("1 February 2004") << QDate(2004, 2, 1)
                                         << "Data aleasa este gresita ! Data Maxima Admisa  31-Ian-2004";
    }
    void workingDateWindow() {
        QFETCH(QDate, data);
        QFETCH(QString, refuz);
        deschide();
        incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("TESSEL"), data);
        if (refuz.isEmpty()) {
            QVERIFY(mesaje->calls().isEmpty());
            QCOMPARE(sesiune().IdUtilizator, idIon);
            QCOMPARE(sesiune().DataLucru, data);
            return;
        }
        QCOMPARE(mesaje->calls().size(), 1);
        QCOMPARE(mesaje->last().text, refuz);
        QCOMPARE(mesaje->last().icon, 16);
        QCOMPARE(mesaje->last().title, QStringLiteral("Login"));
        const Sesiune s = sesiune();
        QCOMPARE(s.IdUtilizator, 0);
        QCOMPARE(s.IdSocietate, idTessel);
        QCOMPARE(s.AnLucru, 2003);
        QCOMPARE(s.DataLucru, data);
        QCOMPARE(instance<frmBackground>().TipGestiune, QStringLiteral("FIFO"));
        QVERIFY(login().isLoaded());
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QTRY_COMPARE(focus(), static_cast<QWidget *>(c<DatePicker>(QStringLiteral("D"))));

        c<DatePicker>(QStringLiteral("D"))->setValue(QDate(2003, 6, 30));
        c<CommandButton>(QStringLiteral("cmdOk"))->click();
        QCOMPARE(mesaje->calls().size(), 1);
        QCOMPARE(sesiune().IdUtilizator, idIon);
        QCOMPARE(sesiune().DataLucru, QDate(2003, 6, 30));
    }

    // After a login: the session, the caption, the menu with its stock method, and the one
    // connection on the company-year database with the catalogue attached.
    void acceptedLogin() {
        const platform::os::FakeClock clock(QDateTime(QDate(2003, 3, 14), QTime(17, 45)));
        deschide();
        QCOMPARE(c<DatePicker>(QStringLiteral("D"))->Value(), clock.current());   // D starts at now
        incearca(QStringLiteral("ION "), QStringLiteral("p1"), QStringLiteral("TESSEL"), QDate(2003, 3, 15));
        QVERIFY(mesaje->calls().isEmpty());
        const Sesiune s = sesiune();
        QCOMPARE(s.NumeUtilizator, QStringLiteral("Ion Popescu\r\n1800101080011"));
        QCOMPARE(s.IdSocietate, idTessel);
        QCOMPARE(s.AnLucru, 2003);
        QCOMPARE(s.DataLucru, QDate(2003, 3, 15));
        QCOMPARE(s.IdUtilizator, idIon);
        QCOMPARE(ModulSubrutine::Sesiune().NumeCalculator, platform::os::computerName());
        QCOMPARE(main().Caption(), QStringLiteral("TESSEL"));
        QCOMPARE(instance<frmBackground>().TipGestiune, QStringLiteral("FIFO"));
        QVERIFY(!login().isLoaded());
        QVERIFY(instance<frmBackground>().Visible());
        QCOMPARE(main().ActiveForm(), &instance<frmBackground>());

        platform::db::Legatura &legatura = main().Legatura();
        QCOMPARE(legatura.State(), int(platform::db::adStateOpen));
        QCOMPARE(legatura.DefaultDatabase(), QStringLiteral("TESSEL_2003"));
        QCOMPARE(legatura.ConnectionTimeout(), 300);
        QCOMPARE(legatura.CursorLocation(), int(platform::db::adUseClient));
        QVERIFY(!legatura.ConnectionString().contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        const auto rs = legatura.Execute(QStringLiteral("SELECT Societate FROM AdmTessel.Societati WHERE ID = ?"),
                                         QVariantList{idTessel});
        QCOMPARE(rs->Fields(0).Value().toString(), QStringLiteral("TESSEL"));
    }

    // A utilities window left up while the user changes company takes the company chosen at
    // the login: its connection and values, never those of the company left behind.
    void utilitiesWindowFollowsTheNewCompany() {
        deschide();
        main().DeschideFereastraInstrumente();
        QPointer<platform::components::FereastraInstrumente> fereastra =
            qobject_cast<platform::components::FereastraInstrumente *>(main().fh.get());
        QVERIFY(fereastra && fereastra->isVisible());
        incearca(QStringLiteral("ion"), QStringLiteral("p1"), QStringLiteral("TESSEL"), QDate(2003, 6, 30));
        QVERIFY(instance<frmBackground>().isLoaded());
        QVERIFY(fereastra && fereastra->isVisible());
        const QString sesiune = fereastra->lblSesiune->text();
        QVERIFY2(sesiune.contains(QStringLiteral("TESSEL_2003"), Qt::CaseInsensitive), qPrintable(sesiune));
        QVERIFY2(sesiune.contains(QStringLiteral("Societate: %1").arg(idTessel)), qPrintable(sesiune));
        fereastra->txtValuta->setText(QStringLiteral("CHF"));
        QVERIFY(fereastra->AdaugaValuta());
        main().fh.reset();
    }

    // What the system left open: each is a clear message titled "Eroare" (the description
    // alone, never followed by the error number), and the user stays on the login with the
    // user id unset.
    void failuresLeftOpen_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("societate");
        QTest::addColumn<QString>("inceput");
        QTest::newRow("company-year file missing") << QByteArray("SRV1") << "mihai" << "p3" << "LIPSA"
                                                   << "Baza de date LIPSA_2003 nu poate fi deschisa !";
        QTest::newRow("company without stock method") << faraModalitate.toUtf8() << "ion" << "p1" << "NOMOD"
                                                      << "Societatea NOMOD nu are stabilita modalitatea de calcul";
        QTest::newRow("user check fails") << faraUseri.toUtf8() << "ion" << "p1" << "FARAU" << "";
    }
    void failuresLeftOpen() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, user);
        QFETCH(QString, parola);
        QFETCH(QString, societate);
        QFETCH(QString, inceput);
        scrieIni(ini);
        deschide();
        incearca(user, parola, societate, QDate(2003, 6, 30));
        QCOMPARE(mesaje->calls().size(), 1);
        QVERIFY2(mesaje->last().text.startsWith(inceput), qPrintable(mesaje->last().text));
        QVERIFY2(!mesaje->last().text.isEmpty() && !mesaje->last().text.contains(QStringLiteral("   --   ")),
                 qPrintable(mesaje->last().text));
        QCOMPARE(mesaje->last().icon, 16);
        QCOMPARE(mesaje->last().title, QStringLiteral("Eroare"));
        QCOMPARE(sesiune().IdUtilizator, 0);
        QVERIFY(login().isLoaded());
        QVERIFY(!instance<frmBackground>().isLoaded());
        QCOMPARE(main().Legatura().DefaultDatabase(), QStringLiteral("AdmTessel"));
        QCOMPARE(main().Caption(), QStringLiteral("Velmora"));
    }

    // tessel.ini that cannot be written: the message, and the server frame stays up.
    void unwritableTesselIni() {
        QFile::remove(program + QStringLiteral("/tessel.ini"));
        QVERIFY(QDir().mkdir(program + QStringLiteral("/tessel.ini")));   // a folder in its place
        deschide();
        mesaje->clear();
        c<TextBox>(QStringLiteral("txtServer"))->setText(QStringLiteral("SRV1"));
        c<CommandButton>(QStringLiteral("cmd"), 0)->click();
        QCOMPARE(mesaje->calls().size(), 1);
        QVERIFY(mesaje->last().text.contains(QStringLiteral("tessel.ini")));
        QVERIFY(mesaje->last().text.endsWith(QStringLiteral("nu poate fi scris !")));
        QCOMPARE(mesaje->last().title, QStringLiteral("Eroare"));
        QVERIFY(!c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QVERIFY(!c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QVERIFY(QDir().rmdir(program + QStringLiteral("/tessel.ini")));
    }

    // Escape in the company grid, the user name, the password or the date, and Renunta, end
    // the program.
    void escapeEndsTheProgram_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("Grid") << "Grid";
        QTest::newRow("txtUserName") << "txtUserName";
        QTest::newRow("txtPassword") << "txtPassword";
        QTest::newRow("D") << "D";
        QTest::newRow("cmdCancel") << "cmdCancel";
    }
    void escapeEndsTheProgram() {
        QFETCH(QString, control);
        deschide();
        QWidget *w = login().control(control);
        if (control == QLatin1String("cmdCancel")) {
            c<CommandButton>(control)->click();
        } else {
            QVERIFY(platform::forms::focusOn(w));
            platform::forms::sendKey(w, vbKey::Escape);
        }
        QCOMPARE(sfarsituri, 1);
        QCOMPARE(sesiune().IdUtilizator, 0);
    }

    // The key table: where each key takes the focus. "=" is the control itself (the key is
    // used up or does its usual work).
    void keyTable_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("caret");   // -1 at the end; caret tests run on the text "abc"
        QTest::addColumn<QString>("target");
        const int end = -1;
        QTest::newRow("Grid Enter") << "Grid" << vbKey::Return << 0 << 0 << "txtUserName";
        QTest::newRow("Grid Tab") << "Grid" << vbKey::Tab << 0 << 0 << "txtUserName";
        QTest::newRow("user Enter") << "txtUserName" << vbKey::Return << 0 << 0 << "txtPassword";
        QTest::newRow("user Tab") << "txtUserName" << vbKey::Tab << 0 << 0 << "txtPassword";
        QTest::newRow("user Down") << "txtUserName" << vbKey::Down << 0 << 1 << "txtPassword";
        QTest::newRow("user Right at the end") << "txtUserName" << vbKey::Right << 0 << end << "txtPassword";
        QTest::newRow("user Right inside") << "txtUserName" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("user Left at the start") << "txtUserName" << vbKey::Left << 0 << 0 << "Grid";
        QTest::newRow("user Left inside") << "txtUserName" << vbKey::Left << 0 << 2 << "=";
        QTest::newRow("password Enter") << "txtPassword" << vbKey::Return << 0 << 0 << "D";
        QTest::newRow("password Tab") << "txtPassword" << vbKey::Tab << 0 << 0 << "D";
        QTest::newRow("password Down") << "txtPassword" << vbKey::Down << 0 << 1 << "D";
        QTest::newRow("password Right at the end") << "txtPassword" << vbKey::Right << 0 << end << "D";
        QTest::newRow("password Right inside") << "txtPassword" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("password Up") << "txtPassword" << vbKey::Up << 0 << 2 << "txtUserName";
        QTest::newRow("password Left at the start") << "txtPassword" << vbKey::Left << 0 << 0 << "txtUserName";
        QTest::newRow("password Left inside") << "txtPassword" << vbKey::Left << 0 << 2 << "=";
        QTest::newRow("date Enter") << "D" << vbKey::Return << 0 << 0 << "cmdOk";
        QTest::newRow("server Enter") << "txtServer" << vbKey::Return << 0 << 0 << "cmd";
        QTest::newRow("server Tab") << "txtServer" << vbKey::Tab << 0 << 0 << "cmd";
        QTest::newRow("server Shift+Tab") << "txtServer" << vbKey::Tab << 1 << 0 << "cmd";
        QTest::newRow("server Down") << "txtServer" << vbKey::Down << 0 << 1 << "cmd";
        QTest::newRow("server Right at the end") << "txtServer" << vbKey::Right << 0 << end << "cmd";
        QTest::newRow("server Right inside") << "txtServer" << vbKey::Right << 0 << 1 << "=";
        QTest::newRow("server Up") << "txtServer" << vbKey::Up << 0 << 1 << "=";
        QTest::newRow("server Left at the start") << "txtServer" << vbKey::Left << 0 << 0 << "=";
    }
    void keyTable() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(int, caret);
        QFETCH(QString, target);
        deschide();
        if (control == QLatin1String("txtServer"))
            c<CommandButton>(QStringLiteral("cmdServer"))->click();
        QWidget *w = login().control(control);
        QVERIFY(w);
        QVERIFY(platform::forms::focusOn(w));
        if (auto *box = qobject_cast<TextBox *>(w)) {
            box->setText(QStringLiteral("abc"));
            box->setSelStart(caret < 0 ? 3 : caret);
        }
        platform::forms::sendKey(w, key, shift);
        QWidget *expected = target == QLatin1String("=")   ? w
                            : target == QLatin1String("cmd") ? login().control(target, 0)
                                                             : login().control(target);
        QTRY_COMPARE(focus(), expected);
        if (target == QLatin1String("=") && key == vbKey::Left && caret == 0) {
            QCOMPARE(qobject_cast<TextBox *>(w)->SelStart(), 0);   // swallowed, nothing moved
        }
        QCOMPARE(sfarsituri, 0);
    }

    // The server box refuses the characters a server name may not hold; Escape closes the
    // server frame without touching tessel.ini and gives the focus to Configureaza Server.
    void serverBox() {
        deschide();
        c<CommandButton>(QStringLiteral("cmdServer"))->click();
        QVERIFY(!c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        auto *server = c<TextBox>(QStringLiteral("txtServer"));
        QTRY_COMPARE(focus(), server);
        server->setText(QString());
        platform::forms::typeText(server, QStringLiteral("a'b;c%d,e\"f g"));
        QCOMPARE(server->Text(), QStringLiteral("abcdefg"));
        platform::forms::sendKey(server, vbKey::Escape);
        QVERIFY(c<Frame>(QStringLiteral("frmAsteapta"))->isHidden());
        QVERIFY(c<Frame>(QStringLiteral("fraLogin"))->isEnabled());
        QTRY_COMPARE(focus(), c<CommandButton>(QStringLiteral("cmdServer")));
        QCOMPARE(citesteIni(), QByteArray("SRV1\r\n"));
        QCOMPARE(c<Label>(QStringLiteral("z"), 2)->Caption(), QStringLiteral("SRV1"));
        QCOMPARE(sfarsituri, 0);
    }

    // The box with the focus and its rounded frame turn dark grey with the text selected; both
    // go back to black when it leaves.
    void focusColours() {
        deschide();
        auto *user = c<TextBox>(QStringLiteral("txtUserName"));
        auto *pass = c<TextBox>(QStringLiteral("txtPassword"));
        user->setText(QStringLiteral("ion"));
        QVERIFY(platform::forms::focusOn(grid()));   // the user name has it from the start
        QVERIFY(platform::forms::focusOn(user));
        QCOMPARE(user->BackColor(), 0x404040u);
        QCOMPARE(c<Shape>(QStringLiteral("sUser"))->BackColor(), 0x404040u);
        QCOMPARE(user->SelLength(), 3);
        platform::forms::sendKey(user, vbKey::Return);
        QTRY_COMPARE(focus(), pass);
        QCOMPARE(user->BackColor(), 0u);
        QCOMPARE(c<Shape>(QStringLiteral("sUser"))->BackColor(), 0u);
        QCOMPARE(pass->BackColor(), 0x404040u);
        QCOMPARE(c<Shape>(QStringLiteral("sPass"))->BackColor(), 0x404040u);
    }

    // Keys typed into the user box before its window takes the activation (the program just
    // started, the window manager not done yet) stay: the focus colouring the activation brings
    // selected them, and the next key typed over them.
    void keysTypedBeforeTheActivationStay() {
        deschide();
        auto *user = c<TextBox>(QStringLiteral("txtUserName"));
        QWidget *fereastra = user->window();
        QVERIFY(QTest::qWaitForWindowActive(fereastra));
        QVERIFY(platform::forms::focusOn(grid()));
        QWidget alta;
        alta.show();
        alta.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&alta));
        user->setFocus();
        QTest::keyClicks(user, QStringLiteral("de"));
        fereastra->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fereastra));
        QCOMPARE(user->BackColor(), 0x404040u);
        QTest::keyClicks(user, QStringLiteral("mo"));
        QCOMPARE(user->Text(), QStringLiteral("demo"));
    }

    // The server's name is shown whole under the companies: a folder path or a PostgreSQL URI
    // is one long word, and the label showed only the part its first line held. Painted at its
    // own size, the label shows every pixel of text it paints when given all the room it wants.
    void longServerNameShowsWhole_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("short folder") << QStringLiteral("SRV1");
        QTest::newRow("folder path") << QStringLiteral("/srv/velmora/servere/birou-contabilitate/exercitiul-curent");
        QTest::newRow("URI") << QStringLiteral("postgresql://velmora@server.birou.local/velmora?sslmode=verify-full");
    }
    void longServerNameShowsWhole() {
        QFETCH(QString, server);
        scrieIni(server.toUtf8() + "\r\n");
        deschide();
        Label *eticheta = c<Label>(QStringLiteral("z"), 2);
        QCOMPARE(eticheta->Caption(), server);
        // The label ends inside the login and clear of the buttons on its right.
        const QRect loc = eticheta->geometry();
        QVERIFY(loc.bottom() < platform::forms::twipsToPixels(0, 0, 0, 8070).height());
        QVERIFY(loc.right() < c<CommandButton>(QStringLiteral("cmdOk"))->geometry().left());
        auto cerneala = [](const QImage &imagine) {
            int n = 0;
            for (int y = 0; y < imagine.height(); ++y)
                for (int x = 0; x < imagine.width(); ++x)
                    n += qRed(imagine.pixel(x, y)) > 128 && qGreen(imagine.pixel(x, y)) < 100;
            return n;
        };
        const int vazuta = cerneala(eticheta->grab().toImage());
        eticheta->resize(loc.width(), loc.height() * 10);
        const int toata = cerneala(eticheta->grab().toImage());
        eticheta->setGeometry(loc);
        QVERIFY(vazuta > 0);
        QCOMPARE(vazuta, toata);
    }

    // At activation the login is placed from the main window's size and gets its rounded
    // corners; it is 9825 x 8070 twips, captioned "Login".
    void placementAndRoundedWindow() {
        deschide();
        QCOMPARE(login().Caption(), QStringLiteral("Login"));
        QCOMPARE(login().Width(), 9825.0);
        QCOMPARE(login().Height(), 8070.0);
        QCOMPARE(login().Left(), (main().Width() - 9825) * 50 / 100);
        QCOMPARE(login().Top(), (main().Height() - 8070) * 15 / 100);
        QWidget *fereastra = login().host();
        QVERIFY(fereastra);
        QCOMPARE(fereastra->geometry(),
                 platform::forms::twipsToPixels(login().Left(), login().Top(), 9825, 8070));
        const QRegion mask = fereastra->mask();
        QVERIFY(!mask.isEmpty());
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(fereastra->width() - 1, fereastra->height() - 1)));
        QVERIFY(mask.contains(QPoint(10, 0)));
        QVERIFY(mask.contains(fereastra->rect().center()));
    }
};

PLATFORM_APPLICATION_TEST_MAIN(TstLoginUtilizator)
#include "tst_login_utilizator.moc"
