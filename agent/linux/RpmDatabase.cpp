/*
 * Loads librpm at run time, points it at the wanted database and turns each package header into a
 * package record. Library and configuration are set up once and shared by later reads, while the
 * log callback, the database folder macro and the transaction set last for one read and are undone
 * at its end. A missing library, configuration, folder or database is logged and adds no packages.
 */
#include "RpmDatabase.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <rpm/header.h>
#include <rpm/rpmdb.h>
#include <rpm/rpmlib.h>
#include <rpm/rpmlog.h>
#include <rpm/rpmmacro.h>
#include <rpm/rpmts.h>
#include <sys/stat.h>

#include <cstdlib>

namespace trevlo {

namespace {

// The library's names, newest first; the declarations of its headers give
// the types of the functions looked up.
constexpr const char* kLibraries[] = {"librpm.so.10", "librpm.so.9", "librpm.so.8"};

// Each pointer takes its type from the header's declaration, so calls are checked by the compiler
// although nothing links to librpm.
struct RpmLibrary {
  void* handle = nullptr;
  decltype(&::rpmReadConfigFiles) readConfigFiles = nullptr;
  decltype(&::rpmPushMacro) pushMacro = nullptr;
  decltype(&::rpmPopMacro) popMacro = nullptr;
  decltype(&::rpmExpand) expand = nullptr;
  decltype(&::rpmlogSetCallback) setLogCallback = nullptr;
  decltype(&::rpmlogRecMessage) logMessage = nullptr;
  decltype(&::rpmtsCreate) createSet = nullptr;
  decltype(&::rpmtsOpenDB) openDatabase = nullptr;
  decltype(&::rpmtsInitIterator) initIterator = nullptr;
  decltype(&::rpmdbNextIterator) nextHeader = nullptr;
  decltype(&::rpmdbFreeIterator) freeIterator = nullptr;
  decltype(&::rpmtsFree) freeSet = nullptr;
  decltype(&::headerGetString) getString = nullptr;
  decltype(&::headerGetAsString) getAsString = nullptr;
  decltype(&::headerGetNumber) getNumber = nullptr;

  template <typename F>
  bool Find(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
  }

  // The library's name, or empty when none could be loaded whole.
  std::string Load() {
    for (const char* name : kLibraries) {
      handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (!handle) continue;
      // The chain stops at the first function missing; the library is then closed and the next
      // name tried, so a name is returned only with every pointer set.
      if (Find(readConfigFiles, "rpmReadConfigFiles") && Find(pushMacro, "rpmPushMacro") && Find(popMacro, "rpmPopMacro") &&
          Find(expand, "rpmExpand") && Find(setLogCallback, "rpmlogSetCallback") &&
          Find(logMessage, "rpmlogRecMessage") && Find(createSet, "rpmtsCreate") &&
          Find(openDatabase, "rpmtsOpenDB") && Find(initIterator, "rpmtsInitIterator") &&
          Find(nextHeader, "rpmdbNextIterator") && Find(freeIterator, "rpmdbFreeIterator") &&
          Find(freeSet, "rpmtsFree") && Find(getString, "headerGetString") &&
          Find(getAsString, "headerGetAsString") && Find(getNumber, "headerGetNumber"))
        return name;
      ::dlclose(handle);
      handle = nullptr;
    }
    return {};
  }
};

// The library's messages go to the debug log, not to standard error.
int ToDebugLog(rpmlogRec record, rpmlogCallbackData data) {
  // The data pointer is the pair passed to setLogCallback in Read, which carries both the function
  // that extracts the text and the log.
  auto* context = static_cast<std::pair<RpmLibrary*, IDebugLog*>*>(data);
  if (const char* text = context->first->logMessage(record)) context->second->Printf("\t\trpm: %s", text);
  return 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

void CRpmDatabase::Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) {
  // Loaded once per run and kept: the library's configuration is global.
  static RpmLibrary rpm;
  // The result is kept, so a failed load is not tried again by later reads.
  static const std::string library = rpm.Load();
  if (library.empty()) {
    log.Write("\tNo RPM library (librpm) on this computer.\n");
    return;
  }
  std::pair<RpmLibrary*, IDebugLog*> context{&rpm, &log};
  // Set before the configuration is read, so that its messages reach the log too. The context
  // lives on this call's stack, which is why the callback is cleared before returning.
  rpm.setLogCallback(ToDebugLog, &context);
  static const bool configured = rpm.readConfigFiles(nullptr, nullptr) == 0;
  std::string folder = m_dbPath;
  if (!configured) {
    log.Printf("\tThe RPM configuration could not be read (%s).\n", library.c_str());
  } else if (!folder.empty()) {
    // Pushed before the database is opened, because librpm takes the folder from this macro. The
    // pop at the end runs under the same conditions, keeping the two paired.
    rpm.pushMacro(nullptr, "_dbpath", nullptr, folder.c_str(), RMIL_CMDLINE);
  } else if (char* expanded = rpm.expand("%{_dbpath}", nullptr)) {
    // rpmExpand returns allocated memory that the caller frees; the copy is used for the folder
    // test and the messages.
    folder = expanded;
    std::free(expanded);
  }
  if (configured && !IsFolder(folder)) {
    log.Printf("\tNo RPM database <%s>.\n", folder.c_str());
  } else if (configured) {
    rpmts set = rpm.createSet();
    if (rpm.openDatabase(set, O_RDONLY) != 0) {
      log.Printf("\tThe RPM database <%s> cannot be opened.\n", folder.c_str());
    } else {
      // No key means every package is visited. A null iterator is taken as no packages.
      rpmdbMatchIterator headers = rpm.initIterator(set, RPMDBI_PACKAGES, nullptr, 0);
      while (Header header = headers ? rpm.nextHeader(headers) : nullptr) {
        // The string belongs to the header, and the header to the iterator, so neither is freed
        // here; the name is copied before the next step.
        const char* name = rpm.getString(header, RPMTAG_NAME);
        if (!name) continue;
        CInstalledPackage package;
        package.name = name;
        if (char* evr = rpm.getAsString(header, RPMTAG_EVR)) {
          package.version = evr;
          std::free(evr);
        }
        package.size = rpm.getNumber(header, RPMTAG_LONGSIZE);
        // The 64-bit size tag comes first; a zero, which also stands for an absent tag, falls back
        // to the 32-bit one.
        if (package.size == 0) package.size = rpm.getNumber(header, RPMTAG_SIZE);
        packages.push_back(std::move(package));
      }
      // The iterator works on the set's open database, so it is released before the set.
      if (headers) rpm.freeIterator(headers);
    }
    rpm.freeSet(set);
  }
  // The folder given stands for this read only.
  if (!m_dbPath.empty() && configured) rpm.popMacro(nullptr, "_dbpath");
  rpm.setLogCallback(nullptr, nullptr);
}

}  // namespace trevlo
