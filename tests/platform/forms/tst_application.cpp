// The application guard: an Eroare that leaves an event handler is reported and the event
// loop goes on.
#include "platform/controls/commandbutton.h"
#include "platform/forms/application.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"

#include <QTimer>
#include <stdexcept>

using namespace platform::forms;

// Lets errors escape from a click handler and from timer callbacks, and gathers the numbers the
// reporter receives in one list that grows through the test, so each comparison also shows that no
// error was reported twice.
class TstApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapedErrorIsReportedAndLoopGoesOn() {
        QList<int> reported;
        Application::setErrorReporter([&](const platform::Eroare &e) { reported << e.Numar; });

        platform::controls::CommandButton button(QStringLiteral("Salveaza"));
        QObject::connect(&button, &platform::controls::CommandButton::Click, [] {
            throw platform::Eroare(3021, QStringLiteral("Nu exista inregistrare curenta"));
        });
        QVERIFY(showActive(&button));
        // Announced before the key is sent, because the warning is logged while the click is
        // handled; QtTest fails the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Nu exista inregistrare curenta   --   3021"));
        sendKey(&button, vbKey::Return, 0);
        QCOMPARE(reported, QList<int>{3021});

        bool later = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("din temporizator   --   13"));
        QTimer::singleShot(0, [] { throw platform::Eroare(13, QStringLiteral("din temporizator")); });
        // Due after the throwing timer, so it runs only if the event loop outlived that exception.
        QTimer::singleShot(5, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(reported, (QList<int>{3021, 13}));

        // A failure that is not an Eroare ends the program no more.
        later = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("vector::at   --   51"));
        // A standard exception carries no number: it is reported as 51, with its what() as the
        // text.
        QTimer::singleShot(0, [] { throw std::out_of_range("vector::at"); });
        QTimer::singleShot(5, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(reported, (QList<int>{3021, 13, 51}));
        // The reporter refers to the local list, so it must not stay installed after this slot
        // returns.
        Application::setErrorReporter({});
    }

    void errorText() { QCOMPARE(platform::forms::errorText({94, "Null"}), QString("Null   --   94")); }
};

PLATFORM_APPLICATION_TEST_MAIN(TstApplication)
#include "tst_application.moc"
