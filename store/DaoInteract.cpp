#include "DaoInteract.h"

namespace trevlo {

bool CDaoInteract::Open(const std::string& folder) {
  m_folder = folder;
  return false;
}

}  // namespace trevlo
