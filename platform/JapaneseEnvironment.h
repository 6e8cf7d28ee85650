#pragma once
class QApplication;

// What the program needs of the system at start, whatever its language: the Windows font
// names it asks for map to the installed Japanese and metric-compatible fonts, and Qt's own
// words (dialog buttons, file and print dialogs, the text box menu), numbers and dates are in
// Japanese.
void SetUpJapaneseEnvironment(QApplication& app);
