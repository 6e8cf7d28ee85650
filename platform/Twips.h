#pragma once
// Window designs give places and sizes in twips (1/1440 inch) and colours as &H00BBGGRR&
// values; these turn them into screen pixels and QColors.
#include <QColor>
#include <QRect>
#include <cstdint>

// Pixels for a horizontal / vertical length in twips, with the screen's logical DPI.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
QRect TwipsRect(double left, double top, double width, double height);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// A colour written &H00BBGGRR& (blue, green, red bytes, most significant first).
QColor BgrColor(uint32_t bgr);

class QWidget;
// Fills the widget's background with `color`.
void SetBackground(QWidget* widget, const QColor& color);
