#pragma once
// The raw text of a QTextDocument read in order, a piece at a time, for the find and the save.
// Qt's public API gives no view into the document's storage, and the readers that find their
// place themselves (QTextBlock::text(), QTextCursor::selectedText()) look it up again for every
// line and fragment: ten times what indexOf takes over the same text. QTextDocument::toRawText()
// copies the storage at memory speed (under half of indexOf's time), so the text is taken once,
// as it stands when the reading begins, and handed out in pieces; an edit made meanwhile changes
// nothing of what is read.
#include "core/TextPieces.h"

#include <QString>

class QTextDocument;

class DocumentPieces : public RawPieces {
public:
    // The raw text (DocumentText) from document position `from` to the end.
    DocumentPieces(const QTextDocument& document, int from);
    DocumentPieces(const DocumentPieces&) = delete;
    DocumentPieces& operator=(const DocumentPieces&) = delete;

    QStringView Next() override { return m_pieces.Next(); }
    void Restart() override { m_pieces.Restart(); }

private:
    QString m_text;  // the document's raw text, taken once
    StringPieces m_pieces;  // views into m_text from `from` on
};

#include "core/DocumentText.h"
#include "documents/DocumentJoins.h"

// The program's text (CR LF line breaks) of a whole document, read piece by piece.
class DocumentProgramText : public TextPieces {
public:
    explicit DocumentProgramText(const QTextDocument& document)
        : m_raw(document, 0)
        , m_joined(m_raw, 0, DocumentJoins::Of(document))
        , m_text(m_joined)
    {
    }
    qsizetype Read(char16_t* out, qsizetype room) override { return m_text.Read(out, room); }
    void Restart() override { m_text.Restart(); }

private:
    DocumentPieces m_raw;
    WithoutJoins m_joined;
    DocumentText::ProgramPieces m_text;
};
