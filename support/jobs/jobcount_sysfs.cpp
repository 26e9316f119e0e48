// The seek-cost judge over the kernel's device and mount views (see the header).
#include "jobcount_sysfs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace jobcount {
namespace {

namespace fs = std::filesystem;

// Device mapper, md, loop and overlay layers nest; a tree deeper than this
// (or one that leads back to itself) cannot be told.
constexpr int kDeepest = 8;

// The first line of a file without its line end, or nothing.
std::optional<std::string> firstLine(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
  std::fclose(f);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The value of "KEY=value" in a file of such lines (a uevent), or "".
std::string ueventValue(const std::string& path, const std::string& key) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string value;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.compare(0, key.size() + 1, key + "=") == 0) {
      value = line.substr(key.size() + 1);
      break;
    }
  }
  std::fclose(f);
  return value;
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The names in a folder, sorted (none when it cannot be read).
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A virtual disk (virtio, Xen): its rotational flag tells nothing of the medium.
bool virtualDisk(const std::string& name, const std::string& dir) {
  auto named = [&](const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    return startsWith(name, prefix) && name.size() > n && name[n] >= 'a' && name[n] <= 'z';
  };
  if (named("vd") || named("xvd")) return true;
  std::string driver = ueventValue(dir + "/device/uevent", "DRIVER");
  return driver == "virtio_blk" || driver == "vbd";
}

// Network block devices and optical drives, whatever their flags say.
bool seeksAlways(const std::string& name, const std::string& dir) {
  for (const char* prefix : {"nbd", "rbd", "drbd", "sr"})
    if (startsWith(name, prefix)) return true;
  return firstLine(dir + "/device/type").value_or("") == "5";  // a SCSI CD-ROM
}

// A text of mountinfo with its octal escapes (\040 for a blank) undone.
std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
        text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
      out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                      (text[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The directory part of a path that does not exist ("." for a bare name).
std::string parentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SeekCostJudge::SeekCostJudge(std::string sysRoot, std::string procRoot, DeviceOf deviceOf)
    : sys_(std::move(sysRoot)), proc_(std::move(procRoot)), deviceOf_(std::move(deviceOf)) {}

bool SeekCostJudge::pathWithoutSeekCost(const std::string& path) const {
  std::string p = path.empty() ? "." : path;
  if (!deviceOf_(p)) p = parentOf(p);
  return existingPath(p, 0);
}

bool SeekCostJudge::existingPath(const std::string& path, int depth) const {
  if (depth > kDeepest) return false;
  std::optional<PathDevice> dev = deviceOf_(path);
  if (!dev) return false;
  return dev->inMemory || device(dev->major, dev->minor, depth);
}

bool SeekCostJudge::device(unsigned major, unsigned minor, int depth) const {
  if (major == 0) return anonymous(major, minor, depth);
  std::string number = std::to_string(major) + ":" + std::to_string(minor);
  std::string name = ueventValue(sys_ + "/dev/block/" + number + "/uevent", "DEVNAME");
  return !name.empty() && block(name, depth);
}

// A block device by its kernel name: a partition by its disk, device mapper
// and md by all of their slaves, a loop device by its backing file, a disk
// by its kind and its rotational flag.
bool SeekCostJudge::block(const std::string& name, int depth) const {
  if (depth > kDeepest || name.empty() || name.find('/') != std::string::npos) return false;
  std::string dir = sys_ + "/block/" + name;
  if (!isDirectory(dir)) {
    std::string disk = diskOfPartition(name);
    return !disk.empty() && block(disk, depth + 1);
  }
  if (isDirectory(dir + "/loop")) {
    std::optional<std::string> backing = firstLine(dir + "/loop/backing_file");
    return backing && !backing->empty() && existingPath(*backing, depth + 1);
  }
  std::vector<std::string> slaves = entries(dir + "/slaves");
  if (!slaves.empty()) {
    return std::all_of(slaves.begin(), slaves.end(),
                       [&](const std::string& s) { return block(s, depth + 1); });
  }
  if (startsWith(name, "dm-") || startsWith(name, "md")) return false;  // nothing under it
  if (seeksAlways(name, dir)) return false;
  if (virtualDisk(name, dir)) return true;
  return firstLine(dir + "/queue/rotational").value_or("") == "0";
}

// The disk whose folder holds the partition's (sys/block/<disk>/<name>).
std::string SeekCostJudge::diskOfPartition(const std::string& name) const {
  for (const std::string& disk : entries(sys_ + "/block"))
    if (isDirectory(sys_ + "/block/" + disk + "/" + name)) return disk;
  return "";
}

// The kernel name (dm-N) of a device mapper device named by /dev/mapper/<name>.
std::string SeekCostJudge::mapperName(const std::string& name) const {
  for (const std::string& disk : entries(sys_ + "/block"))
    if (startsWith(disk, "dm-") && firstLine(sys_ + "/block/" + disk + "/dm/name") == name)
      return disk;
  return name;
}

// A file system without a device number of its own (btrfs, overlay, network
// and FUSE file systems, memory file systems), by its line in mountinfo:
// "ID PARENT MAJ:MIN ROOT POINT OPTIONS [TAGS...] - TYPE SOURCE SUPEROPTIONS".
bool SeekCostJudge::anonymous(unsigned major, unsigned minor, int depth) const {
  std::FILE* f = std::fopen((proc_ + "/self/mountinfo").c_str(), "rb");
  if (!f) return false;
  std::string number = std::to_string(major) + ":" + std::to_string(minor);
  std::vector<std::string> fields;
  std::string line;
  bool found = false;
  for (int c; !found && (c = std::fgetc(f)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    fields = split(line, ' ');
    line.clear();
    found = fields.size() > 2 && fields[2] == number;
  }
  if (!found && !line.empty()) {
    fields = split(line, ' ');
    found = fields.size() > 2 && fields[2] == number;
  }
  std::fclose(f);
  if (!found) return false;
  auto dash = std::find(fields.begin() + 3, fields.end(), "-");
  if (fields.end() - dash < 4) return false;
  const std::string& type = dash[1];
  if (type == "tmpfs" || type == "ramfs") return true;
  if (type == "btrfs") return btrfs(unescape(dash[2]), depth);
  if (type == "overlay") return overlay(dash[3], depth);
  return false;  // network, FUSE and the file systems not known here
}

// btrfs by all the devices of its file system (sys/fs/btrfs/<fsid>/devices),
// found by the device that mountinfo names; by that device alone otherwise.
bool SeekCostJudge::btrfs(const std::string& source, int depth) const {
  if (!startsWith(source, "/dev/")) return false;
  std::string name = source.substr(source.find_last_of('/') + 1);
  if (startsWith(source, "/dev/mapper/")) name = mapperName(name);
  std::string root = sys_ + "/fs/btrfs";
  for (const std::string& fsid : entries(root)) {
    std::vector<std::string> devices = entries(root + "/" + fsid + "/devices");
    if (std::find(devices.begin(), devices.end(), name) == devices.end()) continue;
    return std::all_of(devices.begin(), devices.end(),
                       [&](const std::string& d) { return block(d, depth + 1); });
  }
  return block(name, depth + 1);
}

// overlay by all of its layers (lowerdir, upperdir, datadir of its options).
bool SeekCostJudge::overlay(const std::string& options, int depth) const {
  std::vector<std::string> layers;
  for (const std::string& option : split(options, ',')) {
    size_t eq = option.find('=');
    if (eq == std::string::npos) continue;
    std::string key = option.substr(0, eq);
    std::string value = unescape(option.substr(eq + 1));
    if (key == "upperdir" || key == "lowerdir+" || key == "datadir+") {
      layers.push_back(value);
    } else if (key == "lowerdir") {
      // Layers are separated by ":"; "\:" is a colon of a name.
      std::string layer;
      for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
          layer.push_back(value[++i]);
        } else if (value[i] == ':') {
          layers.push_back(layer);
          layer.clear();
        } else {
          layer.push_back(value[i]);
        }
      }
      layers.push_back(layer);
    }
  }
  if (layers.empty()) return false;
  return std::all_of(layers.begin(), layers.end(), [&](const std::string& layer) {
    // A layer named relative to the folder of whoever mounted it cannot be found.
    return !layer.empty() && layer[0] == '/' && existingPath(layer, depth + 1);
  });
}

}  // namespace jobcount
