/*
 * Both Init methods accept the device without touching it, and Run returns kSheetCancel at once
 * with no window shown, so the caller's record stays as it was.
 */
#include "manager/PropSheet.h"

// Placeholder until the device sheet lands.
namespace trevlo {

CComputerPropSheet::CComputerPropSheet(const CManagerContext&, IProgramLauncher&, QWidget* parent) : QDialog(parent) {}
CComputerPropSheet::~CComputerPropSheet() = default;
bool CComputerPropSheet::InitForDevice(IDatabase&, CComputer&, int) { return true; }
bool CComputerPropSheet::InitForNewDevice(IDatabase&, CComputer&, int) { return true; }
int CComputerPropSheet::Run() { return kSheetCancel; }
unsigned CComputerPropSheet::GetModifiedPages() const { return 0; }

}  // namespace trevlo
