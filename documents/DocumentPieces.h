#pragma once
// The raw text of a QTextDocument read in order, a piece at a time, for the find, the save and
// the recovery file. Qt's public API gives no view into the document's storage, so there are
// two readers, each for what it serves:
// - DocumentPieces copies the storage once with QTextDocument::toRawText(), at memory speed
//   (under half of indexOf's time), and hands out views into the copy: the find and the save,
//   where speed counts.
// - DocumentBlockPieces walks the blocks in order and copies one block at a time, so no second
//   whole text is held: the recovery snapshot, which holds the file's bytes beside the document
//   already while the child goes on typing. QTextBlock::text() looks its place up again for
//   every line, about 5 ns a unit on 50-unit lines against the copy's 0.5.
// Both read the document as it stands while they run; an edit made meanwhile is not seen.
#include "core/TextPieces.h"

#include <QString>
#include <QTextBlock>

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

class DocumentBlockPieces : public RawPieces {
public:
    // The raw text (DocumentText) from document position `from` to the end.
    DocumentBlockPieces(const QTextDocument& document, int from);
    DocumentBlockPieces(const DocumentBlockPieces&) = delete;
    DocumentBlockPieces& operator=(const DocumentBlockPieces&) = delete;

    QStringView Next() override;
    void Restart() override;

private:
    const QTextDocument& m_document;
    int m_from;
    QTextBlock m_block;  // the next block to read
    qsizetype m_skip = 0;  // units of m_block before `from`
    QString m_piece;  // whole blocks and their separators, about a piece's size
};

#include "core/DocumentText.h"
#include "documents/DocumentJoins.h"

// The program's text (CR LF line breaks) of a whole document, read piece by piece through the
// raw reader `Raw`.
template <class Raw> class ProgramTextOf : public TextPieces {
public:
    explicit ProgramTextOf(const QTextDocument& document)
        : m_raw(document, 0)
        , m_joined(m_raw, 0, DocumentJoins::Of(document))
        , m_text(m_joined)
    {
    }
    qsizetype Read(char16_t* out, qsizetype room) override { return m_text.Read(out, room); }
    void Restart() override { m_text.Restart(); }

private:
    Raw m_raw;
    WithoutJoins m_joined;
    DocumentText::ProgramPieces m_text;
};

// Fast, through one whole copy: the save.
using DocumentProgramText = ProgramTextOf<DocumentPieces>;
// Without a whole copy: the recovery snapshot.
using DocumentProgramTextByBlocks = ProgramTextOf<DocumentBlockPieces>;
