/* What the DOS probe found, and the state it keeps while it probes. Plain C89: the same files are
   compiled by bcc for DOS and by the host compiler for the tests. bcc -ansi turns prototypes into
   old-style declarations, so calls do not convert their arguments: every argument must already
   have its parameter's type (0UL for an unsigned long, never a plain 0). Nor does bcc know const:
   its own headers define it away, so every header here includes one of them before using it. */
#ifndef TREVLO_ROMPROBE_PROBE_H
#define TREVLO_ROMPROBE_PROBE_H

#include <stdio.h>

#define RP_FIELD_SIZE 80     /* up to 79 characters and the terminating zero */
#define RP_BUFFER_SIZE 16383 /* the structure buffer */

/* The eight fields of the BIOS line, all empty at start. */
typedef struct {
  char computer[RP_FIELD_SIZE];
  char serial[RP_FIELD_SIZE];
  char product[RP_FIELD_SIZE];
  char biosVersion[RP_FIELD_SIZE];
  char biosDate[RP_FIELD_SIZE];
  char systemManufacturer[RP_FIELD_SIZE];
  char biosManufacturer[RP_FIELD_SIZE];
  char machineType[RP_FIELD_SIZE];
} RpResults;

/* Taken from the Plug and Play installation header and from function 50h. */
typedef struct {
  unsigned entryOffset;
  unsigned entrySegment;
  unsigned selector;       /* the BIOS selector passed to every call */
  unsigned storageSegment; /* the DMI storage base shifted right by 4 */
} RpPnpBios;

typedef struct {
  RpResults results;
  RpPnpBios pnp;
  unsigned char buffer[RP_BUFFER_SIZE];
  FILE *screen; /* every message goes here */
} RpProbe;

#endif
