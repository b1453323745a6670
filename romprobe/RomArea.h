/* Reads of the system ROM area F0000h-FFFFFh by paragraph (segment:0000h). */
#ifndef TREVLO_ROMPROBE_ROMAREA_H
#define TREVLO_ROMPROBE_ROMAREA_H

#include <string.h> /* bcc knows no const: its headers define it away, so one comes first */

/* Whether the paragraph begins with the four characters of anchor. */
int rp_paragraph_begins(unsigned segment, const char *anchor);

/* Sum of the first count bytes, modulo 256. */
unsigned rp_paragraph_sum(unsigned segment, unsigned count);

/* The 16-bit little-endian field at offset. */
unsigned rp_paragraph_word(unsigned segment, unsigned offset);

#endif
