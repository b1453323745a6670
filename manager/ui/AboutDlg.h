// The about box (dialog 500): title, build, and this computer's operating
// system, processors and memory as the host facts library tells them.
#pragma once

#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CAboutDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // programPath: the program file, whose version is shown; empty when unknown.
  CAboutDlg(const CManagerContext& context, const QString& programPath, QWidget* parent);
};

// "Build %s, %s" of the program file's version and the build date.
QString BuildText(const QString& programPath);
// The day this program was built, in the module's language.
QString ProgramBuildDate();

}  // namespace trevlo
