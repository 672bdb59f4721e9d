#pragma once
// Whole-file reads, crash-safe whole-file writes and a few folder helpers.
// Every failure returns false and a message that names the file and the reason,
// ready to be shown in the log as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::files {

// Reads a whole regular file (links are followed) of at most `maxBytes` bytes. Files come
// from players and designers: the file is opened without blocking, so a named pipe or a
// device never hangs the game; anything that is not a regular file is refused with what it
// is; and the limit is checked while reading, so /dev/zero or a growing file cannot make
// the game allocate without bound.
constexpr size_t kDefaultMaxReadBytes = 256u << 20;
bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                  size_t maxBytes = kDefaultMaxReadBytes);

// Empty for a regular file (after following links); otherwise what stands at the path,
// ready to follow its name in a message: "does not exist", "is a folder, not a file",
// "is a named pipe, not a file", "is a symbolic link to X, which does not exist",
// "is a loop of symbolic links", ...
std::string DescribeNonFile(const std::string& path);

// Atomic for regular files: the bytes go to a temporary file in the same folder (unnamed
// where the system allows, so even a killed game leaves nothing behind), are synced, and
// the temporary is renamed over the target. A crash or failure at any point leaves either
// the old file whole or the new one whole, never a mix.
// Only a regular file is ever replaced: a symbolic link is followed and the file it ends
// at is replaced (the link stays a link, even one whose target does not exist yet); a
// character device or a named pipe (/dev/null, /dev/stdout) is written in place, without
// blocking: a pipe nobody reads, or whose reader takes nothing for 5 seconds, fails the write;
// a read-only file, a folder, a block device or a socket is refused. The temporary's name is
// short, so a target with the longest name the system allows can be written.
bool WriteAllBytes(const std::string& path, const void* data, size_t size, std::string& error);
inline bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  return WriteAllBytes(path, bytes.data(), bytes.size(), error);
}

// Whether WriteAllBytes(path, ...) would be refused for what stands at the path or for its
// folder (checked before a long run whose result is written at its end); false with the
// message WriteAllBytes would give. A full disk is found only by the write.
bool CanWrite(const std::string& path, std::string& error);

// Removes the temporaries that a killed writer left in `folder` (named ones carry the
// writer's process id; only those of processes that are gone are removed). Run at start.
void RemoveStaleTemporaries(const std::string& folder);
// True for a name WriteAllBytes uses for its temporaries.
bool IsTemporaryName(const std::string& fileName);

bool FileExists(const std::string& path);       // a regular file (after following links)
bool DirectoryExists(const std::string& path);  // a folder (after following links)
// A folder this program may create files in (its permissions allow it).
bool IsWritableDirectory(const std::string& path);

// Creates the folder and any missing parents; an existing folder is fine. `what`
// names the folder in the message ("cannot create the data folder /x: ...").
bool CreateDirectory(const std::string& path, std::string& error, const char* what = "folder");

// A file that is already gone counts as deleted.
bool DeleteFile(const std::string& path, std::string& error);

// Joins with exactly one '/' between the parts; an empty part yields the other.
std::string JoinPath(const std::string& a, const std::string& b);

// The folder part of a path ("a/b/c" -> "a/b", "c" -> ".", "/c" -> "/").
std::string ParentPath(const std::string& path);

// Holds a file open for reading and writing while telling other programs that honour
// the lock (other copies of the game) that they may only read it. The lock is an
// open-file-description lock, so a second opener in the same process is refused too.
class SharedReadLock {
 public:
  SharedReadLock() = default;
  ~SharedReadLock() { Close(); }
  SharedReadLock(const SharedReadLock&) = delete;
  SharedReadLock& operator=(const SharedReadLock&) = delete;
  SharedReadLock(SharedReadLock&& other) noexcept;
  SharedReadLock& operator=(SharedReadLock&& other) noexcept;

  // The file must exist. A file held by another opener gives
  // "the file is in use by another program".
  bool OpenExisting(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

namespace testing {
// When set, WriteAllBytes fails just before the rename, as a full disk or a crash
// would, so tests can check that the old file survives and no temporary is left.
extern bool FailBeforeRename;
}  // namespace testing

}  // namespace eng::files
