#pragma once
// Small helpers for the tests of the text file format on real files: a file's bytes read and
// written directly, and text built from UTF-16 code units (lone surrogates included).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <initializer_list>

namespace TextFileTesting {

// The bytes of a file as they are on disk; "<unreadable>" when it cannot be opened.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Puts exactly `bytes` into a file; the calling test fails when it cannot.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QString fromUnits(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s.append(QChar(u));
    return s;
}

}  // namespace TextFileTesting
