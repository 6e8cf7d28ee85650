/*
 * Records what the base painter surface draws on the page into a list of QPictures, and keeps the
 * printed text lines beside them. beginDrawing opens one recording painter and reuses it until
 * finishRecording ends it. Render and ByteSize end the recording before reading the pictures.
 * Render then replays every picture, scaled from twips to the target rectangle.
 */
#include "platform/PicturePageSurface.h"

PicturePageSurface::PicturePageSurface(QSizeF innerSizeTwips)
    : m_innerSize(innerSizeTwips)
{
}

PicturePageSurface::~PicturePageSurface()
{
    // Ends a painter still recording before the pictures it writes into are destroyed.
    finishRecording();
}

QSizeF PicturePageSurface::InnerSizeTwips() const
{
    return m_innerSize;
}
QSizeF PicturePageSurface::innerSizeTwips() const
{
    return m_innerSize;
}

void PicturePageSurface::SetKeepDrawing(bool keep)
{
    m_keepDrawing = keep;
}

void PicturePageSurface::PrintText(const QString& text)
{
    PainterPageSurface::PrintText(text);
    // Lines are kept only while drawing is kept, split on CRLF, so "a\r\nb" adds two lines.
    if (m_keepDrawing)
        m_lines.append(text.split(QStringLiteral("\r\n")));
}

QPainter* PicturePageSurface::beginDrawing()
{
    if (!m_keepDrawing)
        return nullptr;
    if (!m_recorder) {
        m_pictures.append(QPicture());
        // The painter points into the list's last element; appending only while no painter is open
        // keeps a growing list from moving a picture still being recorded.
        m_recorder = std::make_unique<QPainter>(&m_pictures.last());
    }
    return m_recorder.get();
}

void PicturePageSurface::finishRecording()
{
    if (m_recorder) {
        m_recorder->end();
        m_recorder.reset();
    }
}

void PicturePageSurface::Render(QPainter& painter, const QRectF& target)
{
    finishRecording();
    painter.save();
    painter.fillRect(target, Qt::white);
    // A zero width or height would divide by zero in the scale, so only the white ground is
    // painted.
    if (m_innerSize.width() > 0 && m_innerSize.height() > 0) {
        painter.setClipRect(target, Qt::IntersectClip);
        painter.translate(target.topLeft());
        // For example, an inner area of 14400x7200 twips drawn into a 720x360 target scales by
        // 0.05 each way, so the twip (1440, 1440) lands 72 units right of and below the target's
        // top-left.
        painter.scale(target.width() / m_innerSize.width(), target.height() / m_innerSize.height());
        for (const QPicture& picture : std::as_const(m_pictures))
            painter.drawPicture(QPointF(0, 0), picture);
    }
    painter.restore();
}

qint64 PicturePageSurface::ByteSize()
{
    // The open picture's size only counts once its painter has ended.
    finishRecording();
    qint64 bytes = 0;
    for (const QPicture& picture : std::as_const(m_pictures))
        bytes += picture.size();
    return bytes;
}
