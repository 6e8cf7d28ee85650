#pragma once
// IncomingFiles: files that later starts of the program handed over, kept until there is a
// place for them. During the splash they join the files of the start; after it they open in
// the main window once it is free: no dialog waiting for an answer, no preview in front, no
// menu open (windows that appeared in the middle of a close question or of closing every
// document would upset what is going on).
#include <QObject>
#include <QStringList>
#include <QTimer>

class IncomingFiles : public QObject {
    Q_OBJECT
public:
    explicit IncomingFiles(QObject* parent = nullptr);

    void Add(const QStringList& files);
    bool IsEmpty() const { return m_pending.isEmpty(); }

private:
    void deliver();

    QStringList m_pending;
    QTimer m_retry;
};
