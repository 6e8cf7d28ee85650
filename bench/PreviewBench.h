#pragma once
// What the benchmarks of the preview and of printing share: long Japanese texts, a document
// holding one, preview pages without a window, and the start of their programs.
#include "core/DocumentSource.h"
#include "platform/PicturePageSurface.h"
#include "printing/BuildPreviewPages.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

namespace PreviewBench {

// The font the editor starts with.
inline const QString FontName = QStringLiteral("ＭＳ 明朝");
constexpr double FontSize = 14.25;

// About `bytes` of Japanese text as a Shift_JIS file holds it (two bytes a character): runs of
// `words` in lines of 10 to 120 characters, some longer than a printed line, ended by CR LF. The
// same seed gives the same text.
inline QString JapaneseText(const QString& words, quint32 seed, qint64 bytes)
{
    QRandomGenerator rng(seed);
    QString text;
    text.reserve(int(bytes / 2) + 200);
    while (text.size() * 2 < bytes) {
        const int length = 10 + rng.bounded(111);
        const int start = rng.bounded(int(words.size()));
        for (int i = 0; i < length; ++i)
            text += words[(start + i) % words.size()];
        text += QStringLiteral("\r\n");
    }
    return text;
}

// A document window's text and caption, as the preview and print commands take them.
class Document : public DocumentSource {
public:
    Document(const QString& text, const QString& caption)
        : m_text(text)
        , m_caption(caption)
    {
    }
    QString FontName() const override { return PreviewBench::FontName; }
    double FontSize() const override { return PreviewBench::FontSize; }
    QString TakeText() override { return m_text; }
    QString Caption() override { return m_caption; }
    bool HeaderOption() override { return true; }

private:
    QString m_text;
    QString m_caption;
};

// Preview pages without a window: page 1 and the page that finds the breaks.
class Pages : public PreviewPageSet {
public:
    explicit Pages(QSizeF sizeTwips)
        : m_first(sizeTwips)
        , m_measuring(sizeTwips)
    {
        m_first.SetScaleMode(ScaleMode::Millimeters);
        m_measuring.SetKeepDrawing(false);
    }
    PageSurface& FirstPage() override { return m_first; }
    PageSurface& MeasuringPage() override
    {
        m_measuring.SetFontName(m_first.FontName());
        m_measuring.SetFontSize(m_first.FontSize());
        m_measuring.SetScaleMode(ScaleMode::Millimeters);
        return m_measuring;
    }

private:
    PicturePageSurface m_first;
    PicturePageSurface m_measuring;
};

// A page made like page 1 of the preview: the document's font, in millimetres.
inline void PreparePage(PicturePageSurface& page)
{
    page.SetFontName(FontName);
    page.SetFontSize(FontSize);
    page.SetScaleMode(ScaleMode::Millimeters);
}

// Offscreen unless the caller chose a platform: call before the application is made.
inline void DefaultToOffscreen()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

}  // namespace PreviewBench
