#pragma once
// picPreview: one preview page, a white picture box that keeps what was drawn on it as a
// recorded picture and shows it again whenever it is uncovered.
#include "platform/PicturePageSurface.h"

#include <QWidget>

class PicturePage : public QWidget {
    Q_OBJECT
public:
    // `sizeTwips`: the page's drawable size, which is also its outer size (no border).
    PicturePage(QWidget* parent, QSizeF sizeTwips);

    PicturePageSurface& Surface() { return m_surface; }
    QSizeF SizeTwips() const { return m_surface.InnerSizeTwips(); }
    // Bytes of the recorded drawing.
    qint64 ByteSize() { return m_surface.ByteSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PicturePageSurface m_surface;
};
