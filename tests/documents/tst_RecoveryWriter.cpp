// The recovery writer behind a slow disk: each file has at most one write waiting, a newer one
// replaces it (its bytes are let go at once), and the newest always lands.
#include "documents/RecoveryWriter.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

class tst_RecoveryWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { RecoveryWriter::TestingBeforeEach = nullptr; }

    void aNewerWriteReplacesAWaitingOne()
    {
        QTemporaryDir folder;
        QSemaphore started;
        QSemaphore goOn;
        std::mutex mutex;
        QStringList tried;
        RecoveryWriter::TestingBeforeEach = [&](const QString& name) {
            {
                std::lock_guard lock(mutex);
                tried << name;
            }
            started.release();
            goOn.acquire();  // the disk is slow
        };
        RecoveryWriter writer(folder.path());
        writer.Put(QStringLiteral("a.recovery"), QByteArray("one"));
        started.acquire();  // the writer is busy with the first one

        // Many newer texts of the same document while the disk is slow: one waits at a time.
        QList<QByteArray> kept;
        for (int i = 0; i < 100; ++i) {
            QByteArray bytes = QByteArray("text ") + QByteArray::number(i);
            kept.append(bytes);
            writer.Put(QStringLiteral("a.recovery"), bytes);
        }
        writer.Put(QStringLiteral("b.recovery"), QByteArray("other"));
        // Every replaced one was let go by the writer: this test holds its only copy.
        for (int i = 0; i < 99; ++i)
            QVERIFY2(kept[i].isDetached(), qPrintable(QString::number(i)));
        QVERIFY(!kept[99].isDetached());

        goOn.release(1000);
        QVERIFY(writer.Wait(std::chrono::milliseconds(20000)));
        {
            std::lock_guard lock(mutex);
            QCOMPARE(tried,
                     (QStringList{QStringLiteral("a.recovery"), QStringLiteral("a.recovery"),
                                  QStringLiteral("b.recovery")}));
        }
        QFile a(folder.filePath(QStringLiteral("a.recovery")));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("text 99"));
        QFile b(folder.filePath(QStringLiteral("b.recovery")));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("other"));
        QCOMPARE(a.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
};

QTEST_GUILESS_MAIN(tst_RecoveryWriter)
#include "tst_RecoveryWriter.moc"
