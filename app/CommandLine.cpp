/*
 * Turns the program's arguments into one of three outcomes without a QApplication: start with a
 * list of absolute file paths, print the help or version text, or fail with a message. The caller
 * gets a CommandLine from Parse. It either reads Files() to start, or calls Finish to write
 * Output() to stdout or stderr and get the exit code. ReportUnreadable stands apart and writes one
 * line to stderr for a file that could not be opened.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("fudemoko");

}  // namespace

QString CommandLine::VersionText()
{
    return QStringLiteral("フデモコ３ Ver.3.10\n");
}

// Each argv entry is decoded with QFile's file-name conversion, the same one encodeName reverses,
// so paths go back to the file system as they came.
QStringList CommandLine::Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

CommandLine CommandLine::Parse(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simple Japanese text editor for young children.\n"
                       "Each FILE opens in a document window of its own; when the program is\n"
                       "already running on this display, the files open there instead."));
    // Our own help option: Qt's adds --help-all, whose Qt options only QApplication knows.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A text file to open."),
                                 QStringLiteral("[FILE...]"));

    CommandLine result;
    // The parser takes the first entry as the program itself. An empty list is given the program's
    // name as that entry, and it then parses as no options and no files.
    if (!parser.parse(arguments.isEmpty() ? QStringList{ProgramName} : arguments)) {
        result.m_action = Action::Fail;
        // For example, `fudemoko --bogus` gives "fudemoko: " followed by Qt's text for the unknown
        // option and the hint line; Finish then writes it to stderr and returns 1.
        result.m_output = ProgramName + QStringLiteral(": ") + parser.errorText()
            + QStringLiteral("\nTry 'fudemoko --help' for more information.\n");
        return result;
    }
    if (parser.isSet(help)) {
        result.m_action = Action::Print;
        // The usage line names the program as it is installed, however it was started (Qt
        // cannot name it at all before there is an application object).
        const QString text = parser.helpText();
        // Qt's help starts with its own usage line. Everything from its first newline on is kept,
        // and the fixed usage line is put in front of it.
        result.m_output =
            QStringLiteral("Usage: fudemoko [options] [FILE...]") + text.mid(text.indexOf(QLatin1Char('\n')));
        return result;
    }
    // Help is tested first, so `--help --version` prints only the help.
    if (parser.isSet(version)) {
        result.m_action = Action::Print;
        result.m_output = VersionText();
        return result;
    }
    const QDir folder(workingFolder);
    // Empty arguments are skipped. Each other one is resolved against workingFolder, where
    // absolute ones stay as they are, and then cleaned: "a/../b.txt" from /tmp/w becomes
    // /tmp/w/b.txt.
    for (const QString& file : parser.positionalArguments()) {
        if (!file.isEmpty())
            result.m_files.append(QDir::cleanPath(folder.absoluteFilePath(file)));
    }
    return result;
}

int CommandLine::Finish() const
{
    const QByteArray text = m_output.toUtf8();
    // Start counts as success too: its Output() is empty, so Finish writes nothing and returns 0.
    std::FILE* stream = m_action == Action::Fail ? stderr : stdout;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
    return m_action == Action::Fail ? 1 : 0;
}

void CommandLine::ReportUnreadable(const QString& path)
{
    // The path is encoded back to file-name bytes, so the line names the file as the file system
    // spells it.
    const QByteArray line = ProgramName.toUtf8() + ": cannot open " + QFile::encodeName(path) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
