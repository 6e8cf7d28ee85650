#pragma once
// A page surface in millimetres for layout tests: every character has a width the test chooses,
// pairs of characters may kern, and every drawn line is recorded with its page and place.
#include "core/PageLayout.h"
#include "platform/PageSurface.h"

#include <QList>
#include <QStringList>
#include <functional>

struct DrawnPiece {
    int page = 1;
    double x = 0;
    double y = 0;
    QString text;
    bool operator==(const DrawnPiece& o) const { return page == o.page && x == o.x && y == o.y && text == o.text; }
};

class MmSurface : public PageSurface {
public:
    std::function<double(QChar)> charWidth = [](QChar) { return 5.0; };
    // Added for every pair of neighbours (may be negative, as kerning is).
    std::function<double(QChar, QChar)> pairAdjust;
    double lineHeight = 5.0;
    double innerWidth = 50.0;
    double innerHeight = 100.0;
    QList<DrawnPiece>* record = nullptr;
    int page = 1;
    long long measuredChars = 0;

    void SetScaleMode(ScaleMode mode) override { m_scale = mode; }
    ScaleMode Scale() const override { return m_scale; }
    void SetFontName(const QString& name) override { m_font = name; }
    void SetFontSize(double points) override { m_size = points; }
    QString FontName() const override { return m_font; }
    double FontSize() const override { return m_size; }
    double PenX() const override { return m_x; }
    double PenY() const override { return m_y; }
    void SetPenX(double x) override { m_x = x; }
    void SetPenY(double y) override { m_y = y; }
    void PrintText(const QString& text) override
    {
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        double x = m_x;
        for (const QString& line : lines) {
            if (record)
                record->append({page, x, m_y, line});
            x = 0;
            m_y += lineHeight;
        }
        m_x = 0;
    }
    double MeasureWidth(const QString& text) override
    {
        measuredChars += text.size();
        double w = 0;
        for (int i = 0; i < text.size(); ++i) {
            w += charWidth(text[i]);
            if (pairAdjust && i > 0)
                w += pairAdjust(text[i - 1], text[i]);
        }
        return w;
    }
    double MeasureHeight(const QString&) override { return lineHeight; }
    double InnerWidth() override { return innerWidth; }
    double InnerHeight() override { return innerHeight; }
    // The page layout draws no lines and no turned text.
    void DrawLine(double, double, double, double, double, uint32_t) override { }
    void PrintTurnedText(const QString&, double, double) override { }

private:
    ScaleMode m_scale = ScaleMode::Millimeters;
    QString m_font;
    double m_size = 9;
    double m_x = 0;
    double m_y = 0;
};

// A run's host over MmSurface pages: a new page is the same surface with the page counter up.
class MmHost : public PageLayoutHost {
public:
    MmSurface surface;
    QList<DrawnPiece> drawn;
    bool header = false;
    QString caption = QStringLiteral("なまえ　なし");
    int headerReads = 0;
    std::function<void()> beforeLine;

    MmHost() { surface.record = &drawn; }
    PageSurface& Surface() override { return surface; }
    void StartNewPage() override { ++surface.page; }
    void BeforeLine() override
    {
        if (beforeLine)
            beforeLine();
    }
    bool HeaderOption() override
    {
        ++headerReads;
        return header;
    }
    QString Caption() override { return caption; }

    QStringList Texts() const
    {
        QStringList t;
        for (const auto& d : drawn)
            t << d.text;
        return t;
    }
};
