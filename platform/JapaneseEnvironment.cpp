#include "platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
void installTranslator(QApplication& app, const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (translator->load(name, folder))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
}  // namespace

void SetUpJapaneseEnvironment(QApplication& app)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));

    // Numbers, dates and the file types Qt takes from the system's type list are Japanese too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

    // Once per application, even when called again (tests may).
    if (app.findChild<QTranslator*>(QStringLiteral("qtbase_ja")))
        return;
    installTranslator(app, QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Ours goes in after Qt's, so it is asked first: the words Qt's translation leaves in English.
    installTranslator(app, QStringLiteral("fudemoko_ja"), QStringLiteral(":/translations"));
}
