// Whether a path lies on devices without seek cost, as the Linux kernel
// tells it: its view of the block devices (sysfs, normally /sys) and of the
// mounts (/proc/self/mountinfo). Only plain files and folders are read, so
// the tests can judge fake trees made in a temporary folder on any platform.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jobcount {

// What the system says of the file system that holds an existing path.
struct PathDevice {
  unsigned major = 0;  // of its device number (0: an anonymous device)
  unsigned minor = 0;
  bool inMemory = false;  // a memory file system (tmpfs, ramfs)
};

// The device of a path, or nothing when the path cannot be looked at.
using DeviceOf = std::function<std::optional<PathDevice>(const std::string& path)>;

class SeekCostJudge {
 public:
  SeekCostJudge(std::string sysRoot, std::string procRoot, DeviceOf deviceOf);

  // True when the path (a file, a directory, or a pattern or name that does
  // not exist, judged by its directory) lies only on devices without seek
  // cost; false when any has one or when it cannot be told.
  bool pathWithoutSeekCost(const std::string& path) const;

 private:
  bool existingPath(const std::string& path, int depth) const;
  bool device(unsigned major, unsigned minor, int depth) const;
  bool block(const std::string& name, int depth) const;
  bool anonymous(unsigned major, unsigned minor, int depth) const;
  bool btrfs(const std::string& source, int depth) const;
  bool overlay(const std::string& options, int depth) const;
  std::string diskOfPartition(const std::string& name) const;
  std::string mapperName(const std::string& name) const;

  std::string sys_;
  std::string proc_;
  DeviceOf deviceOf_;
};

}  // namespace jobcount
