#pragma once
// The scripted platform for tests: answers message boxes and dialogs from queues the test
// fills, records every call, and stands in for the printer with a surface whose character
// widths the test sets. Constructing one installs it; destroying it restores the Qt services.
#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One piece of text drawn by PrintText (one entry per drawn line of it).
struct DrawnText {
    int page = 1;  // 1-based page of the surface
    double x = 0;  // in millimetres
    double y = 0;  // in millimetres
    QString text;
    // Turned a quarter by PrintTurnedText; (x, y) is then the middle of its box.
    bool turned = false;
};

// One line drawn by DrawLine, in millimetres.
struct DrawnLine {
    int page = 1;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double width = 0;
    uint32_t rgb = 0;
};

// A page surface that measures with fixed rules. Widths are set in millimetres per character
// (default 5 mm for every character); the line height in millimetres (default 5 mm).
class FakePageSurface : public virtual PageSurface {
public:
    FakePageSurface();

    // Width of one character in millimetres; by default every character is `charWidthMm` wide.
    std::function<double(QChar)> charWidthMm;
    double lineHeightMm = 5.0;
    double innerWidthMm = 200.0;
    double innerHeightMm = 287.0;
    QList<DrawnText> drawn;  // every text drawn, in order
    QList<DrawnLine> lines;  // every line drawn, in order
    int currentPage = 1;

    void SetScaleMode(ScaleMode mode) override;
    ScaleMode Scale() const override;
    void SetFontName(const QString& name) override;
    void SetFontSize(double points) override;
    QString FontName() const override;
    double FontSize() const override;
    double PenX() const override;
    double PenY() const override;
    void SetPenX(double x) override;
    void SetPenY(double y) override;
    void PrintText(const QString& text) override;
    double MeasureWidth(const QString& text) override;
    double MeasureHeight(const QString& text) override;
    double InnerWidth() override;
    double InnerHeight() override;
    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb) override;
    void PrintTurnedText(const QString& text, double centreX, double centreY) override;

    // Texts drawn on one page, in order.
    QStringList TextsOnPage(int page) const;

protected:
    double toUnit(double mm) const;
    double fromUnit(double value) const;

    ScaleMode m_scale = ScaleMode::Twips;
    QString m_fontName;
    double m_fontSize = 9;
    double m_penXmm = 0;
    double m_penYmm = 0;
};

class FakePrinter : public FakePageSurface, public Printer {
public:
    QString deviceName = QStringLiteral("FakePrinter");
    int16_t copies = 1;
    int16_t orientation = 1;
    int pagesStarted = 0;  // StartNewPage calls
    int jobsEnded = 0;  // EndPrintJob calls
    bool failEndPrintJob = false;
    // True once anything was drawn in the current job.
    bool jobStarted = false;

    QString DeviceName() const override;
    int16_t Copies() const override;
    void SetCopies(int16_t c) override;
    int16_t Orientation() const override;
    void SetOrientation(int16_t o) override;
    void StartNewPage() override;
    bool EndPrintJob() override;
    void PrintText(const QString& text) override;
    void DrawLine(double x1, double y1, double x2, double y2, double width, uint32_t rgb) override;
    void PrintTurnedText(const QString& text, double centreX, double centreY) override;
    // When set, a change of orientation turns the printable area (width and height swap), as a
    // real printer's paper does.
    bool orientationTurnsPage = false;
};

class FakePlatform : public PlatformServices,
                     public MessageBoxes,
                     public FileAndPrintDialogs,
                     public ClipboardText,
                     public HelpViewer,
                     public EventLoop {
public:
    FakePlatform();  // installs itself
    ~FakePlatform() override;  // restores the Qt services

    // --- message boxes
    struct MessageCall {
        QString text;
        int style = 0;
        QString title;  // the title shown (program title when the caller gave none)
    };
    QList<MessageCall> messages;
    // Answers given in order; when empty: Ok for style 64, No for 36, Cancel for 35.
    QList<int> messageAnswers;

    // --- dialogs
    struct DialogCall {
        QString kind;  // "open", "save", "print", "printsetup"
        QString proposedFileName;
        QString filter;
        int32_t flags = 0;
    };
    QList<DialogCall> dialogCalls;
    // Open and save answers in order: a path, or std::nullopt for cancel. Empty queue: cancel.
    QList<std::optional<QString>> fileAnswers;
    // Print dialog answers in order: {copies, orientation}, or std::nullopt for cancel.
    // Empty queue: confirm with {1, 1}.
    QList<std::optional<std::pair<int16_t, int16_t>>> printAnswers;
    bool printSetupConfirms = true;
    // Runs inside a dialog or message box before it answers (for re-entrancy tests).
    std::function<void()> whileDialogOpen;

    // --- printer, clipboard, help, events
    FakePrinter fakePrinter;
    QString clipboardText;
    bool clipboardHasText = true;  // false: GetText gives ""
    struct HelpCall {
        QWidget* owner = nullptr;
        QString file;
        int command = -1;
        int data = -1;
    };
    QList<HelpCall> helpCalls;
    int doEventsCount = 0;
    // Runs at every DoEvents (for tests that act in the middle of a print run).
    std::function<void()> onDoEvents;
    QList<bool> waitCursorChanges;

    // PlatformServices
    MessageBoxes& messageBoxes() override { return *this; }
    FileAndPrintDialogs& dialogs() override { return *this; }
    Printer& printer() override { return fakePrinter; }
    ClipboardText& clipboard() override { return *this; }
    HelpViewer& helpViewer() override { return *this; }
    EventLoop& eventLoop() override { return *this; }

    int MsgBox(QWidget* owner, const QString& text, int style, const QString& title) override;
    bool ShowOpen(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) override;
    bool ShowSave(QWidget* owner, QString& fileName, const QString& filter, int32_t flags) override;
    bool ShowPrinter(QWidget* owner, Printer& printer, int32_t flags, int16_t& copies, int16_t& orientation) override;
    bool ShowPrinterSetup(QWidget* owner, Printer& printer, int32_t flags) override;
    void SetText(const QString& text) override;
    QString GetText() override;
    bool HtmlHelp(QWidget* owner, const QString& file, int command, int data) override;
    void DoEvents() override;
    void SetWaitCursor(bool waiting) override;
};
