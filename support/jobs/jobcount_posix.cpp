// The job count on Linux: the processors of the affinity mask, and the
// kernel's word on the devices under the paths (jobcount_sysfs.h).
#include <sched.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "jobcount.h"
#include "jobcount_sysfs.h"

namespace {

// statfs's f_type of the memory file systems.
constexpr unsigned long kTmpfsMagic = 0x01021994;
constexpr unsigned long kRamfsMagic = 0x858458f6;

std::optional<jobcount::PathDevice> deviceOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  jobcount::PathDevice dev;
  dev.major = major(st.st_dev);
  dev.minor = minor(st.st_dev);
  struct statfs fsinfo;
  if (statfs(path.c_str(), &fsinfo) == 0) {
    unsigned long type = static_cast<unsigned long>(fsinfo.f_type);
    dev.inMemory = type == kTmpfsMagic || type == kRamfsMagic;
  }
  return dev;
}

}  // namespace

int processorCount() {
  // The mask grows until it holds every processor that the system may have.
  for (int size = 1024; size <= (1 << 20); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (!set) break;
    size_t bytes = CPU_ALLOC_SIZE(size);
    CPU_ZERO_S(bytes, set);
    int got = sched_getaffinity(0, bytes, set);
    int n = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
    CPU_FREE(set);
    if (got == 0) return n > 0 ? n : 1;
    if (errno != EINVAL) break;
  }
  long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

int autoJobCount(const std::vector<std::string>& paths) {
  jobcount::SeekCostJudge judge("/sys", "/proc", deviceOf);
  return autoJobCountWith(paths, processorCount(),
                          [&](const std::string& path) { return judge.pathWithoutSeekCost(path); });
}
