/*
 * Runs the probe from the command line to its output. rp_main clears the state, prints the banner,
 * stores the computer name and calls rp_probe, which fills the results from the DMI tables or,
 * failing that and given a $PnP header, from BIOS calls. The number of arguments then decides
 * where the results go: to the screen, to a file named after the computer, or to a given path.
 * Files receive one line of eight fields parted by semicolons, cleaned first so that no value
 * breaks the line.
 */
#include "RomProbe.h"

#include <string.h>

#include "PnpSupport.h"
#include "Structures.h"
#include "TableSupport.h"

#define RP_TITLE "RomProbe Version 2.0.3 (Build 05) Display Utility"
#define RP_RULE "----------------------------------------------------------------------------"
#define RP_CREDITS "Trevlo Inventory 2.01 - DMI tables below and above 1 MB, PnP BIOS DMI calls"

static void rp_banner(FILE *screen)
{
  /* The build date as "Aug 23 2002", also for days below 10. */
  static const char built[] = __DATE__;
  char date[sizeof built];
  strcpy(date, built);
  /* __DATE__ pads a one-digit day with a blank. "Aug  3 2002" has its second blank at index 4, so
     the last 7 bytes, terminating zero included, move down by one to give "Aug 3 2002". */
  if (date[4] == ' ') memmove(date + 4, date + 5, sizeof built - 5);
  fprintf(screen, "\n%s %s\n%s\n%s\n\n", RP_TITLE, date, RP_RULE, RP_CREDITS);
}

void rp_probe(RpProbe *probe)
{
  if (rp_find_pnp_header(probe)) {
    fprintf(probe->screen, "BIOS contains the $PnP header.\n");
    fprintf(probe->screen, "Trying to use Table Support...");
    /* The tables are tried first; the BIOS functions are called only when they fail, as they need
       the entry point from the header. */
    if (rp_table_support(probe)) {
      fprintf(probe->screen, "\tOK\n");
      return;
    }
    fprintf(probe->screen, "\tWarning: Unable to retreive DMI Tables informations !\n");
    fprintf(probe->screen, "Trying to use SMBIOS/DMIBIOS Functions call support...");
    rp_function_call_support(probe);
    fprintf(probe->screen, "\tOK\n");
    return;
  }
  fprintf(probe->screen, "Warning: The BIOS doesn't contain the $PnP header, required.\n");
  fprintf(probe->screen, "\tfor SMBIOS/DMIBIOS Functions call support.\n");
  fprintf(probe->screen, "Trying to use Table Support...");
  if (rp_table_support(probe)) fprintf(probe->screen, "\tOK\n");
  else fprintf(probe->screen, "\tError: Unable to retreive DMI Tables informations !\n");
}

static void rp_show(FILE *screen, const RpResults *r)
{
  fprintf(screen,
          "Serial Number: %s\n Product Name: %s\n Bios Version: %s\n Bios Date   : %s\n System Manufacturer: "
          "%s\n BIOS Manufacturer: %s\n Machine Type: %s\n",
          r->serial, r->product, r->biosVersion, r->biosDate, r->systemManufacturer, r->biosManufacturer,
          r->machineType);
}

/* The store's rule for a value in a line: a line feed or carriage return
   becomes a blank, a ";" a "," unless the field is the last of the line. */
static void rp_line_field(char *field, const char *value, int last)
{
  size_t i;
  for (i = 0; value[i] != 0 && i < RP_FIELD_SIZE - 1; ++i) {
    char c = value[i];
    if (c == '\n' || c == '\r') c = ' ';
    else if (c == ';' && !last) c = ',';
    field[i] = c;
  }
  field[i] = 0;
}

static int rp_write(FILE *screen, const char *path, const RpResults *values)
{
  /* Static to keep its 640 bytes off the small DOS stack. The cleaned copy leaves the caller's
     values as they were. */
  static RpResults cleaned;
  const RpResults *r = &cleaned;
  FILE *file;
  int written, closed;
  rp_line_field(cleaned.computer, values->computer, 0);
  rp_line_field(cleaned.serial, values->serial, 0);
  rp_line_field(cleaned.product, values->product, 0);
  rp_line_field(cleaned.biosVersion, values->biosVersion, 0);
  rp_line_field(cleaned.biosDate, values->biosDate, 0);
  rp_line_field(cleaned.systemManufacturer, values->systemManufacturer, 0);
  rp_line_field(cleaned.biosManufacturer, values->biosManufacturer, 0);
  /* No separator follows the last field, so its semicolons may stay. */
  rp_line_field(cleaned.machineType, values->machineType, 1);
  fprintf(screen, "Writing results to file <%s>...", path);
  file = fopen(path, "w");
  if (file == 0) {
    fprintf(screen, "\tError opening <%s> file in write mode !\n", path);
    return 1;
  }
  written = fprintf(file, "%s;%s;%s;%s;%s;%s;%s;%s", r->computer, r->serial, r->product, r->biosVersion,
                    r->biosDate, r->systemManufacturer, r->biosManufacturer, r->machineType);
  /* The line may only reach the disk when the file is closed. */
  closed = fclose(file);
  if (written < 0 || closed != 0) {
    fprintf(screen, "\tError writing data to <%s> file !\n", path);
    return 1;
  }
  fprintf(screen, "\tOK.\n");
  return 0;
}

int rp_main(int argc, char **argv, FILE *screen)
{
  /* Static because the structure buffer alone takes 16383 bytes, too much for a DOS stack. */
  static RpProbe probe;
  /* Room for a name of 79 characters, the 4 of ".csv" and the terminating zero: 84 bytes. */
  char path[RP_FIELD_SIZE + 4];
  memset(&probe, 0, sizeof probe);
  probe.screen = screen;

  rp_banner(screen);
  if (argc < 2)
    fprintf(screen, "Warning: Missing command line arguments !\n\n\t%s\n\t\t%s\n",
            "Syntax: RomProbe.exe <PCNAME> or", "RomProbe.exe <PCNAME> Path_to_Filename.csv\n\n");
  else
    rp_set_field(probe.results.computer, argv[1], RP_FIELD_SIZE);

  rp_probe(&probe);

  if (argc < 2) {
    rp_show(screen, &probe.results);
    return 0;
  }
  if (argc == 2) {
    /* The name was cut to 79 characters by rp_set_field, so strcpy and strcat stay within path. */
    strcpy(path, probe.results.computer);
    strcat(path, ".csv");
    return rp_write(screen, path, &probe.results);
  }
  if (argc == 3) return rp_write(screen, argv[2], &probe.results);
  /* With more than two arguments after the program name the probe still runs, but its results are
     neither shown nor written. */
  return 0;
}
