#pragma once
// The layout run done the slow, literal way, one step after another: every prefix of a
// line measured anew and the CR LF looked for from the start of the remaining text at every
// character. The tests compare the real run with it.
#include "core/PageLayout.h"
#include "core/PageMetrics.h"

inline void LiteralLayoutRun(PageLayoutHost& host, const QString& text)
{
    using namespace Module1;
    int16_t page = 1;
    if (host.HeaderOption())
        DrawPageFrame(host.Surface(), 1, host.Caption());
    host.Surface().SetPenY(LineHeight * 4.0);
    QString T = text;
    while (!T.isEmpty()) {
        host.BeforeLine();
        if (host.Surface().PenY() > LineHeight * (LinesPerPage - 4.0)) {
            host.StartNewPage();
            ++page;
            if (host.HeaderOption())
                DrawPageFrame(host.Surface(), page, host.Caption());
            host.Surface().SetPenY(LineHeight * 4.0);
        }
        PageSurface& S = host.Surface();
        const int L = int(T.size());
        int i = 1;
        for (; i <= L; ++i) {
            const int P = int(T.indexOf(QLatin1String("\r\n"))) + 1;
            if (i == P) {
                S.SetPenX(10);
                S.PrintText(T.left(i - 1));
                T.remove(0, i + 1);
                break;
            }
            if (10 + S.MeasureWidth(T.left(i)) > PrintWidth) {
                S.SetPenX(10);
                S.PrintText(T.left(i - 1));
                T.remove(0, i - 1);
                break;
            }
        }
        if (i > T.size()) {
            S.SetPenX(10);
            S.PrintText(T);
            T.clear();
        }
    }
}
