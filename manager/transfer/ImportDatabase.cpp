#include "manager/transfer/ImportDatabase.h"

#include "manager/ui/ReportException.h"
#include "manager/ui/WaitDlg.h"

namespace trevlo {
namespace {

// The import's texts in the working window and in warning and error boxes.
class CImportBoxes final : public IImportReport {
 public:
  CImportBoxes(const CManagerContext& context, QWidget* mainWindow)
      : m_context(context), m_mainWindow(mainWindow), m_wait(context.module, mainWindow) {}

  void Working(int id) override {
    m_opening = id == kImportOpeningSource;
    if (m_wait.IsShown()) m_wait.SetText(id);
    else m_wait.Show(id);
  }
  void Warning(int id, const std::vector<std::string>& inserts) override {
    QStringList arguments;
    for (const std::string& insert : inserts) arguments << QString::fromStdString(insert);
    m_context.Message(m_mainWindow, id, MessageIcon::Warning, MessageButtons::Ok, arguments);
  }
  void Failure(const std::exception* error) override {
    // A source that does not open ends the command: the window goes first.
    if (m_opening) m_wait.Close();
    ReportException(m_context, m_mainWindow, error);
  }
  void Close() { m_wait.Close(); }

 private:
  const CManagerContext& m_context;
  QWidget* m_mainWindow;
  CWaitDlg m_wait;
  bool m_opening = false;
};

}  // namespace

bool ImportFromDatabaseFile(const CManagerContext& context, const std::string& sourcePath, int selection,
                            IDatabase& target, QWidget* mainWindow, bool& configChanged) {
  CImportBoxes boxes(context, mainWindow);
  const bool opened = RunDatabaseImport(boxes, sourcePath, selection, target, configChanged);
  boxes.Close();
  return opened;
}

}  // namespace trevlo
