#pragma once
// The main window with its first document window over a given platform, for print and
// preview tests; everything is closed without questions afterwards.
#include "app/EndProgram.h"
#include "app/frmMDI.h"
#include "documents/Module1.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"
#include "printing/frmPreview.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

class PrintingFixture {
public:
    QPointer<frmMDI> main;

    frmEdit* Start(const QString& text = QString())
    {
        SetEndProgramHandler([] {});
        Module1::OpenFileName.clear();
        main = new frmMDI;
        main->Load(nullptr);
        main->showMaximized();
        frmEdit* doc = main->ActiveDocument();
        doc->txtEdit->SetText(text);
        return doc;
    }

    // A further document window with `text` and a file name as its caption, made active.
    frmEdit* AddDocument(const QString& text, const QString& caption)
    {
        Module1::NewDocument();
        frmEdit* doc = main->ActiveDocument();
        doc->txtEdit->SetText(text);
        doc->SetCaption(caption);
        return doc;
    }

    void SetHeaderOption(bool on)
    {
        if (ReadHeaderOption() != on)
            FlipHeaderOption();
    }

    void Finish()
    {
        if (frmPreview* preview = frmPreview::instance())
            delete preview;
        if (main) {
            for (frmEdit* doc : main->DocumentWindows()) {
                doc->txtEdit->Tag.clear();
                doc->RequestClose();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete main.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetEndProgramHandler(nullptr);
    }
};
