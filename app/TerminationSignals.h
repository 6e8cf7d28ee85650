#pragma once
// TerminationSignals: SIGTERM and SIGHUP (a logout, a shutdown) reach the program as a Qt
// signal on its own thread, where it can still keep the child's unsaved text before it ends.
// A signal handler itself may do almost nothing, so it only writes a byte into a socket pair
// that the event loop watches.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void Received(int signalNumber);

private:
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};
