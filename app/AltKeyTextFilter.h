#pragma once
// AltKeyTextFilter: a key pressed together with Alt is a command key, never text. Qt on X11 lets
// a text box insert the letter of an Alt+letter that no access key or menu took, so a child who
// presses Alt+X to close a dialog while the document has the focus would overwrite the selected
// word with an "x". Installed on the application, it drops such presses before a text box sees
// them; access keys and menus are matched earlier, as shortcuts, and still work.
#include <QObject>

class AltKeyTextFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
