#pragma once
// One page of the preview: what is drawn on it is recorded as a QPicture (drawing commands, not
// pixels), so that many pages take little memory and show sharp at any size.
#include "platform/PainterPageSurface.h"

#include <QList>
#include <QPainter>
#include <QPicture>
#include <QRectF>
#include <QStringList>

#include <memory>

class PicturePageSurface : public PainterPageSurface {
public:
    // `innerSizeTwips`: the drawable area, in twips.
    explicit PicturePageSurface(QSizeF innerSizeTwips);
    ~PicturePageSurface() override;

    QSizeF InnerSizeTwips() const;
    // Paints the page into `target` (the drawable area): a white ground, then what was drawn,
    // scaled to fit.
    void Render(QPainter& painter, const QRectF& target);
    // Bytes of the recorded drawing.
    qint64 ByteSize();
    // Off: the page measures and moves its pen as ever but keeps nothing drawn on it (for
    // finding page breaks without recording every page).
    void SetKeepDrawing(bool keep);

    void PrintText(const QString& text) override;
    // The lines of text drawn on the page and kept, in the order drawn: what a screen reader
    // reads of the page.
    const QStringList& PrintedLines() const { return m_lines; }

protected:
    QPainter* beginDrawing() override;
    QSizeF innerSizeTwips() const override;

private:
    void finishRecording();

    QSizeF m_innerSize;
    // A QPicture can only be read once its painter has ended, and beginning again would empty
    // it; drawing after a replay therefore goes into a further picture.
    QList<QPicture> m_pictures;
    std::unique_ptr<QPainter> m_recorder;
    bool m_keepDrawing = true;
    QStringList m_lines;
};
