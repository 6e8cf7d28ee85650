#include "app/platform/QtClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Our own copy of the text, so what the program puts there comes back exactly (a lone LF read
// from a file stays a lone LF); other programs read the ordinary text.
const QString kExactTextFormat = QStringLiteral("application/x-fudemoko-text");
}  // namespace

void QtClipboardText::SetText(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kExactTextFormat, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

QString QtClipboardText::GetText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QStringLiteral("");
    if (data->hasFormat(kExactTextFormat))
        return QString::fromUtf8(data->data(kExactTextFormat));
    if (!data->hasText())
        return QStringLiteral("");
    QString text = data->text();
    // Text from other Linux programs breaks its lines with LF alone; the program's line
    // break is CR LF.
    if (!text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}
