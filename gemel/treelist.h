// The listing of the first tree and the pairing of each listed file with its
// counterpart under the second path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The paths of a run, as the program body sets them up, and the pairing of
// each listed file with its counterpart under the second path.
struct TRunPaths {
  // The first and second path; in a directory run each ends with a
  // separator and the every-entry mask.
  std::string Path1;
  std::string Path2;
  std::string Dir2;       // the directory part of Path2
  int32_t PathDepth = 0;  // the count of separators in Path1

  // The paths of a run over path1 and path2, with Dir2 and PathDepth made
  // from them.
  static TRunPaths Of(const std::string& path1, const std::string& path2);

  // The name under the second path that pairs with a listed file.
  std::string PartnerName(const std::string& entry) const;
  // The same, into partner (whose room a caller that keeps it reuses).
  void AssignPartnerName(const std::string& entry, std::string& partner) const;
};

using TDirCallback = void (*)(const std::string& dir, int32_t count);

class TExclusions;

// Appends the full names of the files that path (directory part and mask)
// covers, depth first, each directory's own files before its subdirectories.
// Every subdirectory is descended, those whose names begin with "." too,
// except one already on the way down from the start (a link back up the tree).
// An entry whose name exclusions match is neither listed nor entered, and
// counted there.
void ListTree(const std::string& path, std::vector<std::string>& list, TDirCallback callback,
              TExclusions* exclusions = nullptr);

// What the walk of the second tree found that the first tree lacks: a file,
// a directory (its name ends with a separator), or a directory of the second
// tree that could not be listed.
struct TExtra {
  std::string Path;
  bool Unlistable;
};

// Walks the second tree from dir2 with the mask and the exclusions of the
// first walk, and appends each file or directory whose counterpart under
// dir1 (where the first walk began) is no file or no directory; such a
// directory is not entered, nor one that the first walk could not list
// (list: the first walk's list).
void ListExtras(const std::string& dir1, const std::string& dir2, const std::string& mask,
                const std::vector<std::string>& list, const TExclusions* exclusions,
                std::vector<TExtra>& extras);

// The "Browsing" status line for one directory, ended by a carriage return.
void ShowBrowsing(const std::string& dir, int32_t count);

bool SamePath(const std::string& a, const std::string& b);
std::string NormalizePath(const std::string& path);

// Everything up to and including the last delimiter of path, and the rest.
std::string DirPart(const std::string& path);
std::string NamePart(const std::string& path);
// True when the name part of path holds a wildcard ("*" or "?").
bool HasWildcardName(const std::string& path);

// A status line padded with blanks to kLineWidth characters.
inline constexpr size_t kLineWidth = 79;
std::string Padded(const std::string& text);
