// Driven by cups_print.test.sh: the editor's real main window on the real platform (the system's
// default printer through CUPS), a document printed through the real print dialog, which a
// timer answers with its print button. Exits 0 when the status bar named the expected queue
// and the printout was handed to the printing system.
//     app_drv_CupsPrint QUEUE
#include "app/frmMDI.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "platform/EndProgram.h"
#include "platform/Platform.h"
#include "platform/QtPrinter.h"
#include "printing/PrintDocument.h"
#include "tests/common/TestApp.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestApp::Prepare(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s QUEUE\n", argv[0]);
        return 2;
    }
    const QString queue = QString::fromLocal8Bit(argv[1]);
    SetEndProgramHandler([] {});

    auto* main = new frmMDI;
    main->Load(nullptr);
    main->showMaximized();
    const QString panel = main->PanelText(1);
    const QString expected = QStringLiteral("通常使うプリンタ ： ") + queue;
    std::printf("panel 1: %s\n", panel.toUtf8().constData());
    if (panel != expected) {
        std::fprintf(stderr, "panel 1 should read \"%s\"\n", expected.toUtf8().constData());
        return 1;
    }

    frmEdit* doc = main->ActiveDocument();
    doc->txtEdit->SetText(QStringLiteral("カップスで　いんさつ\r\nにぎょうめ\r\nさんぎょうめ"));
    FlipHeaderOption(*main);  // the option on: caption and page number on the page

    // The print dialog is modal: a timer presses its print button once it shows.
    bool dialogSeen = false;
    QString dialogPrinter;
    QTimer answer;
    answer.setInterval(200);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        dialogPrinter = dialog->printer()->printerName();
        answer.stop();
        dialog->accept();
    });
    answer.start();
    QTimer::singleShot(60000, [] {
        std::fprintf(stderr, "the print dialog never showed\n");
        std::_Exit(1);
    });

    Module1::PrintDocument(*main);
    std::printf("dialog printer: %s\n", dialogPrinter.toUtf8().constData());
    if (!dialogSeen) {
        std::fprintf(stderr, "no print dialog was shown\n");
        return 1;
    }
    if (dialogPrinter != queue) {
        std::fprintf(stderr, "the print dialog offered another printer\n");
        return 1;
    }
    doc->txtEdit->Tag.clear();
    delete main;
    return 0;
}
