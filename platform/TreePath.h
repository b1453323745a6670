// A file of a shared folder tree, named as the tree's folder and the path
// inside it. The tree's folder is opened as named (whoever installed the tree
// chose it, a link there is theirs); every folder below it is opened without
// following a link, and so is the file itself, and only a regular file is
// taken. Whoever can write the tree can then never divert a program that
// works in it to a file outside it, nor stop it with a pipe or a device.
//
// A plain path ("/srv/trevlo/Config.csv") names a file whose tree is its own
// folder: the folder is opened as named and only the last component is held
// to the rules above.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileException.h"

namespace trevlo {

class CTreePath {
 public:
  CTreePath() = default;
  // tree ends in a separator (or is empty: the current folder); inside is
  // relative, its components separated by '/', none of them empty, "." or
  // "..". A folder's inside ends in a separator.
  CTreePath(std::string tree, std::string inside);
  // A plain path: its folder is the tree.
  CTreePath(const std::string& path);  // NOLINT: a plain path is a tree path

  const std::string& Tree() const { return m_tree; }
  const std::string& Inside() const { return m_inside; }
  std::string Full() const { return m_tree + m_inside; }
  // The last component (empty for a folder).
  std::string Name() const;
  // The path of a file named name in this folder (this path names a folder)
  // or beside this file.
  CTreePath Child(std::string_view name) const;
  CTreePath Sibling(std::string_view name) const;
  // Made from a plain path.
  bool IsPlain() const { return m_plain; }

 private:
  std::string m_tree;
  std::string m_inside;
  bool m_plain = false;
};

// An open folder of a tree.
class CTreeFolder {
 public:
  CTreeFolder() = default;
  CTreeFolder(const CTreeFolder&) = delete;
  CTreeFolder& operator=(const CTreeFolder&) = delete;
  ~CTreeFolder() { Close(); }

  // Opens the folder that holds path's last component (path's own folder
  // when path names a folder). False with the error: a folder on the way
  // that is a link, or no folder, is invalidFile with its reason; a missing
  // one is badPath.
  bool OpenParentOf(const CTreePath& path, CFileException* error = nullptr);
  int Fd() const { return m_fd; }
  void Close();

 private:
  int m_fd = -1;
};

// True for an error that these rules made: a link, a folder that is a
// link, anything but a regular file (what() says which).
bool IsRefusal(const CFileException& error);
// Why it was refused ("a symbolic link; not followed", ...).
std::string RefusalReason(const CFileException& error);

// Opens the file at path as itself: openat in its folder with O_NOFOLLOW and
// O_NONBLOCK added to flags, then it must be a regular file. -1 when it is
// not, with the error filled in (fileNotFound, badPath for a missing folder,
// invalidFile naming why for a link or anything but a regular file).
int OpenTreeFile(const CTreePath& path, int flags, mode_t mode = 0, CFileException* error = nullptr);
// The same in a folder already open; name is one component.
int OpenInFolder(int folder, const std::string& name, const CTreePath& shown, int flags, mode_t mode,
                 CFileException* error);

// What the entry at path is, without following a link; nothing when there
// is none (or its folder cannot be opened as the rules say).
std::optional<struct stat> StatTreeEntry(const CTreePath& path);

// The regular files of a folder of a tree, read through its descriptor.
// Every other entry (a link, a folder, a pipe, a device), and the folder
// itself when it cannot be opened, goes to refused with why.
struct CFolderListing {
  std::vector<std::string> files;
  std::vector<CFileException> refused;
};
CFolderListing ListTreeFolder(const CTreePath& folder);

// Creates a new file beside name in the open folder, exclusively and never
// through a link, under a name no other process can guess:
// "<name>.<16 random letters>.tmp". -1 with errno when it cannot.
int CreateTemporaryBeside(int folder, const std::string& name, mode_t mode, std::string& temporaryName);
// count letters and digits from getrandom, for names no other process can
// guess; nothing when the system gives no random bytes.
std::optional<std::string> RandomLetters(size_t count);
// Gives from the name to in one step unless to exists (renameat2 with
// RENAME_NOREPLACE); a file system without that flag gets linkat, which
// never replaces either, and from's name is then removed. 0 or the errno
// (EEXIST when to exists).
int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to);

// True for the names CreateTemporaryBeside gives.
bool IsTemporaryName(std::string_view name);

// Removes the temporary files (IsTemporaryName, regular files) of a folder
// of a tree that were last changed more than maxAgeSeconds ago: what a
// writer killed part way left. The names removed.
std::vector<std::string> SweepTemporaryFiles(const CTreePath& folder, long maxAgeSeconds);

// Removes the name path in its folder (unlinkat); never a folder.
bool RemoveTreeFile(const CTreePath& path);

}  // namespace trevlo
