#pragma once
// The raw text of a QTextDocument read in order, straight from the document's own storage, with
// no copy. QTextBlock::text() and QTextCursor::selectedText() look up their position in the
// document again for every block (about a third of a microsecond each), which makes a walk
// over 100,000 lines cost more than building the whole text; walking the document's fragments
// in order costs almost nothing per fragment. The document must not change while it is read.
#include "core/TextPieces.h"

#include <QString>

class QTextDocument;

class DocumentPieces : public RawPieces {
public:
    // The raw text (DocumentText) from document position `from` to the end.
    DocumentPieces(const QTextDocument& document, int from);

    QStringView Next() override;
    void Restart() override;

private:
    const QTextDocument& m_document;
    int m_from;
    int m_end;  // document position behind the last character (before the final separator)
    QString m_store;  // the document's storage, kept so the views stay valid
    int m_position = 0;
    quint32 m_node = 0;  // the fragment that holds m_position
    int m_offset = 0;  // where m_position lies in it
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
