// The job count on Windows: the processors of the process's affinity mask,
// and the drive type and seek penalty of the volumes under the paths.
#include <windows.h>
#include <winioctl.h>

#include "jobcount.h"

namespace {

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The path itself when it exists, else its directory when that exists (a
// pattern, a name not there yet), else "".
std::string existingPath(const std::string& path) {
  std::string p = path.empty() ? "." : path;
  if (exists(p)) return p;
  size_t cut = p.find_last_of("\\/:");
  if (cut == std::string::npos) return exists(".") ? "." : "";
  std::string dir = p.substr(0, cut + 1);  // keeps "C:\" and "\" whole
  return exists(dir) ? dir : "";
}

// The root of the volume that holds an existing path (C:\, \\server\share\,
// or the folder a volume is mounted on), or "".
std::string volumeRoot(const std::string& path) {
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return "";
  char root[MAX_PATH];
  if (!GetVolumePathNameA(full, root, MAX_PATH)) return "";
  return root;
}

// Asks the volume's device whether it incurs a seek penalty; false when it
// cannot be asked or does not answer.
bool noSeekPenalty(const std::string& root) {
  std::string device;
  if (root.size() == 3 && root[1] == ':') {
    device = "\\\\.\\" + root.substr(0, 2);
  } else {
    char name[MAX_PATH];
    if (!GetVolumeNameForVolumeMountPointA(root.c_str(), name, MAX_PATH)) return false;
    device = name;
    if (!device.empty() && device.back() == '\\') device.pop_back();
  }
  HANDLE h = CreateFileA(device.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  STORAGE_PROPERTY_QUERY query = {};
  query.PropertyId = StorageDeviceSeekPenaltyProperty;
  query.QueryType = PropertyStandardQuery;
  DEVICE_SEEK_PENALTY_DESCRIPTOR answer = {};
  DWORD got = 0;
  BOOL ok = DeviceIoControl(h, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, &answer,
                            sizeof answer, &got, nullptr);
  CloseHandle(h);
  return ok && got >= sizeof answer && !answer.IncursSeekPenalty;
}

bool withoutSeekCost(const std::string& path) {
  std::string existing = existingPath(path);
  std::string root = existing.empty() ? "" : volumeRoot(existing);
  if (root.empty()) return false;
  switch (GetDriveTypeA(root.c_str())) {
    case DRIVE_RAMDISK:
      return true;
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
      return noSeekPenalty(root);
    default:  // remote, CD-ROM, unknown
      return false;
  }
}

}  // namespace

int processorCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
  int n = 0;
  for (; process != 0; process &= process - 1) ++n;
  return n > 0 ? n : 1;
}

int autoJobCount(const std::vector<std::string>& paths) {
  return autoJobCountWith(paths, processorCount(), withoutSeekCost);
}
