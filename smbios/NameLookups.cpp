// The enclosure-type and processor-family names of the reader.
#include "platform/TextUtil.h"
#include "smbios/ChassisNames.h"
#include "smbios/CodeTable.h"
#include "smbios/DmiReader.h"

namespace trevlo {

namespace {

constexpr CCodeName kProcessorFamilies[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "8086"},
    {4, "80286"},
    {5, "80386"},
    {6, "80486"},
    {7, "8087"},
    {8, "80287"},
    {9, "80387"},
    {10, "80487"},
    {11, "Intel Pentium(R)"},
    {12, "Intel Pentium(R) Pro"},
    {13, "Intel Pentium(R) II"},
    {14, "Intel Pentium(R) Processor with MMX(TM) Technology"},
    {15, "Intel Celeron(TM)"},
    {16, "Intel Pentium(R) II Xeon(TM)"},
    {17, "Intel Pentium(R) III"},
    {18, "Cyrix M1"},
    {19, "Cyrix M2"},
    {24, "AMD Duron(TM)"},
    {25, "AMD K5"},
    {26, "AMD K6"},
    {27, "AMD K6-2"},
    {28, "AMD K6-3"},
    {29, "AMD Athlon(TM)"},
    {30, "AMD 29000 Family"},
    {31, "AMD K6-2+"},
    {32, "Power PC Family"},
    {33, "Power PC 601"},
    {34, "Power PC 603"},
    {35, "Power PC 603+"},
    {36, "Power PC 604"},
    {37, "Power PC 620"},
    {38, "Power PC X704"},
    {39, "Power PC 750"},
    {48, "Alpha Family"},
    {49, "Alpha 21064"},
    {50, "Alpha 21066"},
    {51, "Alpha 21164"},
    {52, "Alpha 21164PC"},
    {53, "Alpha 21164a"},
    {54, "Alpha 21264"},
    {55, "Alpha 21364"},
    {64, "MIPS Family"},
    {65, "MIPS R4000"},
    {66, "MIPS R4200"},
    {67, "MIPS R4400"},
    {68, "MIPS R4600"},
    {69, "MIPS R10000"},
    {80, "Sun SPARC Family"},
    {81, "Sun SuperSPARC"},
    {82, "Sun microSPARC II"},
    {83, "Sun microSPARC IIep"},
    {84, "Sun UltraSPARC"},
    {85, "Sun UltraSPARC II"},
    {86, "Sun UltraSPARC IIi"},
    {87, "Sun UltraSPARC III"},
    {88, "Sun UltraSPARC IIIi"},
    {96, "Motorola 68040"},
    {97, "Motorola 68xxx Family"},
    {98, "Motorola 68000"},
    {99, "Motorola 68010"},
    {100, "Motorola 68020"},
    {101, "Motorola 68030"},
    {112, "Hobbit Family"},
    {120, "Transmeta Crusoe(TM) TM5000"},
    {121, "Transmeta Crusoe(TM) TM3000"},
    {128, "Weitek"},
    {130, "Intel Itanium(TM) Processor"},
    {144, "HP PA-RISC Family"},
    {145, "HP PA-RISC 8500"},
    {146, "HP PA-RISC 8000"},
    {147, "HP PA-RISC 7300LC"},
    {148, "HP PA-RISC 7200"},
    {149, "HP PA-RISC 7100LC"},
    {150, "HP PA-RISC 7100"},
    {160, "V30"},
    {176, "Intel Pentium(R) III Xeon(TM)"},
    {177, "Intel Pentium(R) III Processor with Intel(R) SpeedStep(TM) Technology"},
    {178, "Intel Pentium(R) 4 Processor"},
    {179, "Intel Xeon(TM)"},
    {180, "IBM AS400"},
    {200, "IBM 390"},
    {201, "Motorola PowerPC G4"},
    {202, "Motorola PowerPC G5"},
    {250, "Intel i860"},
    {251, "Intel i960"},
};

}  // namespace

std::string CDmiReader::ChassisTypeName(uint32_t code) {
  const uint32_t type = code & 0x7F;
  if (type < TREVLO_CHASSIS_NAME_COUNT && trevlo_chassis_names[type]) return trevlo_chassis_names[type];
  return Format("Unknown Chassis Type (%X)", type);
}

bool CDmiReader::IsPortableChassis(uint32_t code) {
  const uint32_t type = code & 0x7F;
  return type == 8 || type == 9 || type == 10 || type == 14;
}

std::string CDmiReader::ProcessorFamilyName(uint32_t code) {
  return CodeName(kProcessorFamilies, code & 0xFF, "Unknown Processor Familly (%d)");
}

}  // namespace trevlo
