#include "printing/PicturePage.h"

#include "platform/Twips.h"

#include <QPainter>

PicturePage::PicturePage(QWidget* parent, QSizeF sizeTwips)
    : QWidget(parent)
    , m_surface(sizeTwips)
{
    resize(TwipsToPixelsX(sizeTwips.width()), TwipsToPixelsY(sizeTwips.height()));
}

void PicturePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_surface.Render(painter, QRectF(rect()));
}
