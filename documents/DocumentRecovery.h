#pragma once
// DocumentRecovery: keeps one document window's recovery file while the window holds unsaved
// text. A change starts a short wait; when it ends, the text as it is then is written (so a
// file is at most about two seconds behind the typing, and a child typing without a pause does
// not cause a write per key). The file goes when the document is saved or its window closes.
#include "core/RecoveryFile.h"
#include "documents/RecoveryWriter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QTextDocument;
class RecoverySession;
class frmEdit;

class DocumentRecovery : public QObject {
    Q_OBJECT
public:
    // How long after a change the recovery file is written.
    static constexpr int WriteDelayMs = 2000;

    DocumentRecovery(frmEdit& document, RecoverySession& session);

    // The document now stands for the recovered file `id` (already in the session's folder).
    void Adopt(const QString& id);
    // The text was written to its file: the recovery file is no longer needed.
    void DocumentSaved();
    // The window closed (its text saved or deliberately thrown away).
    void DocumentClosed();
    // Writes the recovery file at once, if the text is unsaved (the program is told to end).
    void WriteNowIfUnsaved();
    // The window became the active one.
    void Activated();

    // The recovery file of `document` as it stands now, with the caption, order, encoding and
    // line ends of `header`; its bytes are made when it is written.
    static RecoveryWriter::Content Snapshot(const QTextDocument& document, const RecoveryFile::Record& header);

private:
    RecoveryWriter::Content snapshot() const;
    void changed();
    void write();
    void remove();
    bool unsaved() const;

    frmEdit& m_document;
    RecoverySession& m_session;
    QString m_id;
    qint64 m_order = 0;
    bool m_fileWritten = false;
    QTimer m_timer;
};
