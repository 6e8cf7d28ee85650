/*
 * Reads the run's document window through a guarded pointer, so once the window has gone each
 * getter falls back to its stored values, and the text to an empty string.
 */
#include "printing/RunDocument.h"

#include "documents/TextBox.h"
#include "documents/frmEdit.h"

RunDocument::RunDocument(DocumentHost& host, frmEdit* window)
    : m_host(host)
    , m_window(window)
{
    if (window) {
        m_caption = window->Caption();
        const QFont font = window->txtEdit->Font();  // not the zoomed screen font
        m_fontName = font.family();
        m_fontSize = font.pointSizeF();
    }
}

QString RunDocument::Caption()
{
    // Refreshed on every call, so the caption kept is always the latest one seen.
    if (m_window)
        m_caption = m_window->Caption();
    return m_caption;
}

QString RunDocument::TakeText()
{
    return m_window ? m_window->txtEdit->Text() : QString();
}

bool RunDocument::HeaderOption()
{
    return ReadHeaderOption(m_host);
}
