// The store on the central database file. No database engine is built into
// this version yet, so the database can never be opened and every program
// falls back to the CSV store.
#pragma once

#include "store/Interact.h"

namespace trevlo {

inline constexpr const char* kDatabaseFileName = "TrevloInventory.mdb";

class CDaoInteract : public CInteract {
 public:
  using CInteract::CInteract;

  bool Open(const std::string& folder) override;
  int GetKind() const override { return kStoreDatabase; }
};

}  // namespace trevlo
