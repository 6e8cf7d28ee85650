#include "documents/DocumentRecovery.h"

#include "core/RecoveryFile.h"
#include "documents/DocumentPieces.h"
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
    m_session.Write(m_id, snapshot());
    m_fileWritten = true;
}

QByteArray DocumentRecovery::snapshot() const
{
    return Snapshot(*m_document.txtEdit->document(),
                    {m_order, m_document.Caption(), QString(), int(m_document.Encoding()), int(m_document.LineEnds())});
}

QByteArray DocumentRecovery::Snapshot(const QTextDocument& document, const RecoveryFile::Record& header)
{
    // The document is read block by block straight into the file's bytes: the one copy of the
    // text is the one the writer needs, and checking and writing it happen on the writer's
    // thread.
    DocumentProgramTextByBlocks text(document);
    // Each block separator becomes CR LF: one unit more per line.
    const qsizetype units = qsizetype(document.characterCount()) + document.blockCount() + header.caption.size();
    return RecoveryFile::SerializeBody(header, text, 2 * units + 256);
}

void DocumentRecovery::Activated()
{
    m_session.SetActive(m_id);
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
    m_session.WriteNow(m_id, snapshot());
    m_fileWritten = true;
}
