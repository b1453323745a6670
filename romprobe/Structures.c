#include "Structures.h"

#include <string.h>

#include "smbios/ChassisNames.h"

#define RP_HEADER_SIZE 4 /* type, formatted length, handle */

unsigned rp_structure_size(const unsigned char *structure, unsigned available)
{
  unsigned length, p;
  if (available < RP_HEADER_SIZE) return 0;
  length = structure[1];
  if (structure[0] == 5) {
    /* Memory Controller Information: a zero word right behind the formatted area closes an empty
       string-set; otherwise the next structure is taken to start right there. */
    if (length + 2 > available) return 0;
    return (structure[length] == 0 && structure[length + 1] == 0) ? length + 2 : length;
  }
  for (p = length; p + 1 < available; ++p)
    if (structure[p] == 0 && structure[p + 1] == 0) return p + 2;
  return 0;
}

void rp_set_field(char *field, const char *text, unsigned available)
{
  unsigned n = 0;
  while (n < available && n < RP_FIELD_SIZE - 1 && text[n] != 0) {
    field[n] = text[n];
    ++n;
  }
  field[n] = 0;
}

void rp_get_string(const unsigned char *structure, unsigned available, unsigned number, char *field)
{
  unsigned at = structure[1];
  if (number == 0) {
    strcpy(field, "(none)");
    return;
  }
  /* String n is reached by passing over n - 1 strings; the set ends at an empty string or at the
     end of what may be read. */
  while (at < available && structure[at] != 0 && --number > 0) {
    while (at < available && structure[at] != 0) ++at;
    ++at;
  }
  if (at >= available || structure[at] == 0) strcpy(field, "(null string)");
  else rp_set_field(field, (const char *)structure + at, available - at);
}

/* A byte of the formatted area; fields that a short structure lacks read as 0. */
static unsigned rp_field_byte(const unsigned char *structure, unsigned available, unsigned offset)
{
  return (offset < structure[1] && offset < available) ? structure[offset] : 0;
}

static void rp_string_field(const unsigned char *structure, unsigned available, unsigned offset, char *field)
{
  rp_get_string(structure, available, rp_field_byte(structure, available, offset), field);
}

static void rp_machine_type(unsigned code, char *field)
{
  static const char digits[] = "0123456789ABCDEF";
  char *end;
  code &= 0x7F; /* bit 7 is the enclosure lock flag */
  if (code >= 1 && code < TREVLO_CHASSIS_NAME_COUNT) {
    strcpy(field, trevlo_chassis_names[code]);
    return;
  }
  /* Upper-case hexadecimal by hand: the DOS library prints %X in lower case. */
  strcpy(field, "Unknown Chassis Type (");
  end = field + strlen(field);
  if (code >= 16) *end++ = digits[code >> 4];
  *end++ = digits[code & 15];
  strcpy(end, ")");
}

void rp_examine(const unsigned char *structure, unsigned available, RpResults *results)
{
  unsigned name, version, used;
  char versionText[RP_FIELD_SIZE];
  /* A formatted area shorter than the header is no structure. */
  if (available < RP_HEADER_SIZE || structure[1] < RP_HEADER_SIZE) return;
  switch (structure[0]) {
    case 0:
      rp_string_field(structure, available, 0x04, results->biosManufacturer);
      rp_string_field(structure, available, 0x05, results->biosVersion);
      rp_string_field(structure, available, 0x08, results->biosDate);
      break;
    case 1:
      rp_string_field(structure, available, 0x07, results->serial);
      rp_string_field(structure, available, 0x04, results->systemManufacturer);
      name = rp_field_byte(structure, available, 0x05);
      version = rp_field_byte(structure, available, 0x06);
      /* Product name and version joined by one blank; the one that is present alone. */
      rp_get_string(structure, available, name != 0 ? name : version, results->product);
      used = strlen(results->product);
      if (name != 0 && version != 0 && used < RP_FIELD_SIZE - 1) {
        rp_get_string(structure, available, version, versionText);
        results->product[used++] = ' ';
        rp_set_field(results->product + used, versionText, RP_FIELD_SIZE - 1 - used);
      }
      break;
    case 3:
      rp_machine_type(rp_field_byte(structure, available, 0x05), results->machineType);
      break;
  }
}
