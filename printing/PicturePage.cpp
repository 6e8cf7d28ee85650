/*
 * Shows one recorded preview page as a widget and presents it to accessibility tools as a
 * read-only, multi-line document. The first constructed page installs a factory for the whole
 * process that wraps every PicturePage in PicturePageAccessible. That interface asks PageName and
 * PageText afresh on every query, so it follows SetPageNumber and whatever the surface has
 * recorded. Painting replays the surface into the widget's whole rectangle.
 */
#include "printing/PicturePage.h"

#include "platform/Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// The page as a read-only document: its number as the name, its lines as the text.
class PicturePageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PicturePageAccessible(PicturePage* page)
        : QAccessibleWidget(page, QAccessible::Document)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Hands out the text interface from this same object, so assistive tools find the page's
        // text on the page itself.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        // The name and the value are the only text kinds answered here; every other kind falls
        // back to the widget defaults.
        if (t == QAccessible::Name)
            return page()->PageName();
        if (t == QAccessible::Value)
            return page()->PageText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // Nothing on a page can be selected; the reading point is the reader's own.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return m_cursor; }
    // Clamped to the text: on a page of 10 characters, 15 becomes 10 and -3 becomes 0; the stored
    // value does not follow later changes to the text.
    void setCursorPosition(int position) override { m_cursor = qBound(0, position, characterCount()); }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = page()->PageText();
        // A range that runs past the end is cut short by mid: on "abc", offsets 1 to 10 give "bc".
        if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
            return QString();
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(page()->PageText().size()); }
    // Pages report no character geometry; -1 means that no character lies under the point.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // The whole text counts as a single run that has no attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    // widget() is the PicturePage given to the constructor.
    PicturePage* page() const { return static_cast<PicturePage*>(widget()); }
    int m_cursor = 0;
};

QAccessibleInterface* pageAccessible(const QString& className, QObject* object)
{
    // Matched by Qt's class name; answering nullptr leaves every other object to other factories
    // or to the default.
    if (className == QLatin1String("PicturePage") && object && object->isWidgetType())
        return new PicturePageAccessible(static_cast<PicturePage*>(object));
    return nullptr;
}

}  // namespace

PicturePage::PicturePage(QWidget* parent, QSizeF sizeTwips)
    : QWidget(parent)
    , m_surface(sizeTwips)
{
    // The static local runs the lambda only the first time any page is built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pageAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The outer size equals the drawable size, converted from twips to pixels.
    resize(TwipsToPixelsX(sizeTwips.width()), TwipsToPixelsY(sizeTwips.height()));
    // A screen reader lands on the shown page; the keys still reach the window, which scrolls.
    setFocusPolicy(Qt::ClickFocus);
}

void PicturePage::SetPageNumber(int page, int pageCount)
{
    m_page = page;
    m_pageCount = pageCount;
}

QString PicturePage::PageName() const
{
    // m_page is still 0 until SetPageNumber is called.
    if (m_page < 1)
        return QString();
    return QStringLiteral("%1ページめ　ぜんぶで　%2ページ").arg(m_page).arg(m_pageCount);
}

QString PicturePage::PageText() const
{
    // No newline follows the last line.
    return m_surface.PrintedLines().join(QLatin1Char('\n'));
}

void PicturePage::AnnounceShown()
{
    // A screen reader says the name of what takes the focus.
    setFocus(Qt::OtherFocusReason);
}

void PicturePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The hints are set first, so the replayed lines and text are drawn antialiased.
    m_surface.Render(painter, QRectF(rect()));
}
