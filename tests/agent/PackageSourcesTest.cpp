// The package sources against the system's own tools: dpkg's status file
// against dpkg-query (this computer's database and a fixture of every state),
// an RPM database built here against rpm -qa, a Flatpak installation whose
// deploy files GLib writes, snaps from a fixture of their folders; then the
// catalog matching of CPackageScanner.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "agent/PackageScanner.h"
#include "agent/linux/DpkgStatus.h"
#include "agent/linux/FlatpakInstallation.h"
#include "agent/linux/RpmDatabase.h"
#include "agent/linux/SnapPackages.h"
#include "tests/agent/ScanParts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/StoreSettings.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// "name version size" lines, sorted.
std::vector<std::string> Lines(const std::vector<CInstalledPackage>& packages, uint64_t sizeUnit = 1) {
  // Sizes are divided by sizeUnit, so 1024 turns the bytes of the readers into the KiB that
  // dpkg-query prints: 7168 becomes 7. With such a unit a size of zero leaves the last field blank
  // and keeps the space before it, which is how dpkg-query prints a package that has no
  // Installed-Size. With the unit of 1 a zero is printed as "0".
  std::vector<std::string> lines;
  for (const CInstalledPackage& p : packages)
    lines.push_back(p.name + " " + p.version + " " + (p.size || sizeUnit == 1 ? std::to_string(p.size / sizeUnit) : ""));
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Sorts by the same plain string comparison as Lines, so the two results can be compared element
// by element whatever order a tool prints in. The newline that ends the text adds no empty last
// element.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// dpkg-query's view of the status file in admin: the packages whose files
// are on the computer, with Installed-Size in KiB as dpkg keeps it.
std::vector<std::string> DpkgQuery(const std::string& admin) {
  // The doubled backslash hands dpkg-query a backslash and an n, which its own format language
  // turns into a line end. The status comes first on each line so that it can be filtered on and
  // cut off below.
  const auto result = test::RunProgram("/usr/bin/dpkg-query",
                                       {"--admindir=" + admin, "-W", "-f",
                                        "${db:Status-Status} ${Package} ${Version} ${Installed-Size}\\n"});
  // An EXPECT, since gtest's ASSERT macros need a function that returns void.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::string kept;
  for (const std::string& line : SortedLines(result.out)) {
    const std::string state = line.substr(0, line.find(' '));
    // The other states, such as unpacked, half-configured or triggers-awaited, stay in, because
    // their files have been put in place.
    if (state == "not-installed" || state == "config-files" || state == "half-installed") continue;
    kept += line.substr(line.find(' ') + 1) + "\n";
  }
  // Sorted once more: the first sort went by state, so "installed zlib" stood before "unpacked
  // apt", and without the state word that order is wrong.
  return SortedLines(kept);
}

// Reads through the source class rather than the bare parser, and holds it to silence: a status
// file that reads without trouble must leave the log empty.
std::vector<CInstalledPackage> ReadDpkg(const std::string& status) {
  std::vector<CInstalledPackage> packages;
  CMemoryDebugLog log;
  CDpkgStatus(status).Read(packages, log);
  EXPECT_EQ(log.Text(), "");
  return packages;
}

TEST(DpkgStatusTest, ThisComputersDatabaseReadsAsDpkgQueryShowsIt) {
  if (!fs::exists("/var/lib/dpkg/status")) GTEST_SKIP() << "no dpkg database on this computer";
  // A copy, so that packages installed meanwhile change neither reading.
  test::TempFolder admin;
  // dpkg-query looks for a file called status inside its --admindir, so the copy has to keep that
  // name.
  fs::copy_file("/var/lib/dpkg/status", admin / "status");
  const auto packages = ReadDpkg(admin / "status");
  // Two empty lists would also be equal, so the count makes sure that the comparison below has
  // something to compare.
  EXPECT_GT(packages.size(), 100u);
  EXPECT_EQ(Lines(packages, 1024), DpkgQuery(admin.path()));
}

TEST(DpkgStatusTest, EveryStateMultiArchAndEpochAsDpkgQueryShowsThem) {
  test::TempFolder admin;
  // The macro's value has to end in a slash, as the relative path is appended to it directly.
  fs::copy_file(std::string(TREVLO_FIXTURES_DIR) + "../agent/fixtures/dpkg-status-states", admin / "status");
  const auto packages = ReadDpkg(admin / "status");
  // First in KiB against dpkg-query, then in bytes against a list written out here, which also
  // pins the unit: 1200 KiB must read as 1228800. The package "waiting" ends in a blank in the
  // first comparison and in 0 in the second, because Lines treats a zero differently when it has a
  // unit.
  EXPECT_EQ(Lines(packages, 1024), DpkgQuery(admin.path()));
  // Both architectures of a multi-arch package; no config-files, half-installed or purged one.
  EXPECT_EQ(Lines(packages),
            (std::vector<std::string>{"configuring 1.0-1 7168", "editor 2:9.0.1378-2 1228800", "libwide1 1.4-1 40960",
                                      "libwide1 1.4-1 45056", "unpacked-only 1.0 12288", "waiting 5.0~rc1+dfsg-1 0"}));
}

TEST(DpkgStatusTest, DamageStopsTheReadWithItsPlaceAndKeepsTheWholePackagesBefore) {
  const std::string good =
      "Package: one\nStatus: install ok installed\nInstalled-Size: 1\nVersion: 1.0\n\n"
      "Package: two\nStatus: install ok installed\nVersion: 2.0\n\n";
  const struct {
    std::string tail;
    std::string problem;
  } cases[] = {
      {"Package: three\nStatus: install ok installed\nVersion: 3.", "line 12: the file ends inside a line (cut short?)"},
      {"Package: three\nStatus: install ok installed\n", "line 10: package three without its Version field"},
      {"Package: three\nStatus: install ok installed\nVersion: 3.0\nInstalled-Size: 12k\n\n",
       "line 10: package three with an Installed-Size that is no number"},
      {"Package: three\ngarbage without a colon\n", "line 11: a line that is no field"},
      {"Status: install ok installed\nVersion: 3.0\n\n", "line 10: a package without its Package field"},
      {"Package: three\nVersion: 3.0\n\n", "line 10: package three without its Status field"},
      {" stray continuation\n", "line 10: a continuation line outside a package"},
      {std::string("Package: thr\0ee\n", 16), "line 10: a line holding a NUL byte"},
  };
  for (const auto& c : cases) {
    std::vector<CInstalledPackage> packages;
    std::string problem;
    // A false result does not mean an empty list: the packages finished before the damage are
    // still handed over, and the caller has to look at both.
    EXPECT_FALSE(ParseDpkgStatus(good + c.tail, packages, problem)) << c.problem;
    EXPECT_EQ(problem, c.problem);
    // Package one has an Installed-Size of 1 KiB and so 1024 bytes; two has no such field and gets
    // 0. Nothing of the package three may appear, not even its name.
    EXPECT_EQ(Lines(packages), (std::vector<std::string>{"one 1.0 1024", "two 2.0 0"})) << c.problem;
  }
  // The source says so in the log, with what it kept.
  test::TempFolder dir;
  WriteBytes(dir / "status", good + "Package: three\nStatus: install ok installed\nVersion: 3.");
  std::vector<CInstalledPackage> packages;
  CMemoryDebugLog log;
  CDpkgStatus(dir / "status").Read(packages, log);
  EXPECT_EQ(log.Text(), "\tThe dpkg database <" + dir / "status" +
                            "> is damaged at line 12: the file ends inside a line (cut short?); the 2 package(s) "
                            "before it are kept.\n");
  EXPECT_EQ(packages.size(), 2u);
  packages.clear();
  log.Clear();
  // A status file that does not exist gets a message of its own and is not called damaged.
  CDpkgStatus(dir / "missing").Read(packages, log);
  EXPECT_EQ(log.Text(), "\tNo dpkg database <" + dir / "missing" + ">.\n");
}

// Three tiny packages, one with an epoch, built with rpmbuild and recorded in
// a database of their own.
TEST(RpmDatabaseTest, ADatabaseBuiltHereReadsAsRpmShowsIt) {
  for (const char* tool : {"/usr/bin/rpm", "/usr/bin/rpmbuild"})
    if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  test::TempFolder dir;
  // HOME in the temporary folder keeps a .rpmmacros of the user who runs the tests from changing
  // the build or the paths, and LANG=C keeps the tools' messages in English.
  const std::vector<std::string> env = {"HOME=" + dir.path(), "LANG=C"};
  const std::string db = dir / "db";
  ASSERT_EQ(test::RunProgram("/usr/bin/rpm", {"--initdb", "--dbpath", db}, env).exitCode, 0);
  // An empty epoch writes no Epoch line into the spec, which is not the same as an epoch of 0
  // written out. The byte counts become the sizes of the packages, one of them zero.
  const struct {
    const char* name;
    const char* epoch;
    const char* version;
    int bytes;
  } specs[] = {{"tiny-one", "", "1.0", 10}, {"tiny-two", "3", "2.5", 5000}, {"tiny-empty", "", "0.1", 0}};
  std::vector<std::string> files;
  for (const auto& s : specs) {
    // Each package holds one file, filled by head with exactly the wanted number of bytes, so the
    // installed size that rpm computes is known beforehand. BuildArch noarch makes the result
    // independent of the machine and fixes the folder and the ending of the file name used below.
    std::string spec = std::string("Name: ") + s.name + "\nVersion: " + s.version +
                       "\nRelease: 1\nSummary: t\nLicense: MIT\nBuildArch: noarch\n" +
                       (*s.epoch ? std::string("Epoch: ") + s.epoch + "\n" : "") + "%description\nt\n%install\n" +
                       "mkdir -p %{buildroot}/opt/" + s.name + "\nhead -c " + std::to_string(s.bytes) +
                       " /dev/zero > %{buildroot}/opt/" + s.name + "/data\n%files\n/opt/" + s.name + "/data\n";
    WriteBytes(dir / (std::string(s.name) + ".spec"), spec);
    // Setting _topdir keeps the whole build tree, and with it the finished packages, inside the
    // temporary folder.
    const auto built = test::RunProgram(
        "/usr/bin/rpmbuild", {"--define", "_topdir " + dir / "top", "--nodeps", "-bb", dir / (std::string(s.name) + ".spec")},
        env, 120);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // An RPM file name has the version and release but not the epoch: tiny-two with epoch 3 is
    // found as tiny-two-2.5-1.noarch.rpm.
    files.push_back(dir / ("top/RPMS/noarch/" + std::string(s.name) + "-" + s.version + "-1.noarch.rpm"));
  }
  // With --justdb only the database is written and nothing is put into /opt of this computer. The
  // new database knows no other packages, so dependencies are not checked either.
  std::vector<std::string> install = {"-i", "--justdb", "--nodeps", "--dbpath", db};
  install.insert(install.end(), files.begin(), files.end());
  const auto installed = test::RunProgram("/usr/bin/rpm", install, env);
  ASSERT_EQ(installed.exitCode, 0) << installed.err;
  // EVR puts the epoch and a colon in front only where a package has one, as in 3:2.5-1 beside
  // 1.0-1. LONGSIZE is the size in bytes, so Lines needs no unit here.
  const auto query = test::RunProgram("/usr/bin/rpm", {"-qa", "--dbpath", db, "--qf", "%{NAME} %{EVR} %{LONGSIZE}\\n"}, env);
  ASSERT_EQ(query.exitCode, 0) << query.err;

  std::vector<CInstalledPackage> packages;
  CMemoryDebugLog log;
  CRpmDatabase(db).Read(packages, log);
  // Agreement with rpm comes first, then the values themselves, so that a failure shows whether
  // the reader differs from rpm or the packages were built differently than meant. The reader's
  // log is printed with a mismatch.
  EXPECT_EQ(Lines(packages), SortedLines(query.out)) << log.Text();
  EXPECT_EQ(Lines(packages), (std::vector<std::string>{"tiny-empty 0.1-1 0", "tiny-one 1.0-1 10", "tiny-two 3:2.5-1 5000"}));

  // A folder without a database.
  packages.clear();
  log.Clear();
  CRpmDatabase(dir / "none").Read(packages, log);
  EXPECT_TRUE(packages.empty());
  EXPECT_EQ(log.Text(), "\tNo RPM database <" + dir / "none" + ">.\n");
}

// A deploy file as Flatpak writes it: (origin, commit, subpaths, installed
// size, metadata).
std::string DeployData(uint64_t size, const char* version, int extraKeys = 0) {
  // The builder lives on the stack and is used up by the g_variant_new call that receives it, so
  // it needs no clearing afterwards.
  GVariantBuilder metadata;
  g_variant_builder_init(&metadata, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&metadata, "{sv}", "deploy-version", g_variant_new_int32(4));
  // A null version leaves the key out altogether, while an empty string writes the key with an
  // empty value. The test below uses both and expects an empty version from each.
  if (version) g_variant_builder_add(&metadata, "{sv}", "appdata-version", g_variant_new_string(version));
  g_variant_builder_add(&metadata, "{sv}", "appdata-name", g_variant_new_string("Some Application"));
  for (int i = 0; i < extraKeys; ++i)
    g_variant_builder_add(&metadata, "{sv}", ("key-" + std::to_string(i)).c_str(),
                          g_variant_new_string(std::string(40, 'x').c_str()));
  const char* subpaths[] = {"/share/locale", nullptr};
  // The new value is floating, and ref_sink makes it a reference owned here, which the unref below
  // gives back. The size is cast because a variadic call does not convert its arguments: the "t"
  // in the format reads exactly 64 bits.
  GVariant* deploy = g_variant_ref_sink(g_variant_new("(ss^asta{sv})", "flathub",
                                                      "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
                                                      subpaths, static_cast<guint64>(size), &metadata));
  // The data belongs to the variant, so it is copied into the string before the variant is
  // released. The length is passed along because the serialized form contains NUL bytes.
  std::string bytes(static_cast<const char*>(g_variant_get_data(deploy)), g_variant_get_size(deploy));
  g_variant_unref(deploy);
  return bytes;
}

TEST(FlatpakTest, DeployDataOfEverySizeGivesTheInstalledSizeAndVersion) {
  // GVariant picks the width of its framing offsets by the size of the container: one byte up to
  // 255 bytes, two up to 65535, four beyond that. Thirty extra keys with values of 40 characters
  // take over 1200 bytes and need two; 2000 of them take over 80000 and need four. The large size
  // in the second case does not fit into 32 bits.
  const struct {
    uint64_t size;
    const char* version;
    int extraKeys;  // enough of them makes the framing offsets two bytes wide
  } cases[] = {{0, nullptr, 0}, {123456789012, "128.0.3", 0}, {4096, "1.2", 30}, {1, "", 2000}};
  for (const auto& c : cases) {
    const std::string data = DeployData(c.size, c.version, c.extraKeys);
    const auto deploy = ParseFlatpakDeployData(data);
    // An ASSERT, as the result is dereferenced in the next lines.
    ASSERT_TRUE(deploy) << data.size() << " bytes";
    EXPECT_EQ(deploy->installedSize, c.size);
    EXPECT_EQ(deploy->version, c.version ? c.version : "");
    // Cut short anywhere, it is refused or read within its bytes.
    for (size_t cut : {size_t{0}, size_t{5}, data.size() / 2, data.size() - 1})
      EXPECT_NO_FATAL_FAILURE(ParseFlatpakDeployData(data.substr(0, cut)));
  }
  // Unusable bytes give no value at all, which keeps them apart from valid data with an installed
  // size of 0, as in the first case above.
  EXPECT_FALSE(ParseFlatpakDeployData(""));
  EXPECT_FALSE(ParseFlatpakDeployData("garbage"));
}

TEST(FlatpakTest, AnInstallationFolderGivesItsApplicationsAndRuntimes) {
  test::TempFolder dir;
  // Lays out one branch the way Flatpak does: kind, name, architecture and branch as folders,
  // below them a folder for the commit, and the link "active" to it. The link's target is relative
  // and so resolves beside the link itself.
  const auto deploy = [&](const std::string& ref, const std::string& data) {
    const std::string commit = dir / ("flatpak/" + ref + "/abc123");
    fs::create_directories(commit + "/files");
    WriteBytes(commit + "/deploy", data);
    WriteBytes(commit + "/metadata", "[Application]\n");
    fs::create_directory_symlink("abc123", dir / ("flatpak/" + ref + "/active"));
  };
  deploy("app/org.mozilla.firefox/x86_64/stable", DeployData(300000000, "128.0.3"));
  deploy("app/org.example.Tool/x86_64/beta", DeployData(5000, nullptr));
  deploy("runtime/org.freedesktop.Platform/x86_64/23.08", DeployData(700000000, "23.08.20"));
  // Three bytes that cannot be deploy data. The application is still expected in the result, with
  // its name taken from the folder, an empty version and a size of 0.
  deploy("app/org.example.Broken/x86_64/stable", "cut");
  // A branch being installed has no active deployment yet.
  fs::create_directories(dir / "flatpak/app/org.example.Pending/x86_64/stable/def456");

  std::vector<CInstalledPackage> packages;
  CMemoryDebugLog log;
  CFlatpakInstallation installation(dir / "flatpak", "user");
  // The path is formed from the second constructor argument, not from the folder on disk, so it
  // stays the same wherever the installation lies.
  EXPECT_EQ(installation.Path(), "flatpak:user/");
  installation.Read(packages, log);
  // Two spaces in a row stand for an empty version. Tool has one because its deploy data gives
  // none, yet keeps its size of 5000; Broken has neither. Pending is absent because it has no
  // active link.
  EXPECT_EQ(Lines(packages), (std::vector<std::string>{"org.example.Broken  0", "org.example.Tool  5000",
                                                       "org.freedesktop.Platform 23.08.20 700000000",
                                                       "org.mozilla.firefox 128.0.3 300000000"}));
  EXPECT_EQ(log.Text(), "\tThe Flatpak deploy data <" + dir / "flatpak/app/org.example.Broken/x86_64/stable/active/deploy" +
                            "> is damaged; its size and version are not known.\n");
}

TEST(SnapTest, TheMountedSnapsGiveTheirNameVersionAndPackageFileSize) {
  test::TempFolder dir;
  // Writes one revision of a snap: its snap.yaml below the mount folder and its package file,
  // named name_revision.snap, in the other folder. A negative byte count writes no package file,
  // while 0 writes an empty one.
  const auto snap = [&](const std::string& name, const std::string& revision, const std::string& yaml, int bytes) {
    fs::create_directories(dir / ("snap/" + name + "/" + revision + "/meta"));
    WriteBytes(dir / ("snap/" + name + "/" + revision + "/meta/snap.yaml"), yaml);
    fs::create_directories(dir / "snaps");
    if (bytes >= 0) WriteBytes(dir / ("snaps/" + name + "_" + revision + ".snap"), std::string(bytes, 's'));
  };
  snap("firefox", "4173", "name: firefox\nversion: 124.0.1-1\nsummary: x\napps:\n  firefox:\n    version: no\n", 0);
  snap("firefox", "4259", "name: firefox\nversion: \"125.0-2\"\nsummary: x\n", 2500);
  // Two revisions of firefox lie on the disk, and the link decides which of them counts: 4259 with
  // its 2500 bytes is expected, and 4173 must not show up as a second package.
  fs::create_directory_symlink("4259", dir / "snap/firefox/current");
  snap("core22", "1380", "name: core22\nversion: '20240408'\ntype: base\n", 700);
  fs::create_directory_symlink("1380", dir / "snap/core22/current");
  // A snap whose package file is gone remains in the list with a size of 0, and the log names the
  // file that was looked for.
  snap("lost", "7", "name: lost\nversion: 1\n", -1);
  fs::create_directory_symlink("7", dir / "snap/lost/current");
  // A folder without a "current" link, as snapd's bin folder is, must give neither a package nor a
  // message.
  fs::create_directories(dir / "snap/bin");

  std::vector<CInstalledPackage> packages;
  CMemoryDebugLog log;
  CSnapPackages(dir / "snap", dir / "snaps").Read(packages, log);
  // The version comes out the same whether the yaml has it in double quotes, in single quotes or
  // bare.
  EXPECT_EQ(Lines(packages), (std::vector<std::string>{"core22 20240408 700", "firefox 125.0-2 2500", "lost 1 0"}));
  EXPECT_EQ(log.Text(), "\tThe snap <lost> has no package file <" + dir / "snaps/lost_7.snap" + ">.\n");
}

using test::Settings;

// A source with packages given in advance, so that the scanner is tested without any package
// database. Read appends to what the list already holds and leaves its own packages as they are,
// so it can be called again with the same result.
class FixedSource final : public IPackageSource {
 public:
  FixedSource(std::string path, std::string kind, std::vector<CInstalledPackage> packages)
      : m_path(std::move(path)), m_kind(std::move(kind)), m_packages(std::move(packages)) {}
  std::string Path() const override { return m_path; }
  std::string Kind() const override { return m_kind; }
  void Read(std::vector<CInstalledPackage>& packages, IDebugLog&) override {
    packages.insert(packages.end(), m_packages.begin(), m_packages.end());
  }

 private:
  std::string m_path, m_kind;
  std::vector<CInstalledPackage> m_packages;
};

TEST(PackageScannerTest, PackagesMatchTheCatalogByNameSizeAndVersion) {
  CApplicationList catalog;
  // In an entry an empty version accepts every version and a size of 0 every size. The three
  // entries for firefox-esr differ just in these two, so the ID that is found tells which rule
  // decided.
  catalog.Append({1, "Firefox", "", "firefox-esr", 0});
  catalog.Append({2, "Firefox", "115.6.0esr-1", "firefox-esr", 0});
  catalog.Append({3, "Firefox", "", "firefox-esr", 4096});
  catalog.Append({4, "Office", "7.4", "libreoffice-core", 0});
  // "any" has no special meaning as a version: it is text like another, so bash 5.2.15-2 does not
  // match this entry.
  catalog.Append({5, "Shell", "any", "bash", 0});
  const struct {
    const char* name;
    uint32_t size;
    const char* version;
    int32_t appId;  // 0: none
  } cases[] = {
      {"firefox-esr", 4096, "115.6.0esr-1", 3},  // the exact size first
      {"firefox-esr", 100, "115.6.0esr-1", 2},   // then the exact version
      {"FIREFOX-ESR", 100, "128.0esr-1", 1},     // then any version, the name in any case
      {"libreoffice-core", 1, "7.4", 4},
      {"libreoffice-core", 1, "7.5", 0},  // an entry giving another version is no match
      {"bash", 1, "5.2.15-2", 0},
      {"vim", 1, "9.0", 0},
  };
  for (const auto& c : cases) {
    // No match is a null pointer, shown as 0 here, an ID that none of the entries above has. The
    // first case also fits entry 2 by its version, and entry 3 wins through its size.
    const CApplication* found = FindPackage(catalog, c.name, c.size, c.version);
    EXPECT_EQ(found ? found->AppID : 0, c.appId) << c.name << " " << c.size << " " << c.version;
  }
}

TEST(PackageScannerTest, EachSourcesPackagesAreResultsAndTheUnknownRuleNamesTheSources) {
  CApplicationList catalog;
  Settings settings;
  catalog.Append({1, "Firefox", "", "org.mozilla.firefox", 0});
  // Makes 99 the ID under which packages missing from the catalog are recorded, as the expected
  // rows show.
  settings.ApplyCatalogRow(catalog, {99, "Unknown", "", "Unknown", 0});
  // The list names kinds of sources, compared without regard to case, so "DPKG" covers the source
  // of kind "dpkg". "flatpak" is not listed, which is why org.other.App gets no row.
  settings.ApplySettingRow("SearchUnkownApps", 1, "exe,DPKG");
  // 5 << 30 is 5368709120 bytes, more than the 32 bits of a recorded size can hold. It must end as
  // the largest value, 4294967295, and not wrap around to 1073741824.
  FixedSource dpkg("dpkg:", "dpkg", {{"vim", "2:9.0-1", 2048}, {"huge", "1", uint64_t{5} << 30}});
  FixedSource flatpaks("flatpak:system/", "flatpak", {{"org.mozilla.firefox", "", 300}, {"org.other.App", "1", 1}});
  // The scanner is given pointers, so the two sources have to live until the scan is over.
  CPackageScanner scanner({&dpkg, &flatpaks});
  test::ScanParts parts;
  CScanContext context = parts.Context(settings, catalog);
  scanner.ScanPackages(context);
  std::vector<std::string> rows;
  // The rows are not sorted, so the order of the sources and of the packages within each is
  // checked as well. An empty version is recorded as N/A.
  for (const CAppResult& r : parts.computer.Results)
    rows.push_back(std::to_string(r.AppID) + "|" + r.Filepath + "|" + r.Filename + "|" + std::to_string(r.Filesize) +
                   "|" + r.Fileversion);
  // A flatpak the catalog lacks is not recorded: the rule names dpkg only.
  EXPECT_EQ(rows, (std::vector<std::string>{"99|dpkg:|vim|2048|2:9.0-1", "99|dpkg:|huge|4294967295|1",
                                            "1|flatpak:system/|org.mozilla.firefox|300|N/A"}));
  // The line counts what the source gave and what was recorded separately, so a package left out
  // by the rule can still be seen in the log.
  EXPECT_NE(parts.log.Text().find("\t<flatpak:system/>: 2 package(s) installed, 1 recorded.\n"), std::string::npos)
      << parts.log.Text();
}

}  // namespace
}  // namespace trevlo
