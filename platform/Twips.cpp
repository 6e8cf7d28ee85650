/*
 * Converts lengths between twips and pixels with the primary screen's logical DPI, or 96 DPI when
 * there is no screen, and turns design colours into QColors and widget backgrounds; at 96 DPI,
 * 1440 twips make 96 pixels.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
double dpiX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
}  // namespace

int TwipsToPixelsX(double twips)
{
    // Rounded to the nearest pixel: at 96 DPI, 7 twips give 0.47 and so 0 pixels.
    return int(std::lround(twips * dpiX() / 1440.0));
}
int TwipsToPixelsY(double twips)
{
    return int(std::lround(twips * dpiY() / 1440.0));
}
double PixelsToTwipsX(double pixels)
{
    return pixels * 1440.0 / dpiX();
}
double PixelsToTwipsY(double pixels)
{
    return pixels * 1440.0 / dpiY();
}

QRect TwipsRect(double left, double top, double width, double height)
{
    // Each of the four values is rounded on its own, so the right edge can land a pixel away from
    // the rounded sum of left and width.
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without auto-fill, the widget does not paint the palette's Window colour.
    widget->setAutoFillBackground(true);
}

QColor BgrColor(uint32_t bgr)
{
    // The top byte is ignored: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
