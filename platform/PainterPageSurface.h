#pragma once
// The page surface shared by the printer and the preview pictures. Both measure with the same
// font model, so a preview breaks every line exactly where the printout does:
// - inside, every length is in twips (1/1440 inch);
// - the font is the requested family at a pixel size of points × 20, so that one font pixel is
//   one twip, with hinting off so that widths scale linearly and do not depend on a device;
// - widths are QFontMetricsF::horizontalAdvance, the line height is QFontMetricsF::height()
//   (ascent + descent, without the leading).
#include "platform/PageSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>

#include <optional>

class QPainter;

class PainterPageSurface : public virtual PageSurface {
public:
    PainterPageSurface();

    void SetScaleMode(ScaleMode mode) override;
    ScaleMode Scale() const override;
    void SetFontName(const QString& name) override;
    void SetFontSize(double points) override;
    QString FontName() const override;
    double FontSize() const override;
    double PenX() const override;
    double PenY() const override;
    void SetPenX(double x) override;
    void SetPenY(double y) override;
    void PrintText(const QString& text) override;
    double MeasureWidth(const QString& text) override;
    double MeasureHeight(const QString& text) override;
    double InnerWidth() override;
    double InnerHeight() override;
    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb) override;
    void PrintTurnedText(const QString& text, double centreX, double centreY) override;

    // The font drawn and measured with (pixel size in twips).
    QFont DrawingFont() const;

    static double TwipsToMm(double twips) { return ::TwipsToMm(twips); }
    static double MmToTwips(double mm) { return ::MmToTwips(mm); }

protected:
    // The painter to draw on, in twips from the top-left of the drawable area; begins drawing
    // when needed. nullptr when the device cannot be drawn on.
    virtual QPainter* beginDrawing() = 0;
    // The drawable area in twips.
    virtual QSizeF innerSizeTwips() const = 0;
    // The drawable area in millimetres. A device that knows it in millimetres gives it exactly:
    // the way through twips would turn 200.5 mm into 200.50000000000003.
    virtual QSizeF innerSizeMm() const;

private:
    double toUnit(double twips) const;
    double toTwips(double value) const;
    const QFontMetricsF& metrics();

    ScaleMode m_scale = ScaleMode::Twips;
    QString m_fontName;
    double m_fontSize = 9;
    double m_penX = 0;  // twips
    double m_penY = 0;  // twips
    std::optional<QFontMetricsF> m_metrics;  // of the current font; dropped when it changes
};
