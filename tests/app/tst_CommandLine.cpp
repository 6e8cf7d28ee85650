// The command line: which files a start names (absolute and clean, relative ones from the
// working folder), what --help and --version print, and what is refused.
#include "app/CommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Registers the enum as a Qt meta-type, which QTest::addColumn and QFETCH need to carry it as a
// column of the data rows.
Q_DECLARE_METATYPE(CommandLine::Action)

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QStringList>("files");

        using A = CommandLine::Action;
        // Every row is parsed with /home/hana as the working folder (see parse), so a relative
        // "b.txt" is expected back as "/home/hana/b.txt"; the first argument is the program's own
        // path and never becomes a file.
        QTest::newRow("nothing") << QStringList{"fudemoko"} << A::Start << QStringList{};
        QTest::newRow("a relative file, from the working folder")
            << QStringList{"fudemoko", "にっき.txt"} << A::Start << QStringList{"/home/hana/にっき.txt"};
        QTest::newRow("files in their order, absolute ones kept")
            << QStringList{"/usr/bin/fudemoko", "b.txt", "/tmp/a.txt", "sub/c.txt"} << A::Start
            << QStringList{"/home/hana/b.txt", "/tmp/a.txt", "/home/hana/sub/c.txt"};
        // "./x/../y.txt" resolves to /home/hana/y.txt because "." drops out and "x/.." cancels,
        // and the doubled slash in "/tmp//z.txt" collapses to one.
        QTest::newRow("paths are cleaned") << QStringList{"fudemoko", "./x/../y.txt", "/tmp//z.txt"} << A::Start
                                           << QStringList{"/home/hana/y.txt", "/tmp/z.txt"};
        QTest::newRow("a file name with blanks is one file")
            << QStringList{"fudemoko", "ぶん　１.txt"} << A::Start << QStringList{"/home/hana/ぶん　１.txt"};
        // "--" ends the options, so "-v" and "--help" after it are taken as file names relative to
        // the working folder.
        QTest::newRow("after --, a name with a dash is a file")
            << QStringList{"fudemoko", "--", "-v", "--help"} << A::Start
            << QStringList{"/home/hana/-v", "/home/hana/--help"};
        // The empty argument is dropped without failing the line, while the file after it is still
        // kept.
        QTest::newRow("an empty argument names no file")
            << QStringList{"fudemoko", "", "a.txt"} << A::Start << QStringList{"/home/hana/a.txt"};
        QTest::newRow("--version") << QStringList{"fudemoko", "--version"} << A::Print << QStringList{};
        QTest::newRow("-v") << QStringList{"fudemoko", "-v"} << A::Print << QStringList{};
        // Once --version appears, files named before it are dropped: the action is Print and
        // Files() is empty.
        QTest::newRow("--version wins over files")
            << QStringList{"fudemoko", "a.txt", "--version"} << A::Print << QStringList{};
        QTest::newRow("--help") << QStringList{"fudemoko", "--help"} << A::Print << QStringList{};
        // An unknown option fails the whole line, so the file after it is not returned either.
        QTest::newRow("an unknown option") << QStringList{"fudemoko", "--bogus", "a.txt"} << A::Fail << QStringList{};
        // "-platform" is not one of the program's options, so if it reaches Parse it is refused
        // like any unknown option.
        QTest::newRow("Qt's own option before QApplication took it out")
            << QStringList{"fudemoko", "-platform", "xcb"} << A::Fail << QStringList{};
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QStringList, files);
        // Files() is compared as a whole list, so order, count and duplicates all matter.
        const CommandLine line = CommandLine::Parse(arguments, QStringLiteral("/home/hana"));
        QCOMPARE(line.action(), action);
        QCOMPARE(line.Files(), files);
        // Output is empty exactly for Start: both Print and Fail rows must produce text to write.
        QCOMPARE(line.Output().isEmpty(), action == CommandLine::Action::Start);
    }

    void versionPrintsTheProgramAndItsVersion()
    {
        const CommandLine line = CommandLine::Parse({"fudemoko", "--version"}, QStringLiteral("/"));
        // Checking against both the literal and VersionText ties the shared text to the --version
        // output.
        QCOMPARE(line.Output(), QStringLiteral("フデモコ３ Ver.3.10\n"));
        QCOMPARE(line.Output(), CommandLine::VersionText());
    }

    // The manual page lists what --help lists.
    void helpNamesTheProgramAndEveryOption()
    {
        // The program path has a folder in front, yet the usage line must name only "fudemoko".
        const QString help = CommandLine::Parse({"/some/where/fudemoko", "-h"}, QStringLiteral("/")).Output();
        QVERIFY2(help.startsWith(QStringLiteral("Usage: fudemoko [options] [FILE...]\n")), qPrintable(help));
        for (const char* option : {"-h, --help", "-v, --version", "FILE"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY2(!help.contains(QStringLiteral("--help-all")), qPrintable(help));
    }

    // Every option --help lists is in the manual page, and the manual lists no other.
    void theManualPageListsTheSameOptions()
    {
        QFile manual(QStringLiteral(FUDEMOKO_SOURCE_DIR "/resources/man/fudemoko.1"));
        QVERIFY(manual.open(QIODevice::ReadOnly));
        // Removing backslashes turns roff escapes such as "\-" into plain dashes, so the manual's
        // options match the same pattern as the help text.
        const QString page = QString::fromUtf8(manual.readAll()).remove(QLatin1Char('\\'));
        const QString help = CommandLine::Parse({"fudemoko", "--help"}, QStringLiteral("/")).Output();
        // One or two dashes, then a lowercase letter and more letters or dashes; the look-behind
        // keeps hyphenated words such as "well-known" from counting as options.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        QSet<QString> inHelp;
        // Only the text after "Options:" is scanned, so the usage line above it adds nothing.
        for (auto it = option.globalMatch(help.section(QStringLiteral("Options:"), 1)); it.hasNext();)
            inHelp.insert(it.next().captured());
        QSet<QString> inManual;
        // The manual's OPTIONS section runs from ".SH OPTIONS" up to the next ".SH"; section(...,
        // 0, 0) keeps what lies before that next heading.
        for (auto it = option.globalMatch(
                 page.section(QStringLiteral(".SH OPTIONS"), 1).section(QStringLiteral(".SH"), 0, 0));
             it.hasNext();)
            inManual.insert(it.next().captured());
        // Sets ignore order and repeats: help must list exactly these four, and the manual must
        // list the same four.
        QCOMPARE(inHelp, (QSet<QString>{"-h", "--help", "-v", "--version"}));
        QCOMPARE(inManual, inHelp);
    }

    void anUnknownOptionIsNamedInTheError()
    {
        const CommandLine line = CommandLine::Parse({"fudemoko", "--bogus"}, QStringLiteral("/"));
        // The error names the option without its dashes and points to --help.
        QCOMPARE(line.Output(),
                 QStringLiteral("fudemoko: Unknown option 'bogus'.\n"
                                "Try 'fudemoko --help' for more information.\n"));
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
