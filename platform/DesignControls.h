#pragma once
// Building blocks for the fixed window designs of the splash and the about box: labels that
// size themselves to their text from a place in twips, and the frames and lines drawn under them.
#include <QColor>
#include <QList>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

// A transparent, centred label at (left, top) twips that sizes itself to its text.
QLabel* MakeDesignLabel(QWidget* parent, const QString& text, double leftTwips, double topTwips,
                        const QString& fontName, double points, bool bold, const QColor& color);

// A picture box stretched over its box, with a thin fixed border.
QLabel* MakeDesignPicture(QWidget* parent, double left, double top, double width, double height);

// A line or an unfilled rounded rectangle, in twips, drawn by the window's paint event.
struct DesignStroke {
    enum Kind { Line, RoundedRectangle } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, or left, top, width, height
    QColor color;
    int widthPixels = 1;
};
void PaintDesignStrokes(QPainter& painter, const QList<DesignStroke>& strokes);
