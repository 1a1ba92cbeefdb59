// Whether a directory lies on a network file system mounted in a way known to lose or mix saves
// between workstations: locks that never reach the server (NFS `nolock` or `local_lock`, SMB
// `nobrl`, sshfs), or client caches that serve pages or attributes another workstation has changed
// since (SMB `cache=loose`; GlusterFS without direct I/O and zero attribute and entry timeouts in the
// kernel, or with a caching translator in its client graph). Read from the kernel's mount table and,
// for GlusterFS, from the client's description of itself in the mount's `.meta` directory. Only what
// is known to be unsafe is named; local disks and other file systems pass. Texts are Windows-1250.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zorw {

struct MountEntry {
  std::string mount_point;
  std::string type;     // "ext4", "nfs4", "cifs", "fuse.glusterfs", ...
  std::string options;  // comma-separated, as the mount table lists them
};

// The entry of a mount table (the text of /proc/self/mounts) that holds `path`, an absolute path
// without symlinks: of the entries with the longest mount point above it, the last one (it hides the
// earlier ones). Octal escapes of the table (\040 for a space) are decoded.
std::optional<MountEntry> MountHolding(const std::string& mounts, const std::string& path);

// Reads a file of the mount, named relative to its mount point; nullopt when it cannot be read.
using MountFileReader = std::function<std::optional<std::string>(const std::string& relative)>;

// Why a mount is not safe for a data disk that several workstations write; empty when nothing is
// known against it.
std::string UnsafeShareReason(const MountEntry& mount, const MountFileReader& read);

// The reason for the host directory `dir` on this system; empty when the directory is safe as far as
// can be told, or cannot be resolved.
std::string UnsafeShareReasonFor(const std::string& dir);

}  // namespace zorw
