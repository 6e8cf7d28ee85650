#pragma once
// What the program and its help viewer process say to each other. The program starts the viewer
// with a request as its arguments and sends later ones as lines on its standard input; the
// viewer answers each with a report line on its standard output.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Show the help file `name`, found at `path` ("" when it was not found), over the window whose
// native id is `owner` (0 for none).
struct HelpRequest {
    quint64 owner = 0;
    QString name;
    QString path;

    QStringList ToArguments() const;
    static std::optional<HelpRequest> FromArguments(const QStringList& arguments);
    // The same arguments, each percent-encoded, on one line.
    QByteArray ToLine() const;
    static std::optional<HelpRequest> FromLine(const QByteArray& line);
};

// What the viewer's window shows after a request.
struct HelpReport {
    enum class State { Shown, Missing, Unreadable };
    State state = State::Missing;
    QString title;

    QByteArray ToLine() const;
    static std::optional<HelpReport> FromLine(const QByteArray& line);
};
