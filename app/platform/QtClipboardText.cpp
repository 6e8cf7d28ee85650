#include "app/platform/QtClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtClipboardText::SetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboardText::GetText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return QStringLiteral("");
    return data->text();
}
