/* The DOS program: the probe with its messages on standard output. */
#include <stdio.h>

#include "RomProbe.h"

int main(int argc, char **argv)
{
  return rp_main(argc, argv, stdout);
}
