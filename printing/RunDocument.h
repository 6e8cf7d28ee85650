#pragma once
// The document a print or preview run lays out. The text and the font are taken when the run
// starts; the caption is followed while the window lives and kept when it closes, so a run goes
// on unharmed when its window is closed or another one becomes active.
#include <QPointer>
#include <QString>

class frmEdit;

class RunDocument {
public:
    explicit RunDocument(frmEdit* window);

    // The window's caption now, or the last one known once the window has gone.
    QString Caption();
    QString FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    // The whole text, read now (the run reads it once).
    QString TakeText();

private:
    QPointer<frmEdit> m_window;
    QString m_caption;
    QString m_fontName;
    double m_fontSize = 0;
};
