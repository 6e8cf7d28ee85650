// The installed services: the Qt ones by default, a test's own while installed, and the Qt
// ones again afterwards.
#include "platform/JapaneseEnvironment.h"
#include "platform/QtPlatform.h"
#include "platform/QtPrinter.h"
#include "tests/common/FakePlatform.h"
#include "tests/common/TestApp.h"

#include <QCoreApplication>
#include <QTranslator>

class tst_QtPlatform : public QObject {
    Q_OBJECT
private slots:
    void defaultIsTheQtPlatform();
    void installAndRestore();
    void japaneseEnvironmentIsSetOnce();
};

void tst_QtPlatform::defaultIsTheQtPlatform()
{
    // What Platform() gives when no other platform is installed.
    PlatformServices& services = Platform();
    QVERIFY(dynamic_cast<QtPlatform*>(&services));
    // The same object comes back on every call.
    QCOMPARE(&Platform(), &services);  // one for the whole run
    QVERIFY(dynamic_cast<QtPrinter*>(&services.printer()));
    QCOMPARE(&services.printer(), &Platform().printer());  // one printer, whose settings persist
    // Settings stay on the one shared printer, so copies are set back to 1 for the rest of the
    // run.
    Platform().printer().SetCopies(4);
    QCOMPARE(Platform().printer().Copies(), int16_t(4));
    Platform().printer().SetCopies(1);
}

void tst_QtPlatform::installAndRestore()
{
    PlatformServices& qt = Platform();
    QtPlatform other;
    InstallPlatform(&other);
    QCOMPARE(&Platform(), static_cast<PlatformServices*>(&other));
    // Installing nullptr brings back the Qt platform.
    InstallPlatform(nullptr);
    QCOMPARE(&Platform(), &qt);
    {
        // FakePlatform is the installed platform while it exists, and the Qt one is back once it
        // is destroyed.
        FakePlatform fake;
        QCOMPARE(&Platform(), static_cast<PlatformServices*>(&fake));
    }
    QCOMPARE(&Platform(), &qt);
}

void tst_QtPlatform::japaneseEnvironmentIsSetOnce()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    SetUpJapaneseEnvironment(*app);  // again, as a test might
    // A second set-up must not add a second translator.
    QCOMPARE(app->findChildren<QTranslator*>(QStringLiteral("qtbase_ja")).size(), 1);
    QCOMPARE(QFont::substitute(QStringLiteral("ＭＳ 明朝")).toLower(), QStringLiteral("ipamincho"));
    // Qt's own strings come out in Japanese.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

FUDEMOKO_TEST_MAIN(tst_QtPlatform)
#include "tst_QtPlatform.moc"
