/*
 * Finds the Plug and Play BIOS header in ROM and reads the DMI structures through the entry point
 * it names. rp_find_pnp_header must succeed first, since it fills the probe->pnp fields that every
 * BIOS call here uses. The structures pass one at a time through probe->buffer, and rp_examine
 * gathers their values in probe->results.
 */
#include "PnpSupport.h"

#include <string.h>

#include "BiosLayer.h"
#include "RomArea.h"
#include "Structures.h"

#define RP_PNP_LENGTH 0x21      /* the header length of version 1.0A */
#define RP_PNP_FIELDS_END 0x1D  /* a header must hold the fields used, up to the BIOS selector */
#define RP_LAST_HANDLE 0xFFFFU
#define RP_HANDLE_COUNT 0xFF00U /* handles 0000h-FEFFh */

int rp_find_pnp_header(RpProbe *probe)
{
  unsigned segment, length;
  /* The end test stands in the body because a 16-bit unsigned wraps from FFFFh to 0: a condition
     of segment <= 0xFFFF would hold forever. */
  for (segment = 0xF000;; ++segment) {
    if (rp_paragraph_begins(segment, "$PnP")) {
      /* A shorter "header" lacks the entry point: calling it would jump anywhere. */
      length = bl_peek(segment, 0x05);
      /* The bytes of a genuine header add up to 0 modulo 256; a chance match of the text fails
         this and the search goes on. */
      if (length >= RP_PNP_FIELDS_END && rp_paragraph_sum(segment, length) == 0) break;
    }
    if (segment == 0xFFFF) return 0;
  }
  if (length != RP_PNP_LENGTH)
    fprintf(probe->screen, "A PnP Header was found but the length was %d.%s", (int)length,
            "A PnPBIOS Spec V1.0A compliant BIOS has a length of 0x21\n");
  probe->pnp.entryOffset = rp_paragraph_word(segment, 0x0D);
  probe->pnp.entrySegment = rp_paragraph_word(segment, 0x0F);
  probe->pnp.selector = rp_paragraph_word(segment, 0x1B);
  return 1;
}

void rp_function_call_support(RpProbe *probe)
{
  RpPnpBios *pnp = &probe->pnp;
  unsigned char revision = 0;
  unsigned structures = 0, largest = 0, storageSize = 0, handle = 0, calls, limit, code, size;
  unsigned long storageBase = 0;
  bl_pnp_dmi_info(pnp->entryOffset, pnp->entrySegment, pnp->selector, &revision, &structures, &largest,
                  &storageBase, &storageSize);
  /* A real-mode segment counts 16-byte paragraphs: base F0000h gives segment F000h. */
  pnp->storageSegment = (unsigned)(storageBase >> 4);

  /* A BIOS whose handles never reach FFFFh is asked no more often than it has structures. */
  limit = structures != 0 ? structures : RP_HANDLE_COUNT;
  for (calls = 0; handle != RP_LAST_HANDLE && calls < limit; ++calls) {
    memset(probe->buffer, 0, (size_t)80);
    code = bl_pnp_dmi_structure(pnp->entryOffset, pnp->entrySegment, pnp->selector, &handle, probe->buffer,
                                pnp->storageSegment);
    if (code != 0) {
      fprintf(probe->screen, "\nError: %s\n", rp_return_code_text(code));
      /* Values taken from earlier structures stay in the results. */
      return;
    }
    size = rp_structure_size(probe->buffer, RP_BUFFER_SIZE);
    /* Size 0 means that no end was found within the buffer, so the whole buffer is offered as
       readable. */
    rp_examine(probe->buffer, size != 0 ? size : RP_BUFFER_SIZE, &probe->results);
  }
}

const char *rp_return_code_text(unsigned code)
{
  static const struct {
    unsigned code;
    const char *text;
  } texts[] = {
      {0x00, "Success"},          {0x81, "Unknown Function"},    {0x82, "Function not supported"},
      {0x83, "Invalid handle"},   {0x84, "Bad parameter"},       {0x85, "Invalid subfunction"},
      {0x86, "No change"},        {0x87, "Add structure failed"}, {0x8D, "Read only"},
      {0x90, "Lock not supported"}, {0x91, "Currently locked"},  {0x92, "Invalid lock"},
  };
  unsigned i;
  for (i = 0; i < sizeof texts / sizeof texts[0]; ++i)
    if (texts[i].code == code) return texts[i].text;
  return "Unknown error code";
}
