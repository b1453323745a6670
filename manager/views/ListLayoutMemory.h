// Keeps the column widths and the sort of each list mode in the per-user
// settings: what the operator sets is written at once, and the next fill of
// the same mode, in this run or the next, shows it again.
#pragma once

#include <QObject>

namespace trevlo {

class CManagerSettings;
class CTrevloInventoryManagerListView;

class CListLayoutMemory final : public QObject {
  Q_OBJECT

 public:
  CListLayoutMemory(CTrevloInventoryManagerListView& list, CManagerSettings& settings);

 private:
  void Restore(int mode);
  void SaveWidths();
  void SaveSort();

  CTrevloInventoryManagerListView& m_list;
  CManagerSettings& m_settings;
  int m_mode = -1;  // the mode of the lines shown; -1 while a fill is under way
  bool m_restoring = false;
};

}  // namespace trevlo
