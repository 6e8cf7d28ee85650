#pragma once
// A host with its first document window over a given platform, for print and preview tests;
// the documents' print, preview and printer set-up items run the printing commands, as in the
// main window. Everything is closed without questions afterwards.
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "printing/PrintDocument.h"
#include "printing/frmPreview.h"
#include "tests/common/DocumentHostFixture.h"

#include <QAction>
#include <QtTest>

class PrintingFixture : public DocumentHostFixture {
public:
    frmEdit* Start(const QString& text = QString())
    {
        documentWiring = [](DocumentHost& host, frmEdit* document) {
            QObject::connect(document->mnuPrintSetting, &QAction::triggered, document,
                             [&host] { Module1::PrinterSetup(host); });
            QObject::connect(document->mnuPreview, &QAction::triggered, document, [&host] { ShowPreview(host); });
            QObject::connect(document->mnuPrint, &QAction::triggered, document,
                             [&host] { Module1::PrintDocument(host); });
        };
        startMainWindow();
        frmEdit* doc = main->ActiveDocument();
        doc->txtEdit->SetText(text);
        return doc;
    }

    // A further document window with `text` and a file name as its caption, made active.
    frmEdit* AddDocument(const QString& text, const QString& caption)
    {
        Module1::NewDocument(*main);
        frmEdit* doc = main->ActiveDocument();
        doc->txtEdit->SetText(text);
        doc->SetCaption(caption);
        return doc;
    }

    void SetHeaderOption(bool on)
    {
        if (ReadHeaderOption(*main) != on)
            FlipHeaderOption(*main);
    }

    void Finish()
    {
        delete frmPreview::instance();
        stopMainWindow();
    }
};
