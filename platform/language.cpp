/*
 * Makes German the default locale and then, if an application object exists, hangs a translator
 * for Qt's own texts on it.
 */
#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallGermanLanguage()
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    auto* app = QCoreApplication::instance();
    // The object name marks an earlier call, so a second one adds no further translator.
    if (!app || app->findChild<QTranslator*>(QStringLiteral("FwkQtGerman")))
        return;
    // The file, print, colour and message dialogs and QDialogButtonBox's standard buttons.
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("FwkQtGerman"));
    // Only a loaded translator stays, owned by the application.
    if (translator->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
