#pragma once
// The program's printer: the system's default printer through a QPrinter. The job begins with
// the first drawing, so a run that draws nothing prints no page.
#include "platform/PainterPageSurface.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class QtPrinter : public PainterPageSurface, public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    // The QPrinter behind it: the print dialogs configure it; tests point it at a PDF file.
    QPrinter& qPrinter();
    // Sets `printer` to its queue's default paper with that paper's printable margins; a printer
    // without a queue (a PDF file, no printing system) keeps what it has.
    static void UseDefaultPaper(QPrinter& printer);
    // True while a job has begun and not yet ended.
    bool JobActive() const;

    QString DeviceName() const override;
    int16_t Copies() const override;
    void SetCopies(int16_t copies) override;
    int16_t Orientation() const override;
    void SetOrientation(int16_t orientation) override;
    void StartNewPage() override;
    bool EndPrintJob() override;

protected:
    QPainter* beginDrawing() override;
    QSizeF innerSizeTwips() const override;
    QSizeF innerSizeMm() const override;

private:
    // True when a PDF job's file did not come out whole (for example the disk filled up).
    bool pdfOutputBroken() const;
    // A fresh QPrinter with the same settings: Qt's PDF engine keeps a write error for the
    // printer's whole life, which would leave every later job empty.
    void renewPrinter();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_failed = false;  // the current job could not begin or lost a page
};
