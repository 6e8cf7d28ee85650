#pragma once
// A plain window holding document windows, for the tests of the documents and of the layers that
// command them (search, printing): a QMdiArea in a QMainWindow with the one standard-dialog
// control, as Qt's MDI example holds its children. It has no menus, toolbar or status bar of
// its own; the main window's wiring of those is tested with the main window itself.
#include "documents/DocumentHost.h"
#include "platform/CommonDialog.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QMdiArea;
class RecoverySession;
class frmEdit;

class TestDocumentHost : public QMainWindow, public DocumentHost {
public:
    explicit TestDocumentHost(QWidget* parent = nullptr);
    ~TestDocumentHost() override;

    // What a start does for the documents: each of `files` in a window of its own, or else the
    // empty first document window.
    void Load(QWidget* splash = nullptr, const QStringList& files = {});

    QWidget* HostWindow() override { return this; }
    CommonDialog& StandardDialog() override { return CommonDialog1; }
    frmEdit* ActiveDocument() const override;
    QList<frmEdit*> DocumentWindows() const override;
    void AddDocumentWindow(frmEdit* document) override;
    void ActivateDocument(frmEdit* document) override;
    void EnableDocumentButtons(bool enabled) override { m_documentButtonsEnabled = enabled; }
    RecoverySession* Recovery() override { return m_recovery.get(); }

    QMdiArea* mdiArea() const { return m_mdiArea; }
    // What the windows last asked of the buttons that act on a document.
    bool DocumentButtonsEnabled() const { return m_documentButtonsEnabled; }
    // A recovery session for the document windows loaded from now on.
    void SetRecovery(std::unique_ptr<RecoverySession> session);

    // Called for every document window taken in, before it shows: where a test connects the
    // items whose commands live in the layers above the documents (find, print, preview).
    std::function<void(DocumentHost&, frmEdit*)> WireDocument;

    CommonDialog CommonDialog1;

protected:
    // Every document window is asked to close, in the order they were opened; one that refuses
    // keeps the host open.
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdiArea = nullptr;
    std::unique_ptr<RecoverySession> m_recovery;
    bool m_documentButtonsEnabled = false;
};
