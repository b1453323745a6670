/* The SMBIOS enclosure (chassis) type names, shared by the C++ reader and the
   16-bit DOS probe, which compiles this header as C89. Index = the low 7 bits
   of the enclosure type byte; 0 and codes above 23 have no name here. */
#ifndef TREVLO_CHASSIS_NAMES_H
#define TREVLO_CHASSIS_NAMES_H

#define TREVLO_CHASSIS_NAME_COUNT 24

static const char* const trevlo_chassis_names[TREVLO_CHASSIS_NAME_COUNT] = {
    0,
    "Other",
    "Unknown",
    "Desktop",
    "Low Profile Desktop",
    "Pizza Box",
    "Mini Tower",
    "Tower",
    "Portable",
    "LapTop",
    "Notebook",
    "HandHeld",
    "Docking Station",
    "All In One",
    "SubNotebook",
    "Space Saving",
    "Lunch Box",
    "Main Server Chassis",
    "Expansion Chassis",
    "Sub Chassis",
    "Bus Expansion Chassis",
    "Peripheral Chassis",
    "RAID Chassis",
    "Rack Mount Chassis",
};

#endif
