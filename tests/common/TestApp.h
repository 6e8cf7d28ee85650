#pragma once
// The main() of a test program: the application set up as the editor sets it up (Japanese
// fonts and Qt words), then the test class run by Qt Test. Use instead of QTEST_MAIN:
//     FUDEMOKO_TEST_MAIN(tst_Something)
//     #include "tst_something.moc"
#include "platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QTest>

namespace TestApp {
// The application object of a test program, prepared like the editor's.
void Prepare(QApplication& app);
}  // namespace TestApp

#define FUDEMOKO_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestApp::Prepare(app);                                                                                         \
        TestClass testObject;                                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&testObject, argc, argv);                                                                  \
    }
