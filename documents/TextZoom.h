#pragma once
// The screen zoom of the text boxes: one level for every document window, so that all of them
// show the letters alike. It changes only what the screen shows; the text box's Font, which
// printing and the preview take, stays as it is.
#include <QObject>

class TextZoom : public QObject {
    Q_OBJECT
public:
    // The one zoom of the program.
    static TextZoom& Shared();

    // The size shown, in percent of the text box's Font (100 is the normal size).
    int Percent() const;
    // One step bigger or smaller, within the steps there are; back to 100.
    void In();
    void Out();
    void Reset();

Q_SIGNALS:
    void Changed();

private:
    void setStep(int step);
    int m_step = 4;  // 100 %
};
