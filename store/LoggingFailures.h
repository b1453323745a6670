// The stores' failure rule: an operation runs its body; what the store's own
// layer throws (the file layer of the CSV store, the engine of the database
// store) is logged as "Failed because <layer> Exception !", anything else as
// "Failed because Unknown Exception !", each followed by the operation's tail
// text and a line end, and the operation gives its failed result.
#pragma once

#include <type_traits>

#include "platform/DebugLog.h"

namespace trevlo {

template <typename LayerError, typename Body, typename Result = std::invoke_result_t<Body&>>
Result LoggingFailures(IDebugLog& log, const char* layer, Body&& body, Result failed = Result(),
                       const char* tail = "") {
  try {
    return body();
  } catch (const LayerError&) {
    log.Printf("Failed because %s Exception !%s\n", layer, tail);
  } catch (...) {
    log.Printf("Failed because Unknown Exception !%s\n", tail);
  }
  return failed;
}

}  // namespace trevlo
