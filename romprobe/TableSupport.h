/* Table support: the DMI entry point in F0000h-FFFFFh and a walk over the structure table. */
#ifndef TREVLO_ROMPROBE_TABLESUPPORT_H
#define TREVLO_ROMPROBE_TABLESUPPORT_H

#include "Probe.h"

/* Finds the table, copies it and examines its structures; 1 when it did, 0 when it failed. */
int rp_table_support(RpProbe *probe);

#endif
