// The drive list and the software scan: drives of the Windows family as a
// fixture of letters over local folders, the Linux mount table over a fixture
// tree, and the walk over real folders.
#include "agent/DriveScanner.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "agent/AgentStatusDlg.h"
#include "platform/linux/Drives.h"
#include "platform/testing/FixtureDrives.h"
#include "tests/agent/RecordingAgentUi.h"
#include "tests/agent/ScanParts.h"
#include "tests/support/StoreSettings.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

using test::Settings;

// The tests run the drive scanner over prepared drives and check the computer record, the log and
// the status text it leaves behind. For the Windows family, SetUp maps C: to a temporary tree,
// Scan runs the scanner into the fixture's shared members, and Result looks up one match by folder
// and name. The Linux tests read a fixture mount table or real folders. Two of them need mounts of
// their own, so they fork a child that mounts, scans and sends what it found through a pipe, while
// the parent does the checking.
void MakeFile(const std::string& path, uint64_t size) {
  fs::create_directories(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);  // sparse: a 5 GB file takes no room
  ::close(fd);
}

class DriveScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // C: holds a small Windows system and two copies of the same program.
    MakeFile(dir / "c/WINNT/system32/kernel32.dll", 10);
    // A watched extension below the excluded folder: a walk that entered WINNT would record this
    // file as unknown.
    MakeFile(dir / "c/WINNT/notepad.exe", 10);
    // The two copies differ in size and in the case of their names, yet the one catalog entry
    // "winword.exe" of size 0 has to match both.
    MakeFile(dir / "c/Program Files/Office/WINWORD.EXE", 5000);
    MakeFile(dir / "c/Tools/winword.exe", 7000);
    MakeFile(dir / "c/Tools/app.exe", 1000);
    // Its last extension is .bak, so it matches neither the catalog's app.exe nor the watched
    // extension exe; it only adds to the file count.
    MakeFile(dir / "c/Tools/App.exe.bak", 1000);
    MakeFile(dir / "c/Downloads/setup.EXE", 300);
    MakeFile(dir / "c/Downloads/readme", 300);
    MakeFile(dir / "c/Big/huge.iso", (uint64_t{5} << 30) + 1234);
    // Following this link would count the files of Tools twice and find app.exe and winword.exe
    // under a second path; the next link does the same for a single file.
    fs::create_symlink(dir / "c/Tools", dir / "c/ToolsLink");
    fs::create_symlink(dir / "c/Tools/app.exe", dir / "c/app-link.exe");
    // Only C: has a local folder behind it. Its free space of 3 * 2^29 bytes is 1.5 GB, which the
    // scan must report as 1536 MB. A:, D: and R: carry a size of one byte, so a drive whose size
    // was taken by mistake would not show the expected -1.
    drives = std::make_unique<CFixtureDrives>(std::vector<CFixtureDrive>{
        {"A:\\", DriveKind::Removable, true, "FLOPPY", "FAT", CDriveSpace{1, 1}, std::nullopt, ""},
        {"C:\\", DriveKind::Fixed, true, "SYSTEM", "NTFS", CDriveSpace{uint64_t{40} << 30, uint64_t{3} << 29},
         std::nullopt, dir / "c"},
        {"D:\\", DriveKind::CdRom, true, "CD", "CDFS", CDriveSpace{1, 1}, std::nullopt, ""},
        {"E:\\", DriveKind::Remote, true, "share", "NTFS", std::nullopt, "\\\\server\\share", ""},
        {"F:\\", DriveKind::Remote, false, "", "", std::nullopt, std::nullopt, ""},
        {"R:\\", DriveKind::RamDisk, true, "RAMDISK", "FAT", CDriveSpace{1, 1}, std::nullopt, ""},
        {"X:\\", DriveKind::Unknown, true, "?", "?", std::nullopt, std::nullopt, ""},
    });
    // The any-size entry goes in before the exact one, so a lookup that took the first entry of
    // that name would give 11 instead of 10.
    catalog.Append({11, "Tool", "1", "app.exe", 0});
    catalog.Append({10, "Tool", "2", "app.exe", 1000});
    catalog.Append({13, "Image", "1", "huge.iso", 1073743058});  // 5 GB + 1234 modulo 2^32
    catalog.Append({12, "Word", "2000", "winword.exe", 0});
    // This row supplies the ID, 99, recorded for files of a watched extension that match no
    // catalog entry.
    settings.ApplyCatalogRow(catalog, {99, "Unknown", "", "Unknown", 0});
    settings.ApplySettingRow("CheckFileVersion", 1, "");
    // The extension is given in lower case and setup.EXE must still match, just as the folder name
    // "winnt" below must match WINNT.
    settings.ApplySettingRow("SearchUnkownApps", 1, "exe");
    settings.ApplySettingRow("ExcludeFolder", 1, "winnt");
    settings.ApplySettingRow("Visible", 1, "");
    status.SetVisible(true);
    status.Show(IDS_STATUS_DRIVES);
  }
  // Runs the whole scan into the fixture's members. The version callback notes each path it is
  // asked about and gives a fixed answer, so a test can tell both which files were asked for and
  // where the answer ended up.
  void Scan() {
    CScanContext context{computer, settings, catalog, status, log};
    CDriveScanner scanner(*drives, [this](const std::string& path) {
      versionAsked.push_back(path);
      return "Acme;Product;Description;1.0";
    });
    scanner.ScanLogicalDrives(context);
  }
  // Compares folder and name exactly, case included; the folder ends with a backslash. The pointer
  // leads into computer.Results, so it must not be kept across another scan. Null means no such
  // result.
  const CAppResult* Result(const std::string& path, const std::string& name) {
    for (const CAppResult& r : computer.Results)
      if (r.Filepath == path && r.Filename == name) return &r;
    return nullptr;
  }

  test::TempFolder dir;
  std::unique_ptr<CFixtureDrives> drives;
  CApplicationList catalog;
  Settings settings;
  test::RecordingAgentUi ui;
  const CAgentStrings strings{"en"};
  // Built from ui and strings, which therefore have to be declared before it: members are
  // initialised in the order of their declaration.
  CAgentStatusDlg status{ui, strings};
  CMemoryDebugLog log;
  CComputer computer;
  std::vector<std::string> versionAsked;
};

TEST_F(DriveScanTest, EveryDriveIsListedAndOnlyFixedOnesAreSearched) {
  Scan();
  ASSERT_EQ(computer.LogicalDrives.size(), 7u);
  // A size of -1 means it was not taken. Only C: gets sizes; E: and R: still get a file system,
  // and E: shows its network name in place of the volume label "share".
  const struct {
    const char* root;
    const char* type;
    int32_t total, free;
    const char* volume;
    const char* fileSystem;
    bool searched;
  } expected[] = {
      {"A:\\", "Removable Drive", -1, -1, "N/A", "N/A", false},
      {"C:\\", "Hard Drive", 40960, 1536, "SYSTEM", "NTFS", true},
      {"D:\\", "CD-Rom Drive", -1, -1, "N/A", "N/A", false},
      {"E:\\", "Network Drive", -1, -1, "\\\\server\\share", "NTFS", false},
      {"F:\\", "Network Drive", -1, -1, "N/A", "N/A", false},
      {"R:\\", "RAM Drive", -1, -1, "RAMDISK", "FAT", false},
      {"X:\\", "Unknown", -1, -1, "N/A", "N/A", false},
  };
  for (size_t i = 0; i < 7; ++i) {
    const CLogicalDrive& d = computer.LogicalDrives[i];
    EXPECT_EQ(d.DriveLetter, expected[i].root);
    EXPECT_EQ(d.Type, expected[i].type) << d.DriveLetter;
    EXPECT_EQ(d.TotalSize, expected[i].total) << d.DriveLetter;
    EXPECT_EQ(d.FreeSpace, expected[i].free) << d.DriveLetter;
    EXPECT_EQ(d.VolumName, expected[i].volume) << d.DriveLetter;
    EXPECT_EQ(d.FileSystem, expected[i].fileSystem) << d.DriveLetter;
    // The file count stays negative on a drive that was not searched, which keeps it apart from a
    // searched drive with no files, whose count would be 0.
    EXPECT_EQ(d.NumberOfFiles >= 0, expected[i].searched) << d.DriveLetter;
  }
  // A: and D: must not be touched at all, since that could wake a drive without a medium. E: may
  // be asked for its volume and network name, so only a listing of its folders is ruled out.
  for (const std::string& touched : drives->Touched()) {
    EXPECT_EQ(touched.find("A:"), std::string::npos) << "a removable drive is never asked for its medium: " << touched;
    EXPECT_EQ(touched.find("D:"), std::string::npos) << touched;
    EXPECT_EQ(touched.find("list E:"), std::string::npos) << touched;
  }
  // X: is the last drive of the fixture, so its status text comes last, although the drive is not
  // searched.
  EXPECT_EQ(ui.events.back(), "status:Retrieving  Informations and Softwares for Logical Drive <X:\\>...");
  EXPECT_NE(log.Text().find("\tGetting Logical Drive <A:\\> properties...OK\n"), std::string::npos);
  EXPECT_NE(log.Text().find("\tSearching Softwares on Logical Drive <C:\\>...\n"), std::string::npos);
}

TEST_F(DriveScanTest, TheWalkMatchesFilesAgainstTheCatalog) {
  Scan();
  const CLogicalDrive& c = computer.LogicalDrives[1];
  // SetUp makes nine files; the two below WINNT drop out, which leaves seven. The two links add
  // nothing.
  EXPECT_EQ(c.NumberOfFiles, 7) << "every file but those below the excluded folder, links not followed";
  EXPECT_NE(log.Text().find("\t\tSkipping folder <C:\\WINNT>...\n"), std::string::npos);

  // The same program in two folders gives two results.
  const CAppResult* office = Result("C:\\Program Files\\Office\\", "WINWORD.EXE");
  const CAppResult* tools = Result("C:\\Tools\\", "winword.exe");
  ASSERT_TRUE(office && tools);
  EXPECT_EQ(office->AppID, 12);
  EXPECT_EQ(office->Filesize, 5000u);
  EXPECT_EQ(office->Fileversion, "Acme;Product;Description;1.0") << "size 0 in the catalog and CheckFileVersion";
  // The exact size beats the any-size entry, and asks for no version.
  const CAppResult* app = Result("C:\\Tools\\", "app.exe");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->AppID, 10);
  EXPECT_EQ(app->Fileversion, "");
  // A 5 GB file is looked up with its size modulo 2^32.
  const CAppResult* huge = Result("C:\\Big\\", "huge.iso");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->Filesize, 1073743058u);
  // A file of a watched extension that the catalog does not know.
  const CAppResult* setup = Result("C:\\Downloads\\", "setup.EXE");
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->AppID, 99);
  EXPECT_EQ(setup->Fileversion, "Acme;Product;Description;1.0");
  EXPECT_EQ(Result("C:\\WINNT\\", "notepad.exe"), nullptr);
  // Two copies of Word, app.exe, huge.iso and setup.EXE. App.exe.bak and readme are counted as
  // files but give no result.
  EXPECT_EQ(computer.Results.size(), 5u);
  // The two Word copies, matched by a size 0 entry, and the unknown setup.EXE. The exact matches
  // app.exe and huge.iso need no version.
  EXPECT_EQ(versionAsked.size(), 3u) << "only where the rules ask for it";
}

TEST_F(DriveScanTest, WithoutAnUnknownRowUnknownFilesAreNotRecorded) {
  // Fresh settings with the watched extension alone: no row for unknown files and no excluded
  // folder. The catalog and the drives are still those of the fixture.
  Settings plain;
  plain.ApplySettingRow("SearchUnkownApps", 1, "exe");
  CScanContext context{computer, plain, catalog, status, log};
  CDriveScanner scanner(*drives, [](const std::string&) { return std::string("N/A"); });
  scanner.ScanLogicalDrives(context);
  EXPECT_EQ(Result("C:\\Downloads\\", "setup.EXE"), nullptr);
  EXPECT_EQ(computer.LogicalDrives[1].NumberOfFiles, 9) << "nothing excluded";
  // Two copies of Word, app.exe and huge.iso; the .exe files without a catalog entry leave nothing
  // behind.
  EXPECT_TRUE(computer.Results.size() == 4u) << "the catalog's four matches only";
}

TEST(DriveScan, NoDrivesIsAFailedCall) {
  CFixtureDrives none({});
  Settings settings;
  CApplicationList catalog;
  test::ScanParts parts;
  CScanContext context = parts.Context(settings, catalog);
  // With no roots there is nothing to walk, so the version callback is not needed and may be null.
  // An empty drive list is logged as a failed call, after the heading line.
  CDriveScanner(none, nullptr).ScanLogicalDrives(context);
  EXPECT_EQ(parts.log.Text(), "Scanning Computer's Logical Drive(s) for informations and softwares...\n"
                              "Failed in call to <GetLogicalDrives> function !\n");
  EXPECT_TRUE(parts.computer.LogicalDrives.empty());
}

// Gives the same 100 MB total and 25 MB free for whatever mount point is asked, so the test does
// not depend on the disks of the computer it runs on.
class FixedSpace final : public IFileSystemSpace {
 public:
  std::optional<CDriveSpace> Space(const std::string& mountPoint) override {
    asked.push_back(mountPoint);
    return CDriveSpace{uint64_t{100} << 20, uint64_t{25} << 20};
  }
  std::vector<std::string> asked;
};

TEST(LinuxDrives, MountTableKindsAndLabels) {
  const CLinuxFacts facts(std::string(TREVLO_FIXTURES_DIR) + "linux-mounts/");
  FixedSpace space;
  CLinuxDrives drives(facts, space);
  const auto roots = drives.DriveRoots();
  ASSERT_TRUE(roots);
  // /srv/home/ shows a folder of /home/'s file system; /srv/projects/ a folder
  // of /data/'s subvolume, though it was mounted first; /mnt/backup/ all of
  // /backup/'s. The two subvolumes of one btrfs device are a drive each.
  EXPECT_EQ(*roots, (std::vector<std::string>{"/", "/backup/", "/boot/efi/", "/data/", "/dev/shm/", "/home/",
                                              "/media/usb/", "/mnt/cdrom/", "/mnt/my disk/", "/mnt/nfs/",
                                              "/mnt/share/", "/mnt/ssh/", "/run/",
                                              "/var/lib/docker/overlay2/abc/merged/"}))
      << "no kernel file systems, nothing below /proc or /sys, nothing another drive already shows";
  // The last entry, /nowhere/, is not in the mount table and must come out as Unknown rather than
  // as a fixed drive.
  const struct {
    const char* root;
    DriveKind kind;
  } kinds[] = {{"/", DriveKind::Fixed},        {"/boot/efi/", DriveKind::Fixed},  {"/dev/shm/", DriveKind::RamDisk},
               {"/media/usb/", DriveKind::Removable}, {"/mnt/cdrom/", DriveKind::CdRom}, {"/mnt/nfs/", DriveKind::Remote},
               {"/mnt/share/", DriveKind::Remote}, {"/mnt/ssh/", DriveKind::Remote}, {"/run/", DriveKind::RamDisk},
               {"/var/lib/docker/overlay2/abc/merged/", DriveKind::Fixed}, {"/data/", DriveKind::Fixed},
               {"/backup/", DriveKind::Fixed}, {"/nowhere/", DriveKind::Unknown}};
  for (const auto& k : kinds) EXPECT_EQ(drives.KindOf(k.root), k.kind) << k.root;
  std::string volume, fileSystem;
  ASSERT_TRUE(drives.VolumeInformation("/home/", volume, fileSystem));
  EXPECT_EQ(volume, "DATA");
  EXPECT_EQ(fileSystem, "xfs");
  ASSERT_TRUE(drives.VolumeInformation("/mnt/my disk/", volume, fileSystem));
  EXPECT_EQ(volume, "My Disk");
  // volume still holds "My Disk" from the call before, so the empty string shows that the call
  // clears it for a file system without a label.
  ASSERT_TRUE(drives.VolumeInformation("/", volume, fileSystem));
  EXPECT_EQ(volume, "") << "a file system without a label";
  EXPECT_EQ(drives.NetworkName("/mnt/nfs/"), "fileserver:/export/home");
  EXPECT_EQ(drives.NetworkName("/mnt/share/"), "//winserver/Share");
  EXPECT_EQ(drives.Space("/home/")->freeBytes, uint64_t{25} << 20);
}

TEST(LinuxDrives, TheWalkStaysOnItsFileSystemAndFollowsNoLink) {
  std::vector<std::string> folders, files, others;
  // Lists one level of the real root folder and sorts the entries into three groups; a link is
  // neither a folder nor a file and lands in others.
  ASSERT_TRUE(ListLocalFolder("/", [&](const IFolderEntry& e) {
    (e.IsFolder() ? folders : e.IsFile() ? files : others).push_back(e.Name());
  }));
  auto has = [](const std::vector<std::string>& list, const char* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  EXPECT_TRUE(has(folders, "etc"));
  EXPECT_FALSE(has(folders, "proc")) << "another file system is not a folder of this drive";
  EXPECT_FALSE(has(folders, "."));
  test::TempFolder dir;
  MakeFile(dir / "a/file", 3);
  fs::create_symlink(dir / "a", dir / "link");
  std::vector<std::string> seen;
  // Only the entries of the folder itself are reported, so a/file does not appear. The mark after
  // each name shows its kind: "/" for a folder, none for a file, "@" for the rest, here the link.
  ASSERT_TRUE(ListLocalFolder(dir.path(), [&](const IFolderEntry& e) {
    seen.push_back(e.Name() + (e.IsFolder() ? "/" : e.IsFile() ? "" : "@"));
  }));
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a/", "link@"}));
  EXPECT_FALSE(ListLocalFolder(dir / "missing/", [](const IFolderEntry&) {}));
}

// Mount points whose names hold bytes the kernel escapes in mountinfo (a
// blank, a tab, a line feed, a backslash) and bytes it leaves as they are (a
// carriage return, a vertical tab, a form feed): each is one drive, its whole
// name. Mounted in a mount namespace of a child process, which ends with it.
TEST(LinuxDrives, AMountPointIsReadWholeWhateverBytesItsNameHolds) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: no private mounts";
  test::TempFolder dir;
  // The name back\134end already looks like an escape. The kernel writes its backslash as \134,
  // giving back\134134end; decoding once restores the name, decoding twice would give back\end.
  // The trailing carriage return would be lost to a reader that trims line ends.
  const std::vector<std::string> names = {"cr\rend", "tab\tend", "lf\nend", "blank end", "back\\134end",
                                          "vt\vff\fend", "trailing\r"};
  for (const std::string& name : names) fs::create_directories(dir / name);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child makes no test assertions and leaves through _exit. Returning would run the remaining
  // tests and the destructors of the parent's objects a second time.
  if (child == 0) {
    ::close(out[0]);
    std::string report;
    // The new namespace comes first, then every mount in it is made private. Without the second
    // step, mounts on a shared tree would spread back to the rest of the system.
    bool mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    for (const std::string& name : names)
      mounted = mounted && ::mount("trevlo-test", (dir / name).c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted) {
      report = "skip";
    } else {
      // Created after the mounts, inside the child, so the mount table it reads is that of the
      // private namespace.
      const CLinuxFacts facts;
      CStatvfsSpace space;
      CLinuxDrives drives(facts, space);
      // Each root is closed by a zero byte, the one separator that cannot occur in a path; the
      // names here include line feeds. If no roots are returned, the report stays empty and the
      // comparison in the parent fails.
      for (const std::string& root : drives.DriveRoots().value_or(std::vector<std::string>{}))
        if (root.starts_with(dir.path())) report += root + '\0';
    }
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  // Reading ends only when no write end is open any more, which is why the parent has closed its
  // own. The pipe is emptied before waitpid, so a child with a long report cannot block on a full
  // pipe while the parent waits for it.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  if (report == "skip") GTEST_SKIP() << "no private mount namespace here";
  std::vector<std::string> found;
  // For "/a/", zero, "/b/", zero, the first round takes 0 to 3 and moves to 4, the second takes 4
  // to 7 and moves to 8, where no further zero is found.
  for (size_t at = 0, end; (end = report.find('\0', at)) != std::string::npos; at = end + 1)
    found.push_back(report.substr(at, end - at));
  std::vector<std::string> expected;
  for (const std::string& name : names) expected.push_back(dir / (name + "/"));
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

// A bind mount of a folder of the file system being walked, inside the walk:
// its files are the same files, counted and found once, where they are.
// Made in a mount namespace of a child process, which ends with it.
TEST(LinuxDrives, ABindMountInsideTheWalkIsNotWalkedAgain) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: no private mounts";
  test::TempFolder dir;
  MakeFile(dir / "tree/data/a.txt", 1);
  MakeFile(dir / "tree/data/sub/a.txt", 1);
  fs::create_directories(dir / "tree/view");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    std::string report;
    // The bind mount shows tree/data a second time as tree/view. Both have the same device number,
    // so comparing devices alone would not reveal that view is a mount.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((dir / "tree/data").c_str(), (dir / "tree/view").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      report = "skip";
    } else {
      const CLinuxFacts facts;
      CStatvfsSpace space;
      CLinuxDrives drives(facts, space);
      Settings settings;
      CApplicationList catalog;
      catalog.Append({5, "Data", "1", "a.txt", 0});
      test::ScanParts parts;
      CScanContext context = parts.Context(settings, catalog);
      // Starts at the tree itself instead of going through the drive list, so nothing else on the
      // computer is walked.
      CDriveScanner(drives, [](const std::string&) { return std::string("N/A"); })
          .SearchFolder(context, dir / "tree/");
      for (const CAppResult& r : parts.computer.Results) report += r.Filepath + "\n";
      // If view were listed as a drive of its own, this extra line would be in the report and the
      // comparison at the end would fail.
      for (const std::string& root : drives.DriveRoots().value_or(std::vector<std::string>{}))
        if (root == dir / "tree/view/") report += "drive " + root + "\n";
    }
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  if (report == "skip") GTEST_SKIP() << "no private mount namespace here";
  std::vector<std::string> found;
  for (size_t at = 0, end; (end = report.find('\n', at)) != std::string::npos; at = end + 1)
    found.push_back(report.substr(at, end - at));
  std::sort(found.begin(), found.end());
  // A walk that entered view would add tree/view/ and tree/view/sub/ to these two.
  EXPECT_EQ(found, (std::vector<std::string>{dir / "tree/data/", dir / "tree/data/sub/"}));
}

}  // namespace
}  // namespace trevlo
