/*
 * Turns help requests and reports into command-line arguments and single text lines, and parses
 * them back. A request becomes arguments, and ToLine joins those arguments into one line; FromLine
 * splits the line and parses it as arguments. A report is a state word and a title on one line.
 */
#include "platform/HelpRequest.h"

#include <QCommandLineParser>
#include <QUrl>

namespace {
const QString OwnerOption = QStringLiteral("owner");
const QString NameOption = QStringLiteral("name");

// These words are in the order of HelpReport::State, because the state is used as an index here.
const char* const StateWords[] = {"shown", "missing", "unreadable"};

// Lines are split at spaces; percent-encoding keeps spaces, tabs and line ends inside a field.
QByteArray joinFields(const QStringList& fields)
{
    QByteArrayList encoded;
    for (const QString& field : fields)
        encoded.append(field.isEmpty() ? QByteArray("%") : QUrl::toPercentEncoding(field));
    return encoded.join(' ') + '\n';
}

QStringList splitFields(const QByteArray& line)
{
    QStringList fields;
    for (const QByteArray& field : line.trimmed().split(' '))
        fields.append(field == "%" ? QString() : QUrl::fromPercentEncoding(field));
    return fields;
}
}  // namespace

QStringList HelpRequest::ToArguments() const
{
    // The name is always sent explicitly, so the receiver never has to derive it from the path.
    QStringList arguments{QStringLiteral("--") + NameOption, name};
    if (owner != 0)
        arguments << QStringLiteral("--") + OwnerOption << QString::number(owner);
    if (!path.isEmpty())
        arguments << QStringLiteral("--") << path;
    return arguments;
}

std::optional<HelpRequest> HelpRequest::FromArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.addOption({OwnerOption, QString(), QStringLiteral("id")});
    parser.addOption({NameOption, QString(), QStringLiteral("name")});
    parser.addPositionalArgument(QStringLiteral("path"), QString());
    if (!parser.parse(QStringList{QStringLiteral("fudemoko-help")} + arguments)
        || parser.positionalArguments().size() > 1)
        return std::nullopt;
    HelpRequest request;
    request.path = parser.positionalArguments().value(0);
    // Without --name, the name is the part of the path after the last '/': "/opt/help/a.chm" gives
    // "a.chm". An empty name, which comes from an empty path, is rejected below.
    request.name = parser.isSet(NameOption) ? parser.value(NameOption) : request.path.section(QLatin1Char('/'), -1);
    bool ok = true;
    if (parser.isSet(OwnerOption))
        request.owner = parser.value(OwnerOption).toULongLong(&ok);
    if (!ok || request.name.isEmpty())
        return std::nullopt;
    return request;
}

QByteArray HelpRequest::ToLine() const
{
    return joinFields(ToArguments());
}

std::optional<HelpRequest> HelpRequest::FromLine(const QByteArray& line)
{
    return FromArguments(splitFields(line));
}

QByteArray HelpReport::ToLine() const
{
    return joinFields({QString::fromLatin1(StateWords[static_cast<int>(state)]), title});
}

std::optional<HelpReport> HelpReport::FromLine(const QByteArray& line)
{
    const QStringList fields = splitFields(line);
    if (fields.size() != 2)
        return std::nullopt;
    // Each of the three state words is tried in turn. An unknown word or a field count other than
    // 2 gives nullopt.
    for (int i = 0; i < 3; ++i)
        if (fields[0] == QLatin1String(StateWords[i]))
            return HelpReport{static_cast<State>(i), fields[1]};
    return std::nullopt;
}
