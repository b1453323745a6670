/* The probe's run: banner, probe, then the screen, the BIOS line file, or nothing. */
#ifndef TREVLO_ROMPROBE_ROMPROBE_H
#define TREVLO_ROMPROBE_ROMPROBE_H

#include <stdio.h>

#include "Probe.h"

/* Fills the results from the firmware: Plug and Play header, table support, function calls. */
void rp_probe(RpProbe *probe);

/* The whole program, arguments as main gets them; messages go to screen. The exit code. */
int rp_main(int argc, char **argv, FILE *screen);

#endif
