// The job count: what auto gives, and how the Linux judge reads a kernel's
// device and mount views, here fake ones made in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "jobcount.h"
#include "jobcount_sysfs.h"

namespace fs = std::filesystem;
using jobcount::PathDevice;

TEST(JobCount, AutoIsTheProcessorsUpToEightWhenNoPathSeeks) {
  struct Row {
    int processors;
    std::vector<std::string> paths;
    int expected;
  };
  const Row rows[] = {
      {12, {"fast"}, 8},         {3, {"fast", "fast"}, 3}, {1, {"fast"}, 1},
      {12, {"fast", "slow"}, 1}, {12, {"slow"}, 1},        {12, {}, 8},
  };
  for (const Row& row : rows) {
    std::vector<std::string> asked;
    int got = autoJobCountWith(row.paths, row.processors, [&](const std::string& path) {
      asked.push_back(path);
      return path == "fast" || path.empty();
    });
    EXPECT_EQ(got, row.expected) << row.processors << " processors, " << row.paths.size()
                                 << " paths";
    if (row.paths.empty() && row.processors > 1) {
      // No path at all is the current directory.
      EXPECT_EQ(asked, std::vector<std::string>{""});
    }
  }
}

TEST(JobCount, AnExplicitCountIsCappedAtTheProcessors) {
  int n = processorCount();
  ASSERT_GE(n, 1);
  EXPECT_EQ(cappedJobCount(1), 1);
  EXPECT_EQ(cappedJobCount(kJobsMost), n);
  EXPECT_EQ(cappedJobCount(n), n);
}

TEST(JobCount, AutoOnAPathWhereNothingExistsIsOne) {
  EXPECT_EQ(autoJobCount({"no-such-folder-here/nor-this/x.txt"}), 1);
}

// A machine's /sys and /proc in a temporary folder, with the devices that the
// paths of the table lie on.
class FakeKernel : public ::testing::Test {
 protected:
  void SetUp() override {
    // sysfs names its devices MAJ:MIN, which Windows reads as a drive.
    if (fs::path("8:1").has_root_name()) GTEST_SKIP() << "no folder can be named 8:1 here";
    root_ =
        fs::temp_directory_path() /
        ("jobcount-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root_);
    disk("sda", 8, 0, "1", "sd");  // SATA, rotating
    partition("sda", "sda1", 8, 1);
    disk("sdb", 8, 16, "0", "sd");  // SATA, no seek cost
    disk("nvme0n1", 259, 0, "0", "nvme");
    partition("nvme0n1", "nvme0n1p2", 259, 2);
    disk("vda", 254, 0, "1", "virtio_blk");     // virtio: its flag says 1
    disk("xvda", 202, 0, "1", "");              // Xen, by its name
    disk("disk9", 254, 16, "1", "virtio_blk");  // virtio, by its driver
    disk("sr0", 11, 0, "0", "sr");
    write("sys/block/sr0/device/type", "5\n");  // a CD-ROM
    disk("nbd0", 43, 0, "0", "");               // a network block device
    holder("dm-0", 253, 0, {"nvme0n1p2", "sda1"});
    holder("dm-1", 253, 1, {"nvme0n1", "sdb"});
    write("sys/block/dm-1/dm/name", "fast\n");
    holder("dm-2", 253, 2, {"dm-2"});  // leads back to itself
    holder("md0", 9, 0, {"nvme0n1p2", "vda"});
    loop("loop0", 7, 0, "/images/fast.img");
    loop("loop1", 7, 1, "/images/slow.img");
    loop("loop2", 7, 2, "");  // not attached
    write("sys/fs/btrfs/aaaa/devices/sdb", "");
    write("sys/fs/btrfs/aaaa/devices/nvme0n1", "");
    write("sys/fs/btrfs/bbbb/devices/nvme0n1p2", "");
    write("sys/fs/btrfs/bbbb/devices/sda1", "");
    mount(30, "tmpfs", "tmpfs", "rw,size=10m");
    mount(31, "btrfs", "/dev/sdb", "rw,space_cache");
    mount(32, "btrfs", "/dev/nvme0n1p2", "rw");
    mount(33, "btrfs", "/dev/mapper/fast", "rw");
    mount(34, "overlay", "overlay", "rw,lowerdir=/layers/a:/layers/b,upperdir=/layers/up");
    mount(35, "overlay", "overlay", "rw,lowerdir=/layers/a:/layers/slow,upperdir=/layers/up");
    mount(36, "nfs4", "server:/export", "rw,vers=4.2");
    mount(37, "fuse.sshfs", "host:", "rw,user_id=0");
    mount(39, "overlay", "overlay", "rw,lowerdir=/layers/with\\040blank,upperdir=/layers/up");
    const std::pair<const char*, PathDevice> paths[] = {
        {"/p/sata", {8, 1}},
        {"/p/sata-ssd", {8, 16}},
        {"/p/nvme", {259, 2}},
        {"/p/virtio", {254, 0}},
        {"/p/xen", {202, 0}},
        {"/p/virtio-driver", {254, 16}},
        {"/p/cdrom", {11, 0}},
        {"/p/nbd", {43, 0}},
        {"/p/dm-mixed", {253, 0}},
        {"/p/dm-fast", {253, 1}},
        {"/p/dm-cycle", {253, 2}},
        {"/p/md", {9, 0}},
        {"/p/loop-fast", {7, 0}},
        {"/p/loop-slow", {7, 1}},
        {"/p/loop-unattached", {7, 2}},
        {"/p/unknown", {8, 99}},
        {"/p/shm", {0, 25, true}},
        {"/p/tmpfs", {0, 30}},
        {"/p/btrfs-fast", {0, 31}},
        {"/p/btrfs-mixed", {0, 32}},
        {"/p/btrfs-mapper", {0, 33}},
        {"/p/overlay", {0, 34}},
        {"/p/overlay-slow", {0, 35}},
        {"/p/nfs", {0, 36}},
        {"/p/sshfs", {0, 37}},
        {"/p/anonymous", {0, 38}},
        {"/p/overlay-blank", {0, 39}},
        {"/images/fast.img", {259, 2}},
        {"/images/slow.img", {8, 1}},
        {"/layers/a", {259, 0}},
        {"/layers/b", {254, 0}},
        {"/layers/up", {8, 16}},
        {"/layers/slow", {8, 0}},
        {"/layers/with blank", {259, 2}},
        {".", {254, 0}},
    };
    for (const auto& [path, dev] : paths) devices_[path] = dev;
  }

  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  void write(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  void node(const std::string& name, int major, int minor) {
    std::string number = std::to_string(major) + ":" + std::to_string(minor);
    write("sys/dev/block/" + number + "/uevent", "MAJOR=" + std::to_string(major) +
                                                     "\nMINOR=" + std::to_string(minor) +
                                                     "\nDEVNAME=" + name + "\n");
  }
  void disk(const std::string& name, int major, int minor, const std::string& rotational,
            const std::string& driver) {
    node(name, major, minor);
    write("sys/block/" + name + "/queue/rotational", rotational + "\n");
    if (!driver.empty()) write("sys/block/" + name + "/device/uevent", "DRIVER=" + driver + "\n");
  }
  void partition(const std::string& disk, const std::string& name, int major, int minor) {
    node(name, major, minor);
    write("sys/block/" + disk + "/" + name + "/partition", "1\n");
  }
  // Device mapper and md: their own flag says 0 whatever lies under them.
  void holder(const std::string& name, int major, int minor, std::vector<std::string> slaves) {
    disk(name, major, minor, "0", "");
    for (const std::string& s : slaves)
      fs::create_directories(root_ / "sys/block" / name / "slaves" / s);
  }
  void loop(const std::string& name, int major, int minor, const std::string& backing) {
    disk(name, major, minor, "0", "");
    write("sys/block/" + name + "/loop/backing_file", backing.empty() ? "" : backing + "\n");
  }
  void mount(int minor, const std::string& type, const std::string& source,
             const std::string& options) {
    mountinfo_ += std::to_string(minor) + " 1 0:" + std::to_string(minor) + " / /m" +
                  std::to_string(minor) + " rw,relatime shared:1 - " + type + " " + source + " " +
                  options + "\n";
    write("proc/self/mountinfo", mountinfo_);
  }

  bool judge(const std::string& path) {
    jobcount::SeekCostJudge j((root_ / "sys").string(), (root_ / "proc").string(),
                              [&](const std::string& p) -> std::optional<PathDevice> {
                                auto it = devices_.find(p);
                                if (it == devices_.end()) return std::nullopt;
                                return it->second;
                              });
    return j.pathWithoutSeekCost(path);
  }

  fs::path root_;
  std::string mountinfo_;
  std::map<std::string, PathDevice> devices_;
};

TEST_F(FakeKernel, JudgesEachKindOfDevice) {
  const std::pair<const char*, bool> rows[] = {
      {"/p/sata", false},          // a partition of a rotating disk
      {"/p/sata-ssd", true},       // rotational 0
      {"/p/nvme", true},           // a partition of a disk of rotational 0
      {"/p/virtio", true},         // virtio reports 1 and still counts
      {"/p/xen", true},            // so does a Xen disk
      {"/p/virtio-driver", true},  // virtio known by its driver, not its name
      {"/p/cdrom", false},         // optical, whatever its flag
      {"/p/nbd", false},           // over the network
      {"/p/dm-mixed", false},      // device mapper over two disks, one rotating
      {"/p/dm-fast", true},        // device mapper over two without seek cost
      {"/p/dm-cycle", false},      // a tree that leads back to itself
      {"/p/md", true},             // md over a partition and a virtio disk
      {"/p/loop-fast", true},      // a loop device by its backing file
      {"/p/loop-slow", false},     //
      {"/p/loop-unattached", false},
      {"/p/unknown", false},       // a device that sysfs does not show
      {"/p/shm", true},            // a memory file system by its type
      {"/p/tmpfs", true},          // and by its mount line
      {"/p/btrfs-fast", true},     // btrfs by all of its devices
      {"/p/btrfs-mixed", false},   //
      {"/p/btrfs-mapper", true},   // btrfs named by /dev/mapper
      {"/p/overlay", true},        // overlay by all of its layers
      {"/p/overlay-slow", false},  //
      {"/p/overlay-blank", true},  // a layer whose name holds an escaped blank
      {"/p/nfs", false},           // network file systems
      {"/p/sshfs", false},         // FUSE
      {"/p/anonymous", false},     // no mount line
      {"/p/nvme/*.txt", true},     // a pattern by its directory
      {"/p/nvme/new.txt", true},   // a name not there yet
      {"/p/sata/*.txt", false},    //
      {"/nowhere/at/all", false},  // nothing that exists
      {"", true},                  // the current directory
  };
  for (const auto& [path, expected] : rows) EXPECT_EQ(judge(path), expected) << path;
}

TEST_F(FakeKernel, WithoutTheKernelsViewsNothingCanBeTold) {
  fs::remove_all(root_ / "sys");
  fs::remove_all(root_ / "proc");
  for (const char* path : {"/p/nvme", "/p/virtio", "/p/tmpfs", "/p/overlay"})
    EXPECT_FALSE(judge(path)) << path;
  EXPECT_TRUE(judge("/p/shm"));  // the file system's type alone says it
}
