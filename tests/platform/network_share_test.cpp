// The data disk's mount found in a mount table, and the mount configurations known to lose saves
// between workstations told apart from the safe ones.
#include "platform/network_share.h"

#include <gtest/gtest.h>

#include <map>

namespace zorw {
namespace {

// The order of the rows matters: /mnt/data appears twice, and the glusterfs row has to stay below
// the nfs4 one for the expected types to hold. The doubled backslash leaves the four characters
// \040 in the text, the mount table's octal escape for a space, so the lookup must decode it
// before it compares paths.
const char kMounts[] =
    "/dev/vda1 / ext4 rw,relatime 0 0\n"
    "server:/export /mnt/data nfs4 rw,vers=4.2,hard,local_lock=none 0 0\n"
    "server:/export /mnt/data/sub\\040dir nfs rw,vers=3,nolock,local_lock=all 0 0\n"
    "/dev/vdb1 /mnt/datastore ext4 rw 0 0\n"
    "host:/vol /mnt/data fuse.glusterfs rw,user_id=0,allow_other 0 0\n";

TEST(NetworkShareTest, TheLongestLastMountPointAboveThePathHoldsIt) {
  const struct {
    const char* path;
    const char* mount_point;
    const char* type;
  } cases[] = {
      {"/home/user", "/", "ext4"},
      {"/mnt/data", "/mnt/data", "fuse.glusterfs"},  // mounted later over the NFS share
      {"/mnt/data/QZorW/Data", "/mnt/data", "fuse.glusterfs"},
      {"/mnt/data/sub dir/x", "/mnt/data/sub dir", "nfs"},
      {"/mnt/datastore/x", "/mnt/datastore", "ext4"},  // a prefix of the name is no parent
  };
  for (const auto& c : cases) {
    const std::optional<MountEntry> mount = MountHolding(kMounts, c.path);
    // ASSERT, because the lines after it dereference the optional.
    ASSERT_TRUE(mount) << c.path;
    EXPECT_EQ(mount->mount_point, c.mount_point) << c.path;
    EXPECT_EQ(mount->type, c.type) << c.path;
  }
  // An empty table has not even a row for the root, so nothing holds the path.
  EXPECT_FALSE(MountHolding("", "/x"));
  // The path is the mount point itself, asked for with a real space, and the options come back as
  // the one unsplit string of that row.
  EXPECT_EQ(MountHolding(kMounts, "/mnt/data/sub dir")->options, "rw,vers=3,nolock,local_lock=all");
}

// The client graph of a volume with the caching translators removed, as .meta shows it.
const char kSafeVolfile[] =
    "volume v-client-0\n    type protocol/client\n    option remote-host 127.0.0.2\nend-volume\n\n"
    "volume v-dht\n    type cluster/distribute\n    subvolumes v-client-0\nend-volume\n\n"
    "volume v-io-threads\n    type performance/io-threads\n    subvolumes v-dht\nend-volume\n\n"
    "volume v\n    type debug/io-stats\n    subvolumes v-io-threads\nend-volume\n";
// The command line sits inside quotes as a JSON value here, while the cases further down pass it
// bare, so the search for options has to cope with both.
const char kSafeCmdline[] =
    "{ \n  \"Cmdlinestr\": \"/usr/sbin/glusterfs --direct-io-mode=enable --attribute-timeout=0 "
    "--entry-timeout=0 --negative-timeout=0 --process-name fuse --volfile-server=h --volfile-id=/v "
    "/mnt\"\n}\n";

// Puts a map in place of the mounted directory: a relative path missing from the map reads as a
// file that is not there. The map is captured by reference, so the reader must not be used after
// this call.
std::string ReasonFor(const MountEntry& mount, const std::map<std::string, std::string>& files) {
  return UnsafeShareReason(mount, [&](const std::string& relative) -> std::optional<std::string> {
    const auto it = files.find(relative);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

// The file map is empty for these types, so the verdict rests on type and options alone. For nfs,
// local_lock=none passes while posix and all do not; fuse.sshfs is refused with options that
// mention neither locks nor caches.
TEST(NetworkShareTest, LocksThatStayOnTheClientAndLooseCachesAreUnsafe) {
  const struct {
    const char* type;
    const char* options;
    bool unsafe;
  } cases[] = {
      {"ext4", "rw,relatime", false},
      {"nfs4", "rw,vers=4.2,hard,local_lock=none", false},
      {"nfs", "rw,vers=3,nolock,local_lock=all", true},
      {"nfs4", "rw,vers=4.1,local_lock=posix", true},
      {"cifs", "rw,vers=3.1.1,cache=strict", false},
      {"cifs", "rw,vers=3.1.1,nobrl", true},
      {"smb3", "rw,cache=loose", true},
      {"fuse.sshfs", "rw,user_id=0", true},
  };
  for (const auto& c : cases) {
    const std::string reason = ReasonFor({"/mnt", c.type, c.options}, {});
    // The returned text is verdict and explanation in one: empty means safe.
    EXPECT_EQ(!reason.empty(), c.unsafe) << c.type << " " << c.options << ": " << reason;
  }
}

TEST(NetworkShareTest, AGlusterMountIsSafeOnlyWithDirectIoZeroTimeoutsAndNoCachingTranslator) {
  const MountEntry gluster{"/mnt", "fuse.glusterfs", "rw,allow_other"};
  // The safe graph contains performance/io-threads, so a translator is not condemned just for
  // being of the performance kind.
  EXPECT_EQ(
      ReasonFor(gluster, {{".meta/cmdline", kSafeCmdline}, {".meta/graphs/active/volfile", kSafeVolfile}}),
      "");
  const std::string with_cache = std::string(kSafeVolfile) +
                                 "volume v-quick-read\n    type performance/quick-read\nend-volume\n" +
                                 "volume v-md-cache\n    type performance/md-cache\nend-volume\n";
  // The reason spells the translator with a dot where the volfile has a slash.
  EXPECT_NE(ReasonFor(gluster, {{".meta/cmdline", kSafeCmdline}, {".meta/graphs/active/volfile", with_cache}})
                .find("performance.quick-read"),
            std::string::npos);
  // The graph stays the safe one in these cases, so the complaint must come from the command line.
  // An option counts as wrong both when it is absent and when it has another value, as with auto
  // or a timeout of 1. The search is for a substring, so the reason may name further options too.
  const struct {
    const char* cmdline;
    const char* missing;
  } mounts[] = {
      {"/usr/sbin/glusterfs --attribute-timeout=0 --entry-timeout=0 --volfile-id=/v /mnt", "direct-io-mode"},
      {"/usr/sbin/glusterfs --direct-io-mode=auto --attribute-timeout=0 --entry-timeout=0 /mnt",
       "direct-io-mode"},
      {"/usr/sbin/glusterfs --direct-io-mode=enable --entry-timeout=0 /mnt", "attribute-timeout"},
      {"/usr/sbin/glusterfs --direct-io-mode=enable --attribute-timeout=1 --entry-timeout=0 /mnt",
       "attribute-timeout"},
      {"/usr/sbin/glusterfs --direct-io-mode enable --attribute-timeout 0 /mnt", "entry-timeout"},
  };
  for (const auto& m : mounts) {
    const std::string reason =
        ReasonFor(gluster, {{".meta/cmdline", m.cmdline}, {".meta/graphs/active/volfile", kSafeVolfile}});
    EXPECT_NE(reason.find(m.missing), std::string::npos) << m.cmdline << ": " << reason;
  }
  // A client that does not describe itself cannot be vouched for.
  EXPECT_NE(ReasonFor(gluster, {}), "");
  // A local directory is read as it is: no .meta, no warning.
  EXPECT_EQ(UnsafeShareReasonFor("/"), "");
}

}  // namespace
}  // namespace zorw
