#pragma once
// Keeps the status bar's date and time panels current: today's date in the Japanese short
// format (2026/12/13) on every system and the time of day as hours and minutes.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class StatusClock : public QObject {
    Q_OBJECT
public:
    explicit StatusClock(QObject* parent = nullptr);
    // Reports the current texts at once, then whenever they change.
    void Start();

    static QString DateText(const QDateTime& now);
    static QString TimeText(const QDateTime& now);

Q_SIGNALS:
    void DateChanged(const QString& text);
    void TimeChanged(const QString& text);

private:
    void tick();
    QTimer m_timer;
    QString m_date;
    QString m_time;
};
