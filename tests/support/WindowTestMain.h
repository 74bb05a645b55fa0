#pragma once

#include "Shell.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

/// The main() of a test of the real window: the application set up as the editor sets it up,
/// and Qt's file dialogs saving their state on destruction into a test folder, not the user's.
#define IRRGARTEN_WINDOW_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char* argv[])                                                              \
    {                                                                                             \
        QStandardPaths::setTestModeEnabled(true);                                                 \
        QApplication app(argc, argv);                                                             \
        irrgarten::initApplication();                                                             \
        TestClass test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                   \
    }
