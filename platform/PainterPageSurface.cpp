/*
 * Implements the page surface for a QPainter device that draws in twips. The device-specific parts
 * come from subclasses: beginDrawing supplies the painter and innerSizeTwips the page size.
 * Positions and lengths are stored in twips and converted to and from millimetres at the public
 * methods, depending on the scale mode. Font metrics are cached lazily and dropped whenever the
 * font name or size changes, so measuring and drawing always agree.
 */
#include "platform/PainterPageSurface.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {
// CR LF is the only line break; a lone CR or LF stays inside a line.
const QString LineBreak = QStringLiteral("\r\n");
}

PainterPageSurface::PainterPageSurface()
    : m_fontName(QStringLiteral("ＭＳ 明朝"))
{
}

void PainterPageSurface::SetScaleMode(ScaleMode mode)
{
    m_scale = mode;
}
ScaleMode PainterPageSurface::Scale() const
{
    return m_scale;
}

void PainterPageSurface::SetFontName(const QString& name)
{
    m_fontName = name;
    // Any font change drops the cached metrics, so later measurements use the new font.
    m_metrics.reset();
}

void PainterPageSurface::SetFontSize(double points)
{
    m_fontSize = points;
    m_metrics.reset();
}

QString PainterPageSurface::FontName() const
{
    return m_fontName;
}
double PainterPageSurface::FontSize() const
{
    return m_fontSize;
}

double PainterPageSurface::toUnit(double twips) const
{
    // 1440 twips are 25.4 mm, so 720 twips read as 12.7 in millimetre mode.
    return m_scale == ScaleMode::Millimeters ? TwipsToMm(twips) : twips;
}

double PainterPageSurface::toTwips(double value) const
{
    return m_scale == ScaleMode::Millimeters ? MmToTwips(value) : value;
}

double PainterPageSurface::PenX() const
{
    return toUnit(m_penX);
}
double PainterPageSurface::PenY() const
{
    return toUnit(m_penY);
}
void PainterPageSurface::SetPenX(double x)
{
    m_penX = toTwips(x);
}
void PainterPageSurface::SetPenY(double y)
{
    m_penY = toTwips(y);
}

QFont PainterPageSurface::DrawingFont() const
{
    QFont font(m_fontName);
    // One point is 20 twips, so 9 points become a pixel size of 180. The max keeps the size at
    // least 1 for very small or zero point sizes.
    font.setPixelSize(std::max(1, qRound(m_fontSize * 20)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QFontMetricsF& PainterPageSurface::metrics()
{
    // The metrics are built on first use from the same font that drawing uses.
    if (!m_metrics)
        m_metrics.emplace(DrawingFont());
    return *m_metrics;
}

void PainterPageSurface::PrintText(const QString& text)
{
    // "a\r\nb" gives two lines, and "" gives one empty line, which still moves the pen down one
    // line height.
    const QStringList lines = text.split(LineBreak);
    const double lineHeight = metrics().height();
    const double ascent = metrics().ascent();
    // Without a painter the text is not drawn, but the pen still advances, so layout continues.
    QPainter* painter = beginDrawing();
    if (painter) {
        painter->setFont(DrawingFont());
        painter->setPen(Qt::black);
    }
    double x = m_penX;
    for (const QString& line : lines) {
        if (painter && !line.isEmpty())
            painter->drawText(QPointF(x, m_penY + ascent), line);
        // Only the first line starts at the pen's x; every later line starts at 0.
        x = 0;
        m_penY += lineHeight;
    }
    m_penX = 0;
}

double PainterPageSurface::MeasureWidth(const QString& text)
{
    double widest = 0;
    for (const QString& line : text.split(LineBreak))
        widest = std::max(widest, metrics().horizontalAdvance(line));
    return toUnit(widest);
}

double PainterPageSurface::MeasureHeight(const QString& text)
{
    // The height is the line count times one line height, for example 3 lines × 200 twips = 600.
    return toUnit(text.split(LineBreak).size() * metrics().height());
}

QSizeF PainterPageSurface::innerSizeMm() const
{
    const QSizeF twips = innerSizeTwips();
    return QSizeF(TwipsToMm(twips.width()), TwipsToMm(twips.height()));
}

double PainterPageSurface::InnerWidth()
{
    // Millimetre mode asks innerSizeMm directly, so a device that knows its size in millimetres
    // returns it without a round trip through twips.
    return m_scale == ScaleMode::Millimeters ? innerSizeMm().width() : innerSizeTwips().width();
}

double PainterPageSurface::InnerHeight()
{
    return m_scale == ScaleMode::Millimeters ? innerSizeMm().height() : innerSizeTwips().height();
}

void PainterPageSurface::DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb)
{
    QPainter* painter = beginDrawing();
    if (!painter)
        return;
    QPen pen{QColor::fromRgb(QRgb(rgb))};
    pen.setWidthF(toTwips(width));
    // A flat cap makes the line end exactly at its end points instead of extending by half its
    // width.
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawLine(QPointF(toTwips(x1), toTwips(y1)), QPointF(toTwips(x2), toTwips(y2)));
}

void PainterPageSurface::PrintTurnedText(const QString& text, double centreX, double centreY)
{
    QPainter* painter = beginDrawing();
    if (!painter)
        return;
    // The width is measured in twips, the painter's unit, before the coordinate system is turned.
    const double width = metrics().horizontalAdvance(text);
    painter->save();
    painter->setFont(DrawingFont());
    painter->setPen(Qt::black);
    painter->translate(toTwips(centreX), toTwips(centreY));
    // A 90° turn in Qt's downward y axis is a quarter turn clockwise, so the text reads downward.
    painter->rotate(90);
    // The text box is centred on the new origin: x starts at -width/2, and the baseline is at
    // -height/2 + ascent.
    painter->drawText(QPointF(-width / 2, -metrics().height() / 2 + metrics().ascent()), text);
    painter->restore();
}
