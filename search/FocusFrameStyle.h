#pragma once
// The look of the find and replace dialogs' buttons and check boxes with a focus frame that a
// child sees on the blue ground: a solid dark line instead of the platform style's faint one.
#include <QProxyStyle>

class QWidget;

class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The one style of these controls; it lives as long as the program.
    static FocusFrameStyle* Shared();
    // Gives every button and check box inside `dialog` this style.
    static void Apply(QWidget* dialog);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // Width of the frame line in pixels.
    static constexpr int LineWidth = 2;

private:
    FocusFrameStyle();
    static void drawFrame(const QRect& rect, QPainter* painter);
};
