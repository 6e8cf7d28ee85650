// The status bar's date and time on a system whose language is not Japanese (LANG=C.UTF-8):
// the date is still written the Japanese short way.
#include "app/StatusClock.h"
#include "platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

class tst_StatusClock : public QObject {
    Q_OBJECT
private slots:
    void systemIsNotJapanese() { QCOMPARE(QLocale::system().language(), QLocale::C); }

    void dateIsJapaneseShort_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("december") << QDate(2026, 12, 13) << "2026/12/13";
        QTest::newRow("one-digit month and day") << QDate(2027, 1, 5) << "2027/01/05";
    }

    void dateIsJapaneseShort()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        // Both before and after the program sets its own locale.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(StatusClock::DateText(QDateTime(date, QTime(23, 59))), text);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            SetUpJapaneseEnvironment(*app);
        QCOMPARE(StatusClock::DateText(QDateTime(date, QTime(0, 0))), text);
    }

    void clockReportsTodayAtOnce()
    {
        QLocale::setDefault(QLocale::c());
        StatusClock clock;
        QSignalSpy dates(&clock, &StatusClock::DateChanged);
        clock.Start();
        QCOMPARE(dates.size(), 1);
        QCOMPARE(dates[0][0].toString(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    }
};

int main(int argc, char** argv)
{
    // A system in English or without a language, as on many machines.
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    tst_StatusClock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_StatusClock.moc"
