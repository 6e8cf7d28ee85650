#pragma once
// picPreview: one preview page, a white picture box that keeps what was drawn on it as a
// recorded picture and shows it again whenever it is uncovered. Screen readers see it as a page
// of text: named by its number, reading the lines drawn on it.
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

    // Which page of how many this is, for its name.
    void SetPageNumber(int page, int pageCount);
    // "2ページめ　ぜんぶで　3ページ"; empty before SetPageNumber.
    QString PageName() const;
    // The lines drawn on the page, one a line.
    QString PageText() const;
    // Tells screen readers that this page is the one shown now: it takes the focus, and they
    // say its name.
    void AnnounceShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PicturePageSurface m_surface;
    int m_page = 0;
    int m_pageCount = 0;
};
