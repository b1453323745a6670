// A licence bought for an application of the catalog, added or edited
// (dialog 506).
#pragma once

#include "manager/TemplateDialog.h"

namespace trevlo {

class IDatabase;

class CLicenceDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // licenceId 0: a new licence; vendorId or appId (or both) tell whose.
  CLicenceDlg(const CManagerContext& context, IDatabase& database, long vendorId, long appId, long licenceId,
              QWidget* parent);
};

}  // namespace trevlo
