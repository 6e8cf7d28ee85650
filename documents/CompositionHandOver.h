#pragma once
// A composition (preedit) the child can see belongs to the text box it was typed in. Before a
// command or a close takes the focus from that box (a click outside it, a shortcut, closing its
// window), the program puts the composition into the box as committed text itself, exactly once,
// and resets the input method. Input methods do not agree on focus loss: IBus commits the word
// once more after Qt's own commit, into whatever has the focus by then; Fcitx 5 commits it
// later, after the command, or loses it with a closing window. So the input method's own late
// commit of the handed-over word is dropped wherever it arrives.
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

class CompositionHandOver : public QObject {
    Q_OBJECT
public:
    // Installs the one application-wide filter (once; the text boxes do it).
    static void Install();
    // Commits the composition shown in any text box into that box and resets the input method;
    // false when none was shown.
    static bool CommitVisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CompositionHandOver(QObject* parent);
    static CompositionHandOver* instance();
    // True when the event is the input method's own commit of the word handed over last.
    bool isLateCommit(QEvent* event);
    // True for the events that take the focus from the composing box or close its window.
    static bool takesFocusFrom(QObject* watched, QEvent* event);

    QString m_handedOver;
    // The input method's late commit comes within a few round trips to it; a commit much later
    // is the child's own.
    QDeadlineTimer m_lateCommitDeadline;
};
