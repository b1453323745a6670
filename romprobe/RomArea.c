/*
 * Checks, sums and reads bytes at the start of a ROM paragraph, each fetched through bl_peek.
 */
#include "RomArea.h"

#include "BiosLayer.h"

int rp_paragraph_begins(unsigned segment, const char *anchor)
{
  unsigned i;
  for (i = 0; i < 4; ++i)
    if (bl_peek(segment, i) != (unsigned char)anchor[i]) return 0;
  return 1;
}

unsigned rp_paragraph_sum(unsigned segment, unsigned count)
{
  unsigned char sum = 0;
  unsigned i;
  for (i = 0; i < count; ++i) sum = (unsigned char)(sum + bl_peek(segment, i));
  return sum;
}

unsigned rp_paragraph_word(unsigned segment, unsigned offset)
{
  /* The low byte comes first: 34h followed by 12h gives 1234h. */
  return (unsigned)bl_peek(segment, offset) | ((unsigned)bl_peek(segment, offset + 1) << 8);
}
