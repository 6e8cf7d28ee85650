/*
 * Maps the font names the forms ask for onto substitute fonts, then installs Qt's own Japanese
 * translations once per application.
 */
#include "app/platform/JapaneseEnvironment.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

void SetUpJapaneseEnvironment(QApplication& app)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));

    // Once per application, even when called again (tests may).
    if (app.findChild<QTranslator*>(QStringLiteral("qtbase_ja")))
        return;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QStringLiteral("qtbase_ja"));
    // When the file is not in Qt's translations folder, the translator is deleted. The object-name
    // check above then finds nothing, so a later call tries again.
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
