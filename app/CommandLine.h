#pragma once
// CommandLine: what `fudemoko [FILE...]`, `--help` and `--version` ask for. Parsing needs no
// application object, so the help and the version are printed without a display.
#include <QString>
#include <QStringList>

class CommandLine {
public:
    enum class Action {
        Start,  // start (or hand the files to the running program)
        Print,  // print Output() on standard output and end
        Fail,  // print Output() on standard error and end with a failure
    };

    // `arguments` as the program got them, its own name first. Relative files are taken from
    // `workingFolder`.
    static CommandLine Parse(const QStringList& arguments, const QString& workingFolder);
    // The program's arguments before there is an application object, decoded as Qt does.
    static QStringList Arguments(int argc, char** argv);
    // What --version prints.
    static QString VersionText();

    Action action() const { return m_action; }
    QString Output() const { return m_output; }
    // The files to open, each as an absolute, clean path.
    QStringList Files() const { return m_files; }
    // Prints Output() where it belongs; the program's exit code.
    int Finish() const;

    // The one line on standard error for a file that could not be opened.
    static void ReportUnreadable(const QString& path);

private:
    Action m_action = Action::Start;
    QString m_output;
    QStringList m_files;
};
