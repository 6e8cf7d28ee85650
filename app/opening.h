#pragma once
// opening: the borderless splash window shown at start. Its timer ticks once, after one
// second, and shows the main window, whose load closes the splash.
#include "platform/DesignControls.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class frmMDI;

class opening : public QWidget {
    Q_OBJECT
public:
    explicit opening(QWidget* parent = nullptr);

    // Files to open at start, handed to the main window's load (absolute paths).
    void AddStartFiles(const QStringList& files) { m_startFiles += files; }

    QTimer Timer1;
    // How many times Timer1 has ticked.
    int TickCount() const { return m_ticks; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1_Timer();
    QList<DesignStroke> m_strokes;
    int m_ticks = 0;
    QStringList m_startFiles;
};
