/*
 * Gives screen readers a document view of HelpBrowser: the page object answers the text interface
 * from the browser's text cursor and plain text, and exposes each link as a child. HelpLinksOf
 * reads the links from the anchor formats of the document; refreshLinks reads them again whenever
 * children are asked for and replaces the registered child interfaces only when they changed. Each
 * child keeps its own HelpLink copy and a guarded pointer to the browser, so it reports itself
 * invalid once the browser is gone, and it focuses or follows its link through the browser's
 * cursor and setSource.
 */
#include "helpviewer/HelpBrowserAccessible.h"

#include "helpviewer/HelpBrowser.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

namespace {

// A link on the help page: named by its words, followed by its press action.
class HelpLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HelpLinkAccessible(HelpBrowserAccessible* page, HelpBrowser* browser, HelpLink link)
        : m_page(page)
        , m_browser(browser)
        , m_link(std::move(link))
    {
    }

    // The QPointer turns null when the browser is destroyed, after which the child reports itself
    // invalid and answers with empty values.
    bool isValid() const override { return !m_browser.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_browser ? m_browser->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_browser ? m_page : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_link.text;
        if (t == QAccessible::Description)
            return m_link.href;
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    // The link's area on screen comes from the page, which clamps the range to the present text.
    QRect rect() const override { return m_browser ? m_page->TextRect(m_link.start, m_link.end) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.linked = true;
        s.readOnly = true;
        if (!m_browser) {
            s.invalid = true;
            return s;
        }
        const QTextCursor cursor = m_browser->textCursor();
        // Focus means the browser has the focus and the selection covers exactly the link's range,
        // the same selection the setFocus action makes.
        s.focused =
            m_browser->hasFocus() && cursor.selectionStart() == m_link.start && cursor.selectionEnd() == m_link.end;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& actionName) override
    {
        if (!m_browser)
            return;
        if (actionName == QAccessibleActionInterface::pressAction()) {
            // The href is handed over as written; a relative one is resolved against the current
            // page in HelpBrowser::doSetSource.
            m_browser->setSource(QUrl(m_link.href));
        } else if (actionName == QAccessibleActionInterface::setFocusAction()) {
            // As Tab does: the link's words are selected in the page.
            QTextCursor cursor(m_browser->document());
            cursor.setPosition(m_link.start);
            cursor.setPosition(m_link.end, QTextCursor::KeepAnchor);
            m_browser->setTextCursor(cursor);
            m_browser->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    HelpBrowserAccessible* m_page;
    QPointer<HelpBrowser> m_browser;
    HelpLink m_link;
};

}  // namespace

QList<HelpLink> HelpLinksOf(const HelpBrowser& browser)
{
    QList<HelpLink> links;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Qt splits one link into several fragments where its format changes, e.g. "see
            // <b>here</b>" at 10 gives [10,14) and [14,18), merged here into [10,18) "see here";
            // only touching neighbours with the same href join.
            if (!links.isEmpty() && links.last().end == start && links.last().href == format.anchorHref()) {
                links.last().end = end;
                links.last().text += fragment.text();
            } else {
                links.append({start, end, format.anchorHref(), fragment.text()});
            }
        }
    }
    // Only the words are trimmed; start and end keep the untrimmed range that focus and placement
    // use.
    for (HelpLink& link : links)
        link.text = link.text.trimmed();
    return links;
}

HelpBrowserAccessible::HelpBrowserAccessible(HelpBrowser* browser)
    : QAccessibleWidget(browser, QAccessible::Document)
{
}

HelpBrowserAccessible::~HelpBrowserAccessible()
{
    // The registered children point at this page, so they are deleted with it.
    dropLinks();
}

QAccessibleInterface* HelpBrowserAccessible::Create(const QString& className, QObject* object)
{
    // The factory is asked about every object; only widgets of class HelpBrowser get this view,
    // and nullptr leaves the rest to Qt's own views.
    if (className == QLatin1String("HelpBrowser") && object && object->isWidgetType())
        return new HelpBrowserAccessible(static_cast<HelpBrowser*>(object));
    return nullptr;
}

HelpBrowser* HelpBrowserAccessible::Browser() const
{
    return static_cast<HelpBrowser*>(widget());
}

void* HelpBrowserAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString HelpBrowserAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString title = Browser()->documentTitle();
        // A page without a title is named after its window.
        return title.isEmpty() ? Browser()->window()->windowTitle() : title;
    }
    if (t == QAccessible::Value)
        return Browser()->toPlainText();
    return QAccessibleWidget::text(t);
}

QAccessible::State HelpBrowserAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

void HelpBrowserAccessible::dropLinks() const
{
    for (QAccessible::Id id : std::as_const(m_linkIds))
        QAccessible::deleteAccessibleInterface(id);
    m_linkIds.clear();
    m_links.clear();
}

void HelpBrowserAccessible::refreshLinks() const
{
    // Help pages are short: reading the links again is cheaper than tracking every change.
    QList<HelpLink> links = HelpLinksOf(*Browser());
    // When the links are unchanged the registered children and their ids are kept, so handles a
    // screen reader holds stay valid between calls; m_read makes the first call build them.
    if (m_read && links == m_links)
        return;
    dropLinks();
    m_read = true;
    m_links = std::move(links);
    // The children need a non-const parent while the Qt calls that ask for them are const; the
    // mutable members serve the same need.
    auto* self = const_cast<HelpBrowserAccessible*>(this);
    for (const HelpLink& link : std::as_const(m_links))
        m_linkIds.append(QAccessible::registerAccessibleInterface(new HelpLinkAccessible(self, Browser(), link)));
}

int HelpBrowserAccessible::childCount() const
{
    refreshLinks();
    return int(m_linkIds.size());
}

QAccessibleInterface* HelpBrowserAccessible::child(int index) const
{
    return Link(index);
}

QAccessibleInterface* HelpBrowserAccessible::Link(int index) const
{
    refreshLinks();
    if (index < 0 || index >= m_linkIds.size())
        return nullptr;
    // Children are reached by id through Qt's registry, not held here directly.
    return QAccessible::accessibleInterface(m_linkIds[index]);
}

int HelpBrowserAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    refreshLinks();
    for (int i = 0; i < m_linkIds.size(); ++i)
        if (QAccessible::accessibleInterface(m_linkIds[i]) == child)
            return i;
    return -1;
}

QAccessibleInterface* HelpBrowserAccessible::childAt(int x, int y) const
{
    // offsetAtPoint gives -1 outside the viewport, and no link range contains it.
    const int offset = offsetAtPoint(QPoint(x, y));
    refreshLinks();
    for (int i = 0; i < m_links.size(); ++i)
        if (offset >= m_links[i].start && offset < m_links[i].end)
            return Link(i);
    return nullptr;
}

void HelpBrowserAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = Browser()->textCursor();
    // The browser has one cursor, so only selection 0 can exist.
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int HelpBrowserAccessible::selectionCount() const
{
    return Browser()->textCursor().hasSelection() ? 1 : 0;
}

void HelpBrowserAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void HelpBrowserAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = Browser()->textCursor();
    cursor.clearSelection();
    Browser()->setTextCursor(cursor);
}

void HelpBrowserAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int last = characterCount();
    QTextCursor cursor = Browser()->textCursor();
    // Offsets are clamped to 0..characterCount, so an out-of-range request selects up to the
    // document's ends instead of failing.
    cursor.setPosition(qBound(0, startOffset, last));
    cursor.setPosition(qBound(0, endOffset, last), QTextCursor::KeepAnchor);
    Browser()->setTextCursor(cursor);
}

int HelpBrowserAccessible::cursorPosition() const
{
    return Browser()->textCursor().position();
}

void HelpBrowserAccessible::setCursorPosition(int position)
{
    QTextCursor cursor = Browser()->textCursor();
    cursor.setPosition(qBound(0, position, characterCount()));
    Browser()->setTextCursor(cursor);
}

QString HelpBrowserAccessible::text(int startOffset, int endOffset) const
{
    const QString all = Browser()->toPlainText();
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return QString();
    // An end past the text is cut short by mid, e.g. (8, 20) on 10 characters gives the last 2.
    return all.mid(startOffset, endOffset - startOffset);
}

int HelpBrowserAccessible::characterCount() const
{
    return Browser()->document()->characterCount() - 1;  // without the document's closing separator
}

QRect HelpBrowserAccessible::TextRect(int start, int end) const
{
    QTextCursor cursor(Browser()->document());
    cursor.setPosition(qBound(0, start, characterCount()));
    QRect area = Browser()->cursorRect(cursor);
    cursor.setPosition(qBound(0, end, characterCount()));
    // The area is the union of the caret rectangles at both ends, then mapped from viewport to
    // screen coordinates.
    area = area.united(Browser()->cursorRect(cursor));
    return QRect(Browser()->viewport()->mapToGlobal(area.topLeft()), area.size());
}

QRect HelpBrowserAccessible::characterRect(int offset) const
{
    // One character's rectangle is the range up to the next offset.
    return TextRect(offset, offset + 1);
}

int HelpBrowserAccessible::offsetAtPoint(const QPoint& point) const
{
    // The point arrives in screen coordinates; outside the visible viewport no offset is given.
    const QPoint local = Browser()->viewport()->mapFromGlobal(point);
    if (!Browser()->viewport()->rect().contains(local))
        return -1;
    return Browser()->cursorForPosition(local).position();
}

void HelpBrowserAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    QTextCursor cursor(Browser()->document());
    // The cursor ends at startIndex with no selection, and ensureCursorVisible scrolls that
    // position into view.
    cursor.setPosition(qBound(0, endIndex, characterCount()));
    Browser()->setTextCursor(cursor);
    cursor.setPosition(qBound(0, startIndex, characterCount()));
    Browser()->setTextCursor(cursor);
    Browser()->ensureCursorVisible();
}

QString HelpBrowserAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // No text attributes are reported; the whole text is given as one run.
    return QString();
}
