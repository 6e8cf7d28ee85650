#pragma once
// Stops a fuzz run with a readable message when a property does not hold; libFuzzer then keeps
// the input that broke it as a crash file.
#include <QString>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void FuzzFail(const char* property, const QString& details = QString())
{
    std::fprintf(stderr, "\n*** property broken: %s\n%s\n", property, details.toUtf8().constData());
    std::abort();
}

// The details are built only when the property is broken: describing every input would take
// most of the fuzzing time.
template <typename Details> void FuzzCheck(bool holds, const char* property, Details details)
{
    if (!holds)
        FuzzFail(property, details());
}

inline void FuzzCheck(bool holds, const char* property)
{
    if (!holds)
        FuzzFail(property);
}

// The UTF-16 units of a text as hexadecimal numbers, so control characters and lone surrogates
// show up in a report.
inline QString FuzzUnits(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16).rightJustified(4, u'0') + u' ';
    return out.trimmed();
}
