// The manager's command numbers and the resource numbers every part of it
// uses. Captions, prompts and tips of a command are the language module's
// string of the same number.
#pragma once

namespace trevlo {

enum CommandId : int {
  kCmdDeviceProperties = 800,
  kCmdClearAccessLog = 801,
  kCmdAddVendor = 802,
  kCmdDeleteVendors = 803,
  kCmdModifyVendor = 804,
  kCmdAddApplication = 805,
  kCmdModifyApplication = 806,
  kCmdDeleteApplications = 807,
  kCmdAddLicences = 808,
  kCmdModifyLicence = 809,
  kCmdDeleteLicences = 810,
  kCmdModifyConfigOption = 811,
  kCmdAddOperator = 812,
  kCmdModifyOperator = 813,
  kCmdDeleteOperators = 814,
  kCmdAddFoundFileAsApplication = 815,
  kCmdDeleteDevices = 816,
  kCmdForceInventory = 817,
  kCmdShowLicensedDevices = 818,
  kCmdAddLicencesForApplication = 819,
  kCmdAddDevice = 820,
  kCmdShowSoftwareDevices = 821,
  kCmdRemoteControl = 822,
  kCmdShowAllDevices = 823,
  kCmdShowAllSoftware = 824,
  kCmdShowLicenceCompliance = 825,
  kCmdSearch = 826,
  kCmdManageVendors = 827,
  kCmdManageConfigOptions = 828,
  kCmdShowSoftwareCount = 829,
  kCmdManageOperators = 830,
  kCmdImportDatabase = 832,
  kCmdExportConfiguration = 833,
  kCmdImportResults = 834,
  kCmdUpdateWithAddedSoftware = 835,
  kCmdExportVendorFile = 836,
  kCmdImportVendorFile = 837,
  kCmdFlatView = 838,
  kCmdNetworkMapView = 839,
  kCmdBiosView = 840,
  kCmdHardwareView = 841,
  kCmdBiosIfKnownView = 842,
  kCmdLoggedOnUserView = 843,
  kCmdOwnerView = 844,
  kCmdUserIfKnownView = 845,
  kCmdRefresh = 846,
  kCmdShowAccessLogs = 847,
  kCmdChooseLanguage = 848,
  kCmdExportList = 850,  // File > CSV Files > Export List: the list shown as a CSV file

  // The framework's standard commands the manager's menus hold.
  kCmdPrintSetup = 57606,
  kCmdPrint = 57607,
  kCmdPrintDirect = 57608,
  kCmdPrintPreview = 57609,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdUndo = 57643,
  kCmdAbout = 57664,
  kCmdExit = 57665,
  kCmdNextPane = 57680,
  kCmdPreviousPane = 57681,
  kCmdToolbar = 59392,
  kCmdStatusBar = 59393,
};

// Strings of the language module used throughout, and those several parts
// of the manager share.
enum StringId : int {
  kStringCountPaneSizing = 276,
  kStringConfirmDeleteDevice = 1019,  // delete every record of device %1?
  kStringCannotGetFolder = 1026,
  kStringNoDesktop = 1027,
  kStringConfirmClearDeviceLog = 1075,  // clear the access log of device %1?
  kStringConfirmClearAllLogs = 1076,
  kStringDocumentTemplate = 600,
  kStringAppTitle = 57344,  // "Trevlo Inventory Manager Version 2.01", every dialog's caption
  kStringIdlePrompt = 57345,
  kStringListFilter = 1283,  // the filter box's hint
  kStringIndicatorCaps = 59137,
  kStringIndicatorNum = 59138,
  kStringIndicatorScroll = 59139,
};

// Resource numbers of the main window. A dialog's template and control
// numbers are in its own header beside it, manager/<Dialog>Ids.h.
enum ResourceId : int {
  kResMainFrame = 600,     // menu, accelerators, toolbar, dialog bar, icon
  kResPrintPreview = 30997,  // accelerators of the print preview
  kBmpTree = 101,
  kBmpMandatory = 102,
};

// The context menus of the language module: the tree's, by node kind, and
// the list's, by list mode.
enum ContextMenuId : int {
  kMenuDevice = 602,
  kMenuAccessLogs = 603,
  kMenuVendors = 604,
  kMenuVendor = 605,
  kMenuVendorApps = 606,
  kMenuVendorLicences = 607,
  kMenuOperators = 608,
  kMenuListDevices = 609,
  kMenuListAccessLogs = 610,
  kMenuListVendors = 611,
  kMenuListVendorApps = 612,
  kMenuListVendorLicences = 613,
  kMenuListOperators = 614,
  kMenuListSettings = 615,
  kMenuListSoftware = 616,
  kMenuListCompliance = 617,
  kMenuListSoftwareCount = 618,
};

// OK and Cancel buttons of every dialog template.
enum DialogButton : int { kOkButton = 1, kCancelButton = 2 };

}  // namespace trevlo
