// RomProbe.exe under DOSBox: every argument form, its screen, its file and its exit code. DOSBox's
// BIOS has no Plug and Play header and no SMBIOS table, so nothing is found.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "tests/romprobe/QemuMachine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

const char kConfig[] =
    "[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
    "[midi]\nmpu401=none\nmididevice=none\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
    "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n[joystick]\njoysticktype=none\n"
    "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n[autoexec]\n";

struct Form {
  const char* name;       // the run's output files: <name>.TXT (screen) and <name>.RC (exit code)
  const char* arguments;  // as typed at the DOS prompt
};
const Form kForms[] = {
    {"NONE", ""},
    {"ONE", "PC01"},
    {"TWO", "PC02 SUB\\BIOS.CSV"},
    {"THREE", "PC03 X.CSV Y"},
    {"BAD", "PC04 NOSUCH\\X.CSV"},
};

// A batch file running each form; the exit code goes through IF ERRORLEVEL jumps, since a
// redirection on an IF line would empty its file even when the condition fails.
std::string Batch() {
  std::string batch = "@ECHO OFF\r\n";
  for (const Form& form : kForms) {
    const std::string n = form.name;
    batch += "ROMPROBE.EXE " + std::string(form.arguments) + " > " + n + ".TXT\r\n";
    batch += "IF ERRORLEVEL 2 GOTO " + n + "2\r\nIF ERRORLEVEL 1 GOTO " + n + "1\r\n";
    batch += "ECHO 0> " + n + ".RC\r\nGOTO " + n + "E\r\n";
    batch += ":" + n + "1\r\nECHO 1> " + n + ".RC\r\nGOTO " + n + "E\r\n";
    batch += ":" + n + "2\r\nECHO 2> " + n + ".RC\r\n:" + n + "E\r\n";
  }
  return batch;
}

// A file DOSBox made, whatever letter case it gave the name; empty when there is none.
std::string Read(const fs::path& folder, const std::string& name) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string found = entry.path().filename().string();
    for (char& c : found) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (found == name) return test::ReadBytes(entry.path().string());
  }
  return std::string();
}

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The screen after the banner, which holds five line ends.
std::string AfterBanner(const std::string& screen) {
  size_t end = 0;
  for (int line = 0; line < 5 && end != std::string::npos; ++line) end = screen.find('\n', end) + 1;
  return screen.substr(end);
}

TEST(DosBox, EveryArgumentFormOnAMachineWithoutTables) {
  const std::string dosbox = test::FindProgram("dosbox");
  const std::string program = std::string(TREVLO_DIST_DIR) + "RomProbe.exe";
  if (dosbox.empty()) GTEST_SKIP() << "needs dosbox";
  if (!test::Exists(program)) GTEST_SKIP() << "needs RomProbe.exe (bcc)";

  test::TempFolder dir;
  const fs::path drive = dir / "c";
  fs::create_directories(drive / "SUB");
  fs::copy_file(program, drive / "ROMPROBE.EXE");
  test::WriteBytes((drive / "RUN.BAT").string(), Batch());
  test::WriteBytes(dir / "dosbox.conf", kConfig);
  const auto run = test::RunProgram(dosbox, {"-conf", dir / "dosbox.conf", (drive / "RUN.BAT").string(), "-exit"},
                                    {"HOME=" + dir.path(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 60);
  ASSERT_FALSE(run.timedOut);

  const std::string nothingFound =
      "Warning: The BIOS doesn't contain the $PnP header, required.\n\tfor SMBIOS/DMIBIOS Functions call support.\n"
      "Trying to use Table Support...No valid DMI BIOS Structure Entry Point Structure found in F0000h-FFFFFh!\n"
      "\tError: Unable to retreive DMI Tables informations !\n";
  const struct {
    const char* name;
    std::string exitCode;
    std::string screen;  // after the banner
  } expected[] = {
      {"NONE", "0",
       "Warning: Missing command line arguments !\n\n\tSyntax: RomProbe.exe <PCNAME> or\n"
       "\t\tRomProbe.exe <PCNAME> Path_to_Filename.csv\n\n\n" +
           nothingFound +
           "Serial Number: \n Product Name: \n Bios Version: \n Bios Date   : \n System Manufacturer: \n"
           " BIOS Manufacturer: \n Machine Type: \n"},
      {"ONE", "0", nothingFound + "Writing results to file <PC01.csv>...\tOK.\n"},
      {"TWO", "0", nothingFound + "Writing results to file <SUB\\BIOS.CSV>...\tOK.\n"},
      {"THREE", "0", nothingFound},
      {"BAD", "1",
       nothingFound +
           "Writing results to file <NOSUCH\\X.CSV>...\tError opening <NOSUCH\\X.CSV> file in write mode !\n"},
  };
  for (const auto& e : expected) {
    const std::string screen = WithoutCr(Read(drive, std::string(e.name) + ".TXT"));
    EXPECT_TRUE(screen.starts_with("\nRomProbe Version 2.0.3 (Build 05) Display Utility ")) << e.name << ":\n"
                                                                                            << screen;
    EXPECT_EQ(AfterBanner(screen), e.screen) << e.name;
    EXPECT_EQ(WithoutCr(Read(drive, std::string(e.name) + ".RC")), e.exitCode + "\n") << e.name;
  }
  EXPECT_EQ(Read(drive, "PC01.CSV"), "PC01;;;;;;;");
  EXPECT_EQ(Read(drive / "SUB", "BIOS.CSV"), "PC02;;;;;;;");
  EXPECT_EQ(Read(drive, "X.CSV"), "") << "three arguments write nothing";
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(drive)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u + 2 * std::size(kForms) + 1) << "program, batch, screens, codes and PC01.CSV";
}

}  // namespace
}  // namespace trevlo
