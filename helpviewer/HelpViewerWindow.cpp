#include "helpviewer/HelpViewerWindow.h"

#include "helpviewer/ChmFile.h"
#include "helpviewer/HelpBrowser.h"
#include "platform/ProgramTitle.h"

#include <QTextCharFormat>
#include <QVBoxLayout>

HelpViewerWindow::HelpViewerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new HelpBrowser(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Help stays open beside the program but must not keep it running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpViewerWindow"));
    resize(720, 560);
}

QString HelpViewerWindow::MissingMessage(const QString& name)
{
    return QStringLiteral("ヘルプの　ファイルが　みつかりません。\n%1").arg(name);
}

QString HelpViewerWindow::UnreadableMessage(const QString& name)
{
    return QStringLiteral("ヘルプの　ファイルが　よめません。\n%1").arg(name);
}

bool HelpViewerWindow::OpenFile(const QString& path, const QString& name)
{
    auto file = std::make_unique<ChmFile>(path);
    const QString topic = file->IsOpen() ? file->DefaultTopic() : QString();
    if (topic.isEmpty()) {
        showMessage(UnreadableMessage(name), name);
        return false;
    }
    const QString title = file->Title();
    m_browser->SetFile(std::move(file));
    m_browser->setSource(HelpBrowser::UrlOf(topic));
    setWindowTitle(title.isEmpty() ? ProgramTitle() + QStringLiteral("　ヘルプ") : title);
    m_showingFile = true;
    return true;
}

void HelpViewerWindow::ShowMissing(const QString& name)
{
    showMessage(MissingMessage(name), name);
}

void HelpViewerWindow::showMessage(const QString& message, const QString& name)
{
    m_browser->SetFile(nullptr);
    m_browser->clearHistory();
    // Plain text takes the format at the cursor; after a link was followed that is the link's,
    // and the message would become a link to a page that is no longer there.
    m_browser->setCurrentCharFormat(QTextCharFormat());
    m_browser->setPlainText(message);
    setWindowTitle(ProgramTitle() + QStringLiteral("　ヘルプ　") + name);
    m_showingFile = false;
}

bool HelpViewerWindow::IsShowingFile() const
{
    return m_showingFile;
}
HelpBrowser* HelpViewerWindow::Browser() const
{
    return m_browser;
}
