/* One SMBIOS structure: its size, its strings, and the fields the probe takes from it. A
   structure is given with the number of bytes that may be read from its start; nothing here reads
   past them. */
#ifndef TREVLO_ROMPROBE_STRUCTURES_H
#define TREVLO_ROMPROBE_STRUCTURES_H

#include "Probe.h"

/* Bytes from the structure's start to the next structure's start, or 0 when the structure does
   not end within the available bytes. */
unsigned rp_structure_size(const unsigned char *structure, unsigned available);

/* String number `number` of the structure into field (RP_FIELD_SIZE bytes). */
void rp_get_string(const unsigned char *structure, unsigned available, unsigned number, char *field);

/* Takes the values of a type 0, 1 or 3 structure into the results; other types are passed over. */
void rp_examine(const unsigned char *structure, unsigned available, RpResults *results);

/* Copies text into field, at most RP_FIELD_SIZE - 1 characters and never more than available bytes. */
void rp_set_field(char *field, const char *text, unsigned available);

#endif
