/*
 * Implements the test host as a QMdiArea whose sub-windows each hold one frmEdit, and tells Forms
 * when the host is loaded and unloaded. Load opens the start files and falls back to the empty
 * first document window. AddDocumentWindow runs WireDocument before the window joins the area. The
 * destructor takes the area out of m_mdiArea before deleting it, so ActiveDocument and
 * DocumentWindows answer empty while the sub-windows are destroyed.
 */
#include "tests/common/TestDocumentHost.h"

#include "documents/RecoverySession.h"
#include "documents/frmEdit.h"
#include "platform/Forms.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

TestDocumentHost::TestDocumentHost(QWidget* parent)
    : QMainWindow(parent)
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdiArea);
    Forms::Loaded(this);
}

TestDocumentHost::~TestDocumentHost()
{
    // Document windows left open go while the host can still answer them.
    QMdiArea* area = m_mdiArea;
    // Nulled before the delete: while the area destroys its sub-windows, ActiveDocument and
    // DocumentWindows find no area and return nothing instead of reaching into a dying one.
    m_mdiArea = nullptr;
    delete area;
    Forms::Unloaded(this);
}

void TestDocumentHost::Load(QWidget* splash, const QStringList& files)
{
    if (splash)
        splash->close();
    // Counts only the files whose window really opened; when none did (no files given, or every
    // one failed), the empty first document window opens instead.
    int opened = 0;
    for (const QString& file : files)
        if (ShowStartFileDocumentWindow(*this, file))
            ++opened;
    if (opened == 0)
        OpenFirstDocumentWindow(*this);
}

frmEdit* TestDocumentHost::ActiveDocument() const
{
    QMdiSubWindow* sub = m_mdiArea ? m_mdiArea->currentSubWindow() : nullptr;
    return sub ? qobject_cast<frmEdit*>(sub->widget()) : nullptr;
}

QList<frmEdit*> TestDocumentHost::DocumentWindows() const
{
    QList<frmEdit*> documents;
    if (!m_mdiArea)
        return documents;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* document = qobject_cast<frmEdit*>(sub->widget()))
            documents.append(document);
    return documents;
}

void TestDocumentHost::AddDocumentWindow(frmEdit* document)
{
    if (WireDocument)
        WireDocument(*this, document);
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(document);
    // Closing the sub-window destroys it together with the frmEdit inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
    m_mdiArea->setActiveSubWindow(sub);
    document->setFocus();
}

void TestDocumentHost::ActivateDocument(frmEdit* document)
{
    // A document held by the area has its QMdiSubWindow as parent; a null document or one outside
    // the area is ignored.
    auto* sub = document ? qobject_cast<QMdiSubWindow*>(document->parentWidget()) : nullptr;
    if (sub && m_mdiArea->activeSubWindow() != sub)
        m_mdiArea->setActiveSubWindow(sub);
}

void TestDocumentHost::SetRecovery(std::unique_ptr<RecoverySession> session)
{
    m_recovery = std::move(session);
}

void TestDocumentHost::closeEvent(QCloseEvent* event)
{
    // Stops at the first sub-window that refuses, leaving those before it already closed.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
