#pragma once
// The page layout shared by printing and the preview: the page metrics, the page frame
// (header and footer) and the layout run that breaks a text into lines and pages.
#include "core/DocumentSource.h"
#include "platform/PageSurface.h"

#include <QHash>
#include <QString>
#include <cstdint>

// Nearest integer, an exact half going to the even neighbour (277.5 -> 278, 276.5 -> 276).
// Values outside the 32-bit range are clamped to it.
int32_t RoundHalfEven(double value);

namespace Module1 {

// The metrics step: PageHeight and PrintWidth from `printer` (already in millimetres),
// LineHeight from the height of "A" on `measuring`, LinesPerPage rounded down. Returns false
// when the line height rounds to 0 (no page can be laid out); the metrics are then left with
// LinesPerPage 0.
bool MeasurePage(PageSurface& printer, PageSurface& measuring);

// Draws the header (`caption` at 15 mm, one line down) and the footer ("- page -" from the
// middle of the print width, on the last line) on `surface`, using the current page metrics.
void DrawPageFrame(PageSurface& surface, int16_t page, const QString& caption);

}  // namespace Module1

// What a page of a run begins from: enough to draw that page again alone, exactly as the run
// through all pages drew it.
struct PageStart {
    int offset = 0;  // where its body begins in the text (0-based)
    int16_t page = 1;  // its page number
    bool header = false;  // the page-header option read at its start
    QString caption;  // the caption its header shows (empty without a header)
};

// What a layout run asks of its caller.
class PageLayoutHost {
public:
    virtual ~PageLayoutHost() = default;
    // The surface the current page is drawn on.
    virtual PageSurface& Surface() = 0;
    // Goes on on a new page; Surface() then gives it.
    virtual void StartNewPage() = 0;
    // Runs once before every body line (the print run lets window events run here).
    virtual void BeforeLine() { }
    // The page-header option, read at the start of every page.
    virtual bool HeaderOption() = 0;
    // The document's caption, read for every header.
    virtual QString Caption() = 0;
    // Told once a page has begun (its frame drawn when asked), with what it began from.
    virtual void PageStarted(const PageStart& /*start*/) { }
};

// A host that lays out on one surface and keeps nothing: no header, no caption, no new page of
// its own. For finding page breaks, or drawing one page again whose frame comes from elsewhere.
class PlainPageHost : public PageLayoutHost {
public:
    explicit PlainPageHost(PageSurface& surface)
        : m_surface(surface)
    {
    }
    PageSurface& Surface() override { return m_surface; }
    void StartNewPage() override { }
    bool HeaderOption() override { return false; }
    QString Caption() override { return QString(); }

private:
    PageSurface& m_surface;
};

// Where one line scan stopped: `scanIndex` is the 1-based position i at which it stopped
// (length + 1 after a full scan), `lineLength` the characters of the line drawn and
// `consumed` the characters cut off the front of the text (the line and any CR LF).
struct LineBreak {
    int scanIndex = 0;
    bool stopped = false;  // false: the scan ran through the whole text
    int lineLength = 0;
    int consumed = 0;
};

// Finds the line breaks of a text on a surface. The result is exactly the one of measuring
// every prefix of the line anew and looking for the CR LF from the start of the remaining text
// at every character, but the cost stays linear in the text: single character widths give a
// first guess of the break, which a few whole-prefix measurements confirm or correct. This
// relies on a line never getting narrower when a character is added.
class LineScanner {
public:
    LineScanner() = default;

    // Starts over on a new text (kept by the caller, unchanged while it is scanned).
    void SetText(const QString* text);

    // Scans the remaining text starting at `offset` (0-based) on `surface`. A character too
    // wide for any line still makes a line of its own (a surrogate pair stays together), so
    // every scan of a non-empty remainder consumes at least one character.
    LineBreak Scan(PageSurface& surface, int offset, int32_t printWidth);

    // Counts of whole-prefix measurements and of the characters they covered (for tests that
    // check the scan stays linear).
    long long prefixMeasurements = 0;
    long long prefixCharacters = 0;

private:
    bool passesRight(PageSurface& surface, int offset, int length, int32_t printWidth);
    int firstPassing(PageSurface& surface, int offset, int count, int32_t printWidth);
    double charWidth(PageSurface& surface, QChar c);
    int nextCrLf(int offset);

    const QString* m_text = nullptr;
    int m_crLf = -1;  // index of the next CR LF found from an earlier offset, -1 for none
    bool m_crLfKnown = false;
    // Single character widths, only ever used as a guess.
    QHash<char16_t, double> m_widths;
};

// One layout run: frame of page 1, then the body line by line, page by page. The text is taken
// once and kept; the document may change or go away meanwhile.
class PageLayout {
public:
    explicit PageLayout(PageLayoutHost& host);

    // Page number 1, the frame of page 1 when the header option is on, the pen to the top of
    // the body.
    void Begin();
    // Takes the text to lay out.
    void TakeText(const QString& text);
    // One pass of the loop: one body line, or two when the remainder fits in the same pass.
    // Returns false when there is nothing left to do.
    bool Pass();
    // Passes until the text is laid out.
    void Run();
    // The whole run on a document: page 1 begins (its frame when asked), the text is taken,
    // then every pass runs.
    void LayOut(DocumentSource& document);
    // Draws one page again alone, from where an earlier run over the same text (taken already)
    // began it, up to where that run started the next page. Neither the host's header option
    // nor its caption is read: the page shows what it showed then.
    void LayOutPage(const PageStart& start);

    int16_t PageNumber() const { return m_page; }
    bool Finished() const;
    // True when the run stopped at the last page number a 16-bit page number can hold.
    bool StoppedAtPageLimit() const { return m_pageLimitReached; }

    static constexpr int16_t LastPageNumber = 32767;

private:
    void printBodyPiece(int length);
    void passBody();
    void beginPage(bool header, const QString& caption);
    bool pageFull() const;

    PageLayoutHost& m_host;
    QString m_text;
    int m_offset = 0;
    int16_t m_page = 1;
    bool m_pageLimitReached = false;
    LineScanner m_scanner;
};
