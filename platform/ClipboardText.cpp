/*
 * Keeps clipboard text exact and converts line breaks between the program's CR LF and other
 * programs' LF. PutExactText stores the string's raw UTF-16 under a format of its own, and
 * ExactText reads it back. The two line-break functions are used when text crosses the clipboard
 * boundary.
 */
#include "platform/ClipboardText.h"

#include <QMimeData>

namespace {
const QString kExactTextFormat = QStringLiteral("application/x-fudemoko-text");
}

void PutExactText(QMimeData& data, const QString& text)
{
    // The bytes are the UTF-16 code units in the machine's byte order, two per QChar, so "ab"
    // becomes four bytes.
    data.setData(kExactTextFormat, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

std::optional<QString> ExactText(const QMimeData& data)
{
    if (!data.hasFormat(kExactTextFormat))
        return std::nullopt;
    const QByteArray exact = data.data(kExactTextFormat);
    // A trailing odd byte is dropped by the division.
    return QString(reinterpret_cast<const QChar*>(exact.constData()), exact.size() / 2);
}

QString WithCrLfLineBreaks(QString text)
{
    // When there is no CR, every LF can be widened directly: "a\nb" becomes "a\r\nb".
    if (!text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return text;
    }
    // Every line end as LF first, so that a CR LF does not become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // By this point "a\r\nb\rc\n" has become "a\nb\nc\n", and the next replace turns it into
    // "a\r\nb\r\nc\r\n".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString WithLfLineBreaks(QString text)
{
    // Only pairs are touched: "a\r\nb\r" becomes "a\nb\r".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
