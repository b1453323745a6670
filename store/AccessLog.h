// One logon recorded by an agent start (beside the description of its table).
#pragma once

#include "store/tables/AccessLogs.h"
