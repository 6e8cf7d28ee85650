/*
 * Serves a QTextBrowser from the open help file: each address the browser asks for is resolved
 * against the page shown now and, when it has the chm scheme, read from the file by its path. HTML
 * is decoded by the charset it declares and has its full-width spaces protected, style sheets are
 * read as UTF-8, and other resources go back as raw bytes. The constructor also routes
 * accessibility to HelpBrowserAccessible, and a link that Tab selects is announced to a screen
 * reader as focused.
 */
#include "helpviewer/HelpBrowser.h"

#include "helpviewer/ChmFile.h"
#include "helpviewer/HelpBrowserAccessible.h"

#include <QAccessible>
#include <QStringDecoder>
#include <QTextCursor>

namespace {
const QString Scheme = QStringLiteral("chm");
}

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // A function-local static runs the lambda once per process, so the factory is installed once
    // however many browsers are made.
    static const bool readerViewInstalled = [] {
        QAccessible::installFactory(HelpBrowserAccessible::Create);
        return true;
    }();
    Q_UNUSED(readerViewInstalled);
    setOpenExternalLinks(false);
    setOpenLinks(true);
    connect(this, &QTextBrowser::highlighted, this, &HelpBrowser::announceFocusedLink);
}

void HelpBrowser::announceFocusedLink()
{
    // Tab selects a link's words; a screen reader is told that the link has the focus.
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || !QAccessible::isActive())
        return;
    auto* page = dynamic_cast<HelpBrowserAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!page)
        return;
    for (int i = 0; i < page->childCount(); ++i) {
        QAccessibleInterface* link = page->Link(i);
        if (link && link->state().focused) {
            QAccessibleEvent focus(link, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            return;
        }
    }
}

HelpBrowser::~HelpBrowser() = default;

void HelpBrowser::SetFile(std::unique_ptr<ChmFile> file)
{
    m_file = std::move(file);
    // Forgetting the page keeps the next relative address from being resolved against a page of
    // the previous file.
    m_current = QUrl();
}

const ChmFile* HelpBrowser::File() const
{
    return m_file.get();
}

// Splits at the first '#', so "html/a.htm#top" gives chm:/html/a.htm with fragment top; a missing
// leading slash is added.
QUrl HelpBrowser::UrlOf(const QString& pathInFile)
{
    QString path = pathInFile;
    QString fragment;
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    QUrl url;
    url.setScheme(Scheme);
    url.setPath(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // A relative link is taken from the page shown now, e.g. b.htm from chm:/html/a.htm becomes
    // chm:/html/b.htm, and the result is also the base loadResource resolves against.
    m_current = name.isRelative() && m_current.isValid() ? m_current.resolved(name) : name;
    QTextBrowser::doSetSource(m_current, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    if (url.isRelative()) {
        const QUrl base = m_current.isValid() ? m_current : source();
        url = base.resolved(name);
    }
    if (url.scheme() != Scheme || !m_file)
        return QVariant();
    const std::optional<QByteArray> bytes = m_file->Read(url.path());
    if (!bytes)
        return QVariant();
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(*bytes);
    if (type == QTextDocument::HtmlResource) {
        // decoderForHtml looks at the page's byte order mark or declared charset; when that gives
        // no usable decoder the bytes are taken as UTF-8.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(*bytes);
        return KeepIdeographicSpaces(decoder.isValid() ? QString(decoder(*bytes)) : QString::fromUtf8(*bytes));
    }
    return *bytes;
}

QString HelpBrowser::KeepIdeographicSpaces(const QString& html)
{
    static const QString Kept = QStringLiteral("<span style=\"white-space:pre-wrap\">\u3000</span>");
    QString result;
    result.reserve(html.size());
    bool inTag = false;
    QString rawUntil;  // inside <title>, <style> or <script>: text that is not shown as text
    // Walks the text once, copying each character; e.g. "<title>a U+3000 b</title><p>c U+3000 d"
    // keeps the title's space as it is and wraps only the one after <p>. Spaces inside a tag, such
    // as in an attribute value, are copied unchanged.
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (inTag) {
            inTag = c != QLatin1Char('>');
        } else if (c == QLatin1Char('<')) {
            inTag = true;
            if (!rawUntil.isEmpty()) {
                if (html.mid(i, rawUntil.size()).compare(rawUntil, Qt::CaseInsensitive) == 0)
                    rawUntil.clear();
            } else {
                for (const char* raw : {"title", "style", "script"}) {
                    const QString open = QLatin1Char('<') + QLatin1String(raw);
                    // The name must be followed by '>' or a space, so <styles> starts no raw
                    // element; at the end of the text after is a null QChar and matches neither.
                    const QChar after = i + open.size() < html.size() ? html[i + open.size()] : QChar();
                    if (html.mid(i, open.size()).compare(open, Qt::CaseInsensitive) == 0
                        && (after == QLatin1Char('>') || after.isSpace()))
                        rawUntil = QStringLiteral("</") + QLatin1String(raw);
                }
            }
        } else if (c == QChar(0x3000) && rawUntil.isEmpty()) {
            result += Kept;
            continue;
        }
        result += c;
    }
    return result;
}
