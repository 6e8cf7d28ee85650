/*
 * Builds the fixed splash and about-box designs in twips. It creates self-sizing transparent
 * labels and bordered picture boxes, and paints the lines and rounded frames listed as
 * DesignStrokes. The window's paint event must call PaintDesignStrokes on every repaint, because
 * the strokes are not child widgets.
 */
#include "platform/DesignControls.h"

#include "platform/Pictures.h"
#include "platform/Twips.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPen>

#include <algorithm>

QLabel* MakeDesignLabel(QWidget* parent, const QString& text, double leftTwips, double topTwips,
                        const QString& fontName, double points, bool bold, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    QFont font(fontName);
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // With the translucent attribute and no auto-fill, the strokes painted by the parent window
    // show through the label.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(TwipsToPixelsX(leftTwips), TwipsToPixelsY(topTwips));
    // The label is sized after the font is set, so its size fits the text in that font. The label
    // grows right and down from the given top-left.
    label->adjustSize();
    return label;
}

QLabel* MakeDesignPicture(QWidget* parent, double left, double top, double width, double height)
{
    auto* picture = new QLabel(parent);
    picture->setGeometry(TwipsRect(left, top, width, height));
    picture->setFrameShape(QFrame::Box);
    picture->setLineWidth(1);
    // Scaled contents stretch the picture over the whole box, whatever its own size.
    picture->setPixmap(ProgramPicture());
    picture->setScaledContents(true);
    return picture;
}

void PaintDesignStrokes(QPainter& painter, const QList<DesignStroke>& strokes)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const DesignStroke& s : strokes) {
        QPen pen(s.color);
        pen.setWidth(s.widthPixels);
        painter.setPen(pen);
        // No brush is set, so rounded rectangles stay unfilled.
        painter.setBrush(Qt::NoBrush);
        if (s.kind == DesignStroke::Line) {
            painter.drawLine(QPointF(TwipsToPixelsX(s.x1), TwipsToPixelsY(s.y1)),
                             QPointF(TwipsToPixelsX(s.x2), TwipsToPixelsY(s.y2)));
        } else {
            const QRectF box = TwipsRect(s.x1, s.y1, s.x2, s.y2);
            // The corner radius is a sixth of the shorter side: a 600 × 300 pixel box gets radius
            // 50.
            const double radius = std::min(box.width(), box.height()) / 6.0;
            painter.drawRoundedRect(
                box.adjusted(s.widthPixels / 2.0, s.widthPixels / 2.0, -s.widthPixels / 2.0, -s.widthPixels / 2.0),
                radius, radius);
        }
    }
}
