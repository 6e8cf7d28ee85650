#pragma once
#include <QString>

// The program title, set once when the main window loads; message boxes use it when their
// caller gives no title.
QString ProgramTitle();
void SetProgramTitle(const QString& title);
