// The help file the help items open: the built fudemoko.chm must hold its default topic and
// every page, picture and link that its pages point to, in the encoding they declare.
#include <chm_lib.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Opens the built help file once with chmlib and checks it from the inside: readObject pulls a
// named object out of the file, systemEntries splits the #SYSTEM object into coded records, and
// localTargets lists the in-file links of a page. The handle opened in initTestCase is kept in
// m_chm and closed by ChmCloser when the test object goes; mustRead and pages use it, so the other
// tests depend on initTestCase having succeeded. The page test is data-driven: page_data opens its
// own handle to list every .html object as a row, and page checks one such page.
const char* const kHelpFile = FUDEMOKO_BINARY_DIR "/fudemoko.chm";

// Deleter for the chmlib handle, so the unique_ptr calls chm_close instead of delete.
struct ChmCloser {
    void operator()(chmFile* h) const { chm_close(h); }
};
using ChmHandle = std::unique_ptr<chmFile, ChmCloser>;

// Looks up an absolute path, starting with '/', with chm_resolve_object and reads the whole object
// in one call; a missing object or a short read gives nullopt, so callers can tell an absent
// object from an empty one.
std::optional<QByteArray> readObject(chmFile* h, const QString& path)
{
    chmUnitInfo ui{};
    if (chm_resolve_object(h, path.toUtf8().constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), '\0');
    // A zero-length object comes back as an empty array without calling chm_retrieve_object.
    if (ui.length > 0) {
        const LONGINT64 got = chm_retrieve_object(h, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                                  static_cast<LONGINT64>(ui.length));
        if (got != static_cast<LONGINT64>(ui.length))
            return std::nullopt;
    }
    return data;
}

// chm_enumerate callback: context must be the QStringList handed to chm_enumerate; each path is
// appended and the enumeration always continues.
int collectPath(chmFile*, chmUnitInfo* ui, void* context)
{
    static_cast<QStringList*>(context)->append(QString::fromUtf8(ui->path));
    return CHM_ENUMERATOR_CONTINUE;
}

// The entries of the #SYSTEM file: a 4-byte version, then records of a 16-bit code, a 16-bit
// length and that many bytes, all little-endian.
QHash<int, QByteArray> systemEntries(const QByteArray& system)
{
    QHash<int, QByteArray> entries;
    // Skips the 4-byte version. Example: the bytes 02 00 0A 00 after it give code 2 with a 10-byte
    // value, and the next record starts 14 bytes later.
    qsizetype at = 4;
    while (at + 4 <= system.size()) {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(system[i]); };
        const int code = byte(at) | byte(at + 1) << 8;
        const int length = byte(at + 2) | byte(at + 3) << 8;
        at += 4;
        // A record whose length runs past the end stops the walk, and the records read so far are
        // kept; a repeated code keeps its later value.
        if (at + length > system.size())
            break;
        entries.insert(code, system.mid(at, length));
        at += length;
    }
    return entries;
}

// Cuts at the first NUL byte; with no NUL the whole array is decoded as UTF-8.
QString zeroTerminated(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// Every href and src target of a page that points into the help file itself.
QStringList localTargets(const QString& html)
{
    // Only double-quoted attribute values are found; single-quoted or unquoted ones are not
    // listed.
    static const QRegularExpression attribute(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    for (const auto& match : attribute.globalMatch(html)) {
        QString target = match.captured(1);
        // Drops any fragment: "a.html#top" becomes "a.html" and "#top" becomes empty.
        target = target.left(target.indexOf('#') < 0 ? target.size() : target.indexOf('#'));
        if (target.isEmpty() || target.contains(':'))
            continue;  // same-page anchors and outside addresses
        targets << target;
    }
    return targets;
}

}  // namespace

class tst_helpfile : public QObject {
    Q_OBJECT

private:
    ChmHandle m_chm;

    // Reads path or fails the current test. QVERIFY2 can only return from a void function, so it
    // sits in a lambda: on failure the lambda returns, the failure is recorded and an empty array
    // comes back to the caller.
    QByteArray mustRead(const QString& path)
    {
        const std::optional<QByteArray> data = readObject(m_chm.get(), path);
        [&] { QVERIFY2(data.has_value(), qPrintable(path + " is not in the help file")); }();
        return data.value_or(QByteArray());
    }

    // Lists every normal file object and keeps those ending in .htm or .html in any case; the
    // paths keep their leading '/'.
    QStringList pages() const
    {
        QStringList paths;
        chm_enumerate(m_chm.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPath, &paths);
        return paths.filter(
            QRegularExpression(QStringLiteral(R"(\.html?$)"), QRegularExpression::CaseInsensitiveOption));
    }

private slots:
    void initTestCase()
    {
        // Without the built file every other test would work on a null handle, so its absence is
        // reported by name first.
        QVERIFY2(QFileInfo::exists(kHelpFile), kHelpFile);
        m_chm.reset(chm_open(kHelpFile));
        QVERIFY2(m_chm, "chmlib cannot open the help file");
    }

    void defaultTopicIsThere()
    {
        // Code 2 of #SYSTEM names the page shown first; it must be index.html and that page must
        // hold at least one link.
        const QHash<int, QByteArray> system = systemEntries(mustRead("/#SYSTEM"));
        QVERIFY2(system.contains(2), "no default topic in #SYSTEM");
        const QString topic = zeroTerminated(system.value(2));
        QCOMPARE(topic, QStringLiteral("index.html"));
        const QByteArray page = mustRead("/" + topic);
        QVERIFY(page.contains("<a href="));
    }

    void helpFileSaysItIsJapanese()
    {
        const QHash<int, QByteArray> system = systemEntries(mustRead("/#SYSTEM"));
        QVERIFY(system.contains(4));
        const QByteArray info = system.value(4);
        QVERIFY(info.size() >= 4);
        // The locale id is read from the first two bytes of record 4, little-endian.
        const int lcid = static_cast<unsigned char>(info[0]) | static_cast<unsigned char>(info[1]) << 8;
        QCOMPARE(lcid, 0x411);
        QVERIFY(system.contains(3));
        // Record 3 must begin with the program's name; anything after it is allowed.
        QVERIFY(zeroTerminated(system.value(3)).startsWith(QStringLiteral("フデモコ３")));
    }

    void everyPageLinkedFromTheIndexIsThere()
    {
        // Each local link of index.html must resolve; a link to a missing page or picture fails
        // inside mustRead with its path.
        const QStringList links = localTargets(QString::fromUtf8(mustRead("/index.html")));
        QVERIFY(!links.isEmpty());
        for (const QString& link : links)
            mustRead("/" + link);
    }

    void everyPageIsReachableFromTheIndex()
    {
        // A page that was packed but never linked could not be found by a child.
        const QSet<QString> linked = [&] {
            const QStringList links = localTargets(QString::fromUtf8(mustRead("/index.html")));
            return QSet<QString>(links.begin(), links.end());
        }();
        const QStringList all = pages();
        QVERIFY(all.size() > 1);
        for (const QString& path : all) {
            if (path == QLatin1String("/index.html"))
                continue;
            // Object paths start with '/' and links do not, so /a.html is looked up in the link
            // set as a.html.
            QVERIFY2(linked.contains(path.mid(1)), qPrintable(path + " has no link from index.html"));
        }
    }

    void page_data()
    {
        QTest::addColumn<QString>("path");
        // Opens its own handle, closed when the function ends; if the file cannot be opened no
        // rows are added, and only lower-case .html names become rows.
        ChmHandle chm(chm_open(kHelpFile));
        if (!chm)
            return;
        QStringList paths;
        chm_enumerate(chm.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectPath, &paths);
        for (const QString& path : paths) {
            if (path.endsWith(QLatin1String(".html")))
                QTest::newRow(qPrintable(path)) << path;
        }
    }

    void page()
    {
        QFETCH(QString, path);
        const QByteArray bytes = mustRead(path);

        // The page is UTF-8 and says so, so that any viewer shows its kana correctly.
        QVERIFY(bytes.contains(R"(<meta charset="utf-8">)"));
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString html = decoder(bytes);
        QVERIFY2(!decoder.hasError(), "not valid UTF-8");
        // A UTF-8 byte order mark before the markup is refused.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

        static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
        // The title must hold at least one character and no markup.
        QVERIFY2(title.match(html).hasMatch(), "page without a title");

        // Every link and picture of the page is inside the help file.
        for (const QString& target : localTargets(html))
            mustRead("/" + target);

        // Every page but the contents leads back to it.
        if (path != QLatin1String("/index.html"))
            QVERIFY2(localTargets(html).contains(QStringLiteral("index.html")), "no way back to the contents");
    }

    void contentsFileNamesOnlyPagesThatExist()
    {
        const QHash<int, QByteArray> system = systemEntries(mustRead("/#SYSTEM"));
        QVERIFY2(system.contains(0), "no contents file named in #SYSTEM");
        // Record 0 names the contents file; its Local values are page paths without the leading
        // '/'.
        const QString contents = QString::fromUtf8(mustRead("/" + zeroTerminated(system.value(0))));
        static const QRegularExpression local(QStringLiteral("name=\"Local\"\\s+value=\"([^\"]+)\""),
                                              QRegularExpression::CaseInsensitiveOption);
        int entries = 0;
        for (const auto& match : local.globalMatch(contents)) {
            mustRead("/" + match.captured(1));
            ++entries;
        }
        // The number of Local entries must equal the number of .htm and .html objects, so each
        // page is expected once in the contents; which pages they name is not compared.
        QCOMPARE(entries, pages().size());
    }
};

QTEST_MAIN(tst_helpfile)
#include "tst_helpfile.moc"
