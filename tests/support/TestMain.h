#pragma once

#include "TestHome.h"
#include "base/Translations.h"

#include <QCoreApplication>
#include <QTest>

// Like QTEST_GUILESS_MAIN, but with a temporary home made before anything reads the user's folders, and in the
// language TARVEL_TEST_LANGUAGE names ("de", "pt_BR"): English with the C locale's numbers unless it names one, so that
// the desktop's language never changes what a test sees.
#define TARVEL_TEST_MAIN_WITH(AppClass, TestClass)                                                                     \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestHome home;                                                                                                 \
        AppClass app(argc, argv);                                                                                      \
        Translations::install(QLocale(qEnvironmentVariable("TARVEL_TEST_LANGUAGE", QStringLiteral("C"))));             \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#define TARVEL_TEST_MAIN(TestClass) TARVEL_TEST_MAIN_WITH(QCoreApplication, TestClass)
// For tests of widgets: include <QApplication> before using it.
#define TARVEL_WIDGETS_TEST_MAIN(TestClass) TARVEL_TEST_MAIN_WITH(QApplication, TestClass)
