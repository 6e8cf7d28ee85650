#include "documents/DocumentRecovery.h"

#include "documents/RecoverySession.h"
#include "documents/TextBox.h"
#include "documents/frmEdit.h"

#include <QTextDocument>

DocumentRecovery::DocumentRecovery(frmEdit& document, RecoverySession& session)
    : QObject(&document)
    , m_document(document)
    , m_session(session)
    , m_id(session.NewId())
    , m_order(session.NextOrder())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &DocumentRecovery::write);
    connect(document.txtEdit, &TextBox::Change, this, &DocumentRecovery::changed);
}

void DocumentRecovery::Adopt(const QString& id)
{
    m_id = id;
    m_fileWritten = true;
}

bool DocumentRecovery::unsaved() const
{
    return !m_document.txtEdit->Tag.isEmpty();
}

void DocumentRecovery::changed()
{
    // Not restarted by further changes: the file never falls more than the delay behind.
    if (!m_timer.isActive())
        m_timer.start();
}

void DocumentRecovery::write()
{
    if (!unsaved()) {
        remove();
        return;
    }
    // The raw text is one copy; turning it into the program's text and writing it happen on the
    // session's writer thread.
    m_session.Write(m_id, m_order, m_document.Caption(), m_document.txtEdit->RawText(), int(m_document.Encoding()),
                    int(m_document.LineEnds()));
    m_fileWritten = true;
}

void DocumentRecovery::remove()
{
    m_timer.stop();
    if (m_fileWritten)
        m_session.Remove(m_id);
    m_fileWritten = false;
}

void DocumentRecovery::DocumentSaved()
{
    remove();
}

void DocumentRecovery::DocumentClosed()
{
    remove();
}

void DocumentRecovery::WriteNowIfUnsaved()
{
    if (!unsaved())
        return;
    m_timer.stop();
    m_session.WriteNow(m_id, m_order, m_document.Caption(), m_document.txtEdit->RawText(), int(m_document.Encoding()),
                       int(m_document.LineEnds()));
    m_fileWritten = true;
}
