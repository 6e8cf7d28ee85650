#pragma once
// A long text read in order, a piece at a time, so that it can be searched or written without
// one string holding all of it.
#include <QStringView>
#include <QtGlobal>

// The program's text (CR LF line breaks), from some position on.
class TextPieces {
public:
    virtual ~TextPieces() = default;
    // Copies the next units into `out` (room >= 2) and gives how many; 0 once the text ends.
    virtual qsizetype Read(char16_t* out, qsizetype room) = 0;
    // Starts again from the first unit.
    virtual void Restart() = 0;
};

// The document's raw text (DocumentText), from some position on, as views into the document.
class RawPieces {
public:
    virtual ~RawPieces() = default;
    // The next piece, valid until the next call; empty once the text ends.
    virtual QStringView Next() = 0;
    // Starts again from the first piece.
    virtual void Restart() = 0;
};

// One string as pieces (of any text: the program's or the document's).
class StringPieces : public TextPieces, public RawPieces {
public:
    explicit StringPieces(QStringView text, qsizetype pieceSize = 64 * 1024)
        : m_text(text)
        , m_pieceSize(pieceSize > 0 ? pieceSize : 1)
    {
    }
    qsizetype Read(char16_t* out, qsizetype room) override;
    QStringView Next() override;
    void Restart() override { m_at = 0; }

private:
    QStringView m_text;
    qsizetype m_pieceSize;
    qsizetype m_at = 0;
};
