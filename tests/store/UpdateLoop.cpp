// Writes one computer to the database of a folder again and again, with a
// result count that changes every time and is also kept in the Hardware row,
// and the history of the files added and removed, until it is killed. Tests kill it mid-write and check the database.
#include <cstdio>
#include <string>

#include "store/DaoInteract.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  if (argc != 3) return 2;
  CNullDebugLog log;
  CSilentReporter reporter;
  CDaoInteract store(log, reporter);
  if (!store.Open(argv[1])) return 1;
  for (long round = 0;; ++round) {
    CComputer c;
    c.SetMachineID(argv[2]);
    const int count = round % 2 ? 4000 : 2500;
    c.Description = "n=" + std::to_string(count);
    c.LastCheckDate = "2026-12-20";  // a real inventory: its history is kept
    for (int i = 0; i < count; ++i) {
      CAppResult r;
      r.Set(2, "/opt/app/", "file" + std::to_string(i), 4096, "Company;Product;Description;1.0");
      c.Results.push_back(r);
    }
    if (!store.UpdateComputer(c)) return 1;
    if (round == 0) {
      std::puts("written");
      std::fflush(stdout);
    }
  }
}
