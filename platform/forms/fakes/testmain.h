#pragma once
// A test main with the client's Application object, for tests that need its notify guard
// (an Eroare escaping an event handler); other tests use QTEST_MAIN.
#include "platform/forms/application.h"

#include <QTest>

#define PLATFORM_APPLICATION_TEST_MAIN(TestObject)                 \
    int main(int argc, char **argv) {                               \
        platform::forms::Application app(argc, argv);               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                    \
        TestObject tc;                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&tc, argc, argv);                       \
    }
