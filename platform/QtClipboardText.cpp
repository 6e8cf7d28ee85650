#include "platform/QtClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboardText::SetText(const QString& text)
{
    auto* data = new QMimeData;
    // Other programs read lines that end with LF; the program's own paste reads the exact text.
    data->setText(WithLfLineBreaks(text));
    PutExactText(*data, text);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString QtClipboardText::GetText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QStringLiteral("");
    if (std::optional<QString> exact = ExactText(*data))
        return *exact;
    if (!data->hasText())
        return QStringLiteral("");
    return WithCrLfLineBreaks(data->text());
}
