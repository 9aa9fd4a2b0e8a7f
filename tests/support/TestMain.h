#pragma once

#include "TestHome.h"

#include <QCoreApplication>
#include <QTest>

// Like QTEST_GUILESS_MAIN, but with a temporary home made before anything reads the user's folders.
#define TARVEL_TEST_MAIN_WITH(AppClass, TestClass)                                                                     \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestHome home;                                                                                                 \
        AppClass app(argc, argv);                                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#define TARVEL_TEST_MAIN(TestClass) TARVEL_TEST_MAIN_WITH(QCoreApplication, TestClass)
// For tests of widgets: include <QApplication> before using it.
#define TARVEL_WIDGETS_TEST_MAIN(TestClass) TARVEL_TEST_MAIN_WITH(QApplication, TestClass)
