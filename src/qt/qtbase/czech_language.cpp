/*
 * Makes Czech the default locale and installs Qt's Czech translator as a named child of the
 * application, by which a second call recognises that the work is done.
 */
#include "qtbase/czech_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zorw {

bool UseCzech(QCoreApplication& app) {
  const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
  QLocale::setDefault(czech);
  // One translator for the life of the application, installed once.
  auto* translator = app.findChild<QTranslator*>(QStringLiteral("ZorWQtCzech"), Qt::FindDirectChildrenOnly);
  if (translator != nullptr) return true;
  translator = new QTranslator(&app);
  translator->setObjectName(QStringLiteral("ZorWQtCzech"));
  if (!translator->load(czech, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator left behind after a failed load would be found by name next time and reported
    // as success.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace zorw
