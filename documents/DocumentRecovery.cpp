#include "documents/DocumentRecovery.h"

#include "core/DocumentText.h"
#include "core/RecoveryFile.h"
#include "core/TextPieces.h"
#include "documents/DocumentJoins.h"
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

RecoveryWriter::Content DocumentRecovery::snapshot() const
{
    return Snapshot(*m_document.txtEdit->document(),
                    {m_order, m_document.Caption(), QString(), int(m_document.Encoding()), int(m_document.LineEnds())});
}

RecoveryWriter::Content DocumentRecovery::Snapshot(const QTextDocument& document, const RecoveryFile::Record& header)
{
    // The one copy of the text is the document's raw text, taken at memory speed; the writer's
    // thread makes the file's bytes from it a piece at a time, so they never stand whole beside
    // it. (Reading the document block by block instead would hold the window thread about
    // fifteen times as long.)
    const DocumentJoins* joins = DocumentJoins::Of(document);
    return [header, raw = document.toRawText(),
            joinPositions = joins ? joins->Positions() : QList<int>()](const RecoveryFile::ByteSink& out) {
        StringPieces pieces(raw);
        WithoutJoins joined(pieces, 0, &joinPositions);
        DocumentText::ProgramPieces text(joined);
        return RecoveryFile::WriteTo(header, text, out);
    };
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
