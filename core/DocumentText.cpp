#include "core/DocumentText.h"

namespace DocumentText {

namespace {

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

}  // namespace

QString ToDocument(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == Cr) {
            if (i + 1 < size && in[i + 1] == Lf) {
                out[n++] = Lf;  // a line break of the document
                ++i;
            } else {
                out[n++] = LoneCrStandIn;
            }
        } else if (c == Lf) {
            out[n++] = LoneLfStandIn;
        } else if (c == BlockSeparator) {
            out[n++] = ParagraphSeparatorStandIn;
        } else {
            out[n++] = c;
        }
    }
    result.truncate(n);
    return result;
}

QString FromDocument(QStringView documentText)
{
    const qsizetype size = documentText.size();
    const char16_t* in = documentText.utf16();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i)
        if (in[i] == BlockSeparator)
            ++breaks;
    QString result(size + breaks, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        switch (c) {
        case BlockSeparator:
            *out++ = Cr;
            *out++ = Lf;
            break;
        case LoneLfStandIn:
            *out++ = Lf;
            break;
        case LoneCrStandIn:
            *out++ = Cr;
            break;
        case ParagraphSeparatorStandIn:
            *out++ = BlockSeparator;
            break;
        default:
            *out++ = c;
        }
    }
    return result;
}

}  // namespace DocumentText
