#pragma once
// A drawable page: the printer's current page or one preview picture. Every value is in the
// unit set last (twips or millimetres), measured from the top-left corner of the drawable area.
#include <QString>

#include <cstdint>

enum class ScaleMode { Twips, Millimeters };

inline double TwipsToMm(double twips)
{
    return twips * 25.4 / 1440.0;
}
inline double MmToTwips(double mm)
{
    return mm * 1440.0 / 25.4;
}

class PageSurface {
public:
    virtual ~PageSurface() = default;

    virtual void SetScaleMode(ScaleMode mode) = 0;
    virtual ScaleMode Scale() const = 0;

    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual QString FontName() const = 0;
    virtual double FontSize() const = 0;

    virtual double PenX() const = 0;
    virtual double PenY() const = 0;
    virtual void SetPenX(double x) = 0;
    virtual void SetPenY(double y) = 0;

    // Draws `text` in black with its top-left at the pen. A CR LF ends a line and the next line
    // starts at x = 0. Afterwards PenX is 0 and PenY has moved down one line height per line
    // drawn (an empty text still moves one line).
    virtual void PrintText(const QString& text) = 0;
    virtual double MeasureWidth(const QString& text) = 0;
    // The height of `text`; for one line this is the line height PrintText moves by.
    virtual double MeasureHeight(const QString& text) = 0;

    virtual double InnerWidth() = 0;
    virtual double InnerHeight() = 0;

    // A straight line from (x1, y1) to (x2, y2), `width` thick, in the colour `rgb` (0xRRGGBB).
    // The pen does not move.
    virtual void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb) = 0;
    // Draws one line of `text` in black, turned a quarter clockwise so that it reads downward,
    // with the middle of its box at (centreX, centreY). The pen does not move.
    virtual void PrintTurnedText(const QString& text, double centreX, double centreY) = 0;
};

// The program's printer: a page surface with a device, copies and orientation. The print job
// begins with the first drawing; a job with no drawing prints no page.
class Printer : public virtual PageSurface {
public:
    // Empty when the system has no printer.
    virtual QString DeviceName() const = 0;
    virtual int16_t Copies() const = 0;
    virtual void SetCopies(int16_t copies) = 0;
    virtual int16_t Orientation() const = 0;  // 1 portrait, 2 landscape
    virtual void SetOrientation(int16_t orientation) = 0;
    // Finishes the current page and goes on drawing on a new one.
    virtual void StartNewPage() = 0;
    // Finishes the last page and hands the job to the printing system. Returns false when the
    // printing system failed the job.
    virtual bool EndPrintJob() = 0;
};
