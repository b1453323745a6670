#include "TableSupport.h"

#include <stdlib.h>
#include <string.h>

#include "BiosLayer.h"
#include "RomArea.h"
#include "Structures.h"

/* Where the structure table is read from: in place below 1 MB, or a copy made by the flat copy. */
typedef struct {
  unsigned long address;
  unsigned length;
  unsigned char *copy; /* null when read in place */
} RpTable;

/* Fills the structure buffer from the table, starting at byte `start` of it; gives the bytes that
   may be read. In place the buffer is filled whole (the first megabyte is always readable, up to
   FFFFh:FFFFh); a copy gives no more than the table length. */
static unsigned rp_fill(RpProbe *probe, const RpTable *table, unsigned long start)
{
  unsigned long linear = table->address + start;
  unsigned count = RP_BUFFER_SIZE, offset;
  if (table->copy != 0) {
    if (count > table->length - start) count = (unsigned)(table->length - start);
    memcpy(probe->buffer, table->copy + (unsigned)start, (size_t)count);
    return count;
  }
  if (linear < 0x100000UL) {
    bl_read((unsigned)(linear >> 4), (unsigned)(linear & 0x0F), probe->buffer, count);
    return count;
  }
  if (linear > 0x10FFEFUL) return 0;
  offset = (unsigned)(linear - 0xFFFF0UL);
  if ((unsigned long)offset + count > 0x10000UL) count = (unsigned)(0x10000UL - offset);
  bl_read(0xFFFF, offset, probe->buffer, count);
  return count;
}

/* Examines every structure that starts below the table length. A structure that does not end
   inside the buffer is read again from its own start, so a table longer than the buffer is walked
   whole; one that does not end before the table copy or a full buffer does is the last one. */
static void rp_walk(RpProbe *probe, const RpTable *table)
{
  unsigned long total = 0, start = 0;
  unsigned filled = rp_fill(probe, table, 0UL), at, size;
  while (total < table->length) {
    at = (unsigned)(total - start);
    size = at < filled ? rp_structure_size(probe->buffer + at, filled - at) : 0;
    if (size == 0 && at > 0 && (table->copy == 0 || start + filled < table->length)) {
      start = total;
      filled = rp_fill(probe, table, start);
      continue;
    }
    /* No complete header, or a formatted area shorter than the header: the table is damaged. */
    if (at + 4 > filled || probe->buffer[at + 1] < 4) return;
    if (size == 0) {
      rp_examine(probe->buffer + at, filled - at, &probe->results);
      return;
    }
    rp_examine(probe->buffer + at, size, &probe->results);
    total += size;
  }
}

/* Copies a table that lies at or above 1 MB into a buffer from the heap; null when it cannot. */
static unsigned char *rp_flat_copy(RpProbe *probe, unsigned long address, unsigned length)
{
  unsigned char *copy = (unsigned char *)malloc((size_t)(length != 0 ? length : 1));
  int a20, failed;
  if (copy == 0) {
    fprintf(probe->screen, "There was a problem allocating enough memory to copy the structures.\n");
    return 0;
  }
  bl_post_code(0xEE);
  a20 = bl_a20_state();
  bl_a20_set(1);
  failed = bl_flat_copy(address, copy, length);
  /* Put the gate back only when the BIOS told its state. */
  if (a20 >= 0) bl_a20_set(a20);
  if (failed) {
    fprintf(probe->screen, "Unable to copy the structures above 1 MB: this needs a 386 or later in real mode, "
                           "without a memory manager.\n");
    free(copy);
    return 0;
  }
  return copy;
}

int rp_table_support(RpProbe *probe)
{
  unsigned segment;
  RpTable table;
  for (segment = 0xF000;; ++segment) {
    if (rp_paragraph_begins(segment, "_DMI") && rp_paragraph_sum(segment, 15) == 0) break;
    if (segment == 0xFFFF) {
      fprintf(probe->screen, "No valid DMI BIOS Structure Entry Point Structure found in F0000h-FFFFFh!\n");
      return 0;
    }
  }
  if (rp_paragraph_begins(segment - 1, "_SM_") && rp_paragraph_sum(segment - 1, 31) != 0)
    fprintf(probe->screen, "Warning: _SM_ Structure Entry Point Structure does not checksum to 00h.\n");

  table.length = rp_paragraph_word(segment, 0x06);
  table.address = rp_paragraph_word(segment, 0x08) | ((unsigned long)rp_paragraph_word(segment, 0x0A) << 16);
  table.copy = 0;
  if ((table.address >> 16) > 0x000F) {
    table.copy = rp_flat_copy(probe, table.address, table.length);
    if (table.copy == 0) return 0;
  }
  rp_walk(probe, &table);
  free(table.copy);
  return 1;
}
