#pragma once
// The main window with its first document window over a given platform, for print and
// preview tests; everything is closed without questions afterwards.
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "tests/common/MainWindowFixture.h"

#include <QtTest>

class PrintingFixture : public MainWindowFixture {
public:
    frmEdit* Start(const QString& text = QString())
    {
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

    void Finish() { stopMainWindow(); }
};
