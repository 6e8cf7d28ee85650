#pragma once
// The big text the document benchmarks measure: lines of a child's Japanese sentences.
#include <QString>

namespace BenchTexts {

// `lines` lines of 49 characters each, ending in CR LF: about 100 bytes a line as code page 932.
inline QString JapaneseLines(int lines)
{
    const QString pieces =
        QStringLiteral("きょうは　がっこうで　え　を　かきました。ともだちと　こうえんで　あそびました。"
                       "漢字の　れんしゅうを　しました。あしたは　えんそくです。カタカナも　かけるよ。");
    QString text;
    text.reserve(lines * 52);
    qsizetype at = 0;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < 49; ++i)
            text.append(pieces[(at++) % pieces.size()]);
        text.append(QStringLiteral("\r\n"));
    }
    return text;
}

}  // namespace BenchTexts
