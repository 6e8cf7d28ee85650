#pragma once
// While a long command lets window events run (so that the windows keep painting), no input
// may start another command: this filter eats every key, mouse, wheel, touch and close event of
// every window of the program while it lives, and notes a press of Esc.
#include <QObject>

class BusyInputFilter : public QObject {
    Q_OBJECT
public:
    BusyInputFilter();  // installs itself on the application
    ~BusyInputFilter() override;

    bool EscapePressed() const { return m_escape; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_escape = false;
};
