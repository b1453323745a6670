/* The Plug and Play BIOS: its installation header and the DMI functions 50h and 51h. */
#ifndef TREVLO_ROMPROBE_PNPSUPPORT_H
#define TREVLO_ROMPROBE_PNPSUPPORT_H

#include "Probe.h"

/* Searches F000h:0000h-FFFFh:0000h for the header and keeps its entry point and BIOS selector;
   1 when found. */
int rp_find_pnp_header(RpProbe *probe);

/* Reads the structures one by one through functions 50h and 51h. */
void rp_function_call_support(RpProbe *probe);

/* The text of a Plug and Play BIOS return code. */
const char *rp_return_code_text(unsigned code);

#endif
