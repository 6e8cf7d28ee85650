#include "search/FocusFrameStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

FocusFrameStyle::FocusFrameStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

FocusFrameStyle* FocusFrameStyle::Shared()
{
    // Owned by the application, so it goes before Qt's own styles do.
    static FocusFrameStyle* style = [] {
        auto* s = new FocusFrameStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

void FocusFrameStyle::Apply(QWidget* dialog)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        button->setStyle(Shared());
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    // Shown whether the focus came by the keyboard or the mouse.
    if (element == PE_FrameFocusRect)
        drawFrame(option->rect, painter);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Some styles (Fusion among them) mark a focused button only by a faint outline.
    if (element == CE_PushButton && option->state.testFlag(State_HasFocus))
        drawFrame(subElementRect(SE_PushButtonFocusRect, option, widget), painter);
}

void FocusFrameStyle::drawFrame(const QRect& r, QPainter* painter)
{
    // Black on the dialogs' light blue is about 12:1; the platform's own frame is about 1.5:1.
    const QColor line(Qt::black);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), LineWidth), line);
    painter->fillRect(QRect(r.left(), r.bottom() - LineWidth + 1, r.width(), LineWidth), line);
    painter->fillRect(QRect(r.left(), r.top(), LineWidth, r.height()), line);
    painter->fillRect(QRect(r.right() - LineWidth + 1, r.top(), LineWidth, r.height()), line);
}
