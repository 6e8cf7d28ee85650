#pragma once
// The document a print or preview run lays out. The text and the font are taken when the run
// starts; the caption is followed while the window lives and kept when it closes, so a run goes
// on unharmed when its window is closed or another one becomes active.
#include "core/DocumentSource.h"

#include <QPointer>
#include <QString>

class DocumentHost;
class frmEdit;

class RunDocument : public DocumentSource {
public:
    RunDocument(DocumentHost& host, frmEdit* window);

    // The window's caption now, or the last one known once the window has gone.
    QString Caption() override;
    QString FontName() const override { return m_fontName; }
    double FontSize() const override { return m_fontSize; }
    // The whole text, read now (the run reads it once).
    QString TakeText() override;
    // The check mark of the first document window's headme item.
    bool HeaderOption() override;

private:
    DocumentHost& m_host;
    QPointer<frmEdit> m_window;
    QString m_caption;
    QString m_fontName;
    double m_fontSize = 0;
};
