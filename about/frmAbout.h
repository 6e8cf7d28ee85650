#pragma once
// frmAbout: the modal about box with the program's name, version, systems and icon.
#include "platform/DesignControls.h"

#include <QDialog>

class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);
    ~frmAbout() override;

    QPushButton* cmdOK = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<DesignStroke> m_strokes;
};
