#pragma once
// What a screen reader sees of the help page: a read-only document with its text, and every
// link on the page as a child of its own that can be named, focused and followed. (Qt's own
// view of a text browser offers the text only, so its links cannot be reached.)
#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QString>

class HelpBrowser;

// One link of the page: where it is in the document's text, where it leads, what it says.
struct HelpLink {
    int start = 0;
    int end = 0;
    QString href;
    QString text;
    bool operator==(const HelpLink& other) const
    {
        return start == other.start && end == other.end && href == other.href && text == other.text;
    }
};

// The links of the browser's page, in reading order; adjacent pieces of one link are one link.
QList<HelpLink> HelpLinksOf(const HelpBrowser& browser);

class HelpBrowserAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpBrowserAccessible(HelpBrowser* browser);
    ~HelpBrowserAccessible() override;

    // For the accessibility factory.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    HelpBrowser* Browser() const;
    // The link child at `index`, or nullptr.
    QAccessibleInterface* Link(int index) const;
    // Screen-rectangle of the text from `start` to `end`.
    QRect TextRect(int start, int end) const;

private:
    // Brings the link children up to the page shown now.
    void refreshLinks() const;
    void dropLinks() const;

    mutable bool m_read = false;
    mutable QList<HelpLink> m_links;
    mutable QList<QAccessible::Id> m_linkIds;
};
