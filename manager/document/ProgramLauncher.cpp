/*
 * Hands both kinds of launch to Qt and passes its success flag back; neither waits for what it
 * started.
 */
#include "manager/document/ProgramLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace trevlo {

bool CDesktopLauncher::StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool CDesktopLauncher::OpenUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

}  // namespace trevlo
