/*
 * Checks the clock once a second and emits DateChanged or TimeChanged only when the formatted text
 * differs from the last one sent. The time therefore changes at most once a minute and the date
 * once a day.
 */
#include "app/StatusClock.h"

#include <QLocale>

StatusClock::StatusClock(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &StatusClock::tick);
}

void StatusClock::Start()
{
    // tick runs before start, so the first texts come out at once instead of a second later.
    // m_date and m_time start empty, so both signals fire on this first call.
    tick();
    m_timer.start();
}

QString StatusClock::DateText(const QDateTime& now)
{
    // Japanese short date, whatever the system's language: the program speaks Japanese only.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(now.date(), QStringLiteral("yyyy/MM/dd"));
}

QString StatusClock::TimeText(const QDateTime& now)
{
    // "H" is not padded: 9:05 shows as "9:05" and 21:05 as "21:05".
    return now.time().toString(QStringLiteral("H:mm"));
}

void StatusClock::tick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = DateText(now);
    const QString time = TimeText(now);
    if (date != m_date) {
        m_date = date;
        Q_EMIT DateChanged(date);
    }
    if (time != m_time) {
        m_time = time;
        Q_EMIT TimeChanged(time);
    }
}
