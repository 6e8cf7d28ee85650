/*
 * Keeps the program title in a function-local static that SetProgramTitle overwrites.
 */
#include "ProgramTitle.h"

namespace {
QString& title()
{
    static QString value = QStringLiteral("フデモコ３");
    return value;
}
}  // namespace

QString ProgramTitle()
{
    return title();
}
void SetProgramTitle(const QString& t)
{
    title() = t;
}
