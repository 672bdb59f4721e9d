#include "platform/storage/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/storage/SaveListener.h"

namespace eng::files {

namespace testing {
bool FailBeforeRename = false;
}

namespace {

std::string Reason(int err) { return std::strerror(err); }

// How long a pipe's or device's reader may take nothing before a write to it gives up.
constexpr auto kInPlaceWriteDeadline = std::chrono::seconds(5);

// Retries on EINTR and short writes, which a signal or a pipe can cause.
bool WriteFully(int fd, const uint8_t* p, size_t size, int& err) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A name no other writer (thread, process or earlier crashed run) is using; O_EXCL
// at open time settles any remaining race.
// The name starts like the target's (so a leftover tells what it was for) but short, so
// that a target whose name is as long as the system allows still gets a temporary.
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  size_t keep = std::min<size_t>(name.size(), 24);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  if (keep == 0) keep = std::min<size_t>(name.size(), 1);  // a name of one long character
  return folder + name.substr(0, keep) + ".tmp-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks % 1000000007ULL);
}

// Makes the rename itself durable. The new file is already in place when this runs,
// so a failure here is not reported as a failed write.
void SyncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

std::string WriteFailure(const std::string& path, int err) {
  std::string folder = ParentPath(path);
  if (err == ENOENT && !DirectoryExists(folder)) return "cannot write " + path + ": the folder " + folder + " does not exist";
  if (err == ENOTDIR) return "cannot write " + path + ": " + folder + " is not a folder";
  return "cannot write " + path + ": " + Reason(err);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string ReadLink(const std::string& path) {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
  if (n < 0) return {};
  buf.resize(static_cast<size_t>(n));
  return buf;
}

// Where a chain of symbolic links ends, for a chain whose last target does not exist yet
// (realpath() only resolves existing files). Empty when the chain is too long.
std::string FinalLinkTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string next = ReadLink(path);
    if (next.empty()) return {};
    path = next[0] == '/' ? next : JoinPath(ParentPath(path), next);
  }
  return {};
}

// Devices and pipes are written as they are: /dev/null swallows the bytes, a pipe passes
// them on. Opening without blocking means a pipe that nobody reads is an error, not a hang,
// and writing without blocking, with a deadline, means a reader that stops reading is one too.
bool WriteInPlace(const std::string& path, const void* data, size_t size, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ENXIO ? "cannot write " + path + ": it is a named pipe and nothing is reading it"
                           : "cannot write " + path + ": " + Reason(errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + kInPlaceWriteDeadline;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  int err = 0;
  bool stalled = false;
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n >= 0) {
      p += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      err = errno;
      break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd out{fd, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&out, 1, static_cast<int>(left.count())) == 0) {
      stalled = true;
      break;
    }
  }
  if (::close(fd) != 0 && err == 0 && !stalled && size == 0) err = errno;
  if (stalled) {
    error = "cannot write " + path + ": its reader took nothing for " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kInPlaceWriteDeadline).count()) +
            " seconds (" + std::to_string(size) + " bytes were not written)";
    return false;
  }
  if (err != 0) error = "cannot write " + path + ": " + Reason(err);
  return err == 0;
}

// Gives the unnamed temporary a name next to the target, ready for the rename.
bool NameTemporary(int fd, const std::string& temp, int& err) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  err = errno;
  return false;
}

bool ReplaceRegularFile(const std::string& path, const void* data, size_t size, std::string& error,
                        bool allowUnnamed = true) {
  std::string folder = ParentPath(path);
  std::string temp = TemporaryNameFor(path);
  // An unnamed file vanishes by itself if the game is killed while writing it; a named
  // temporary is the fallback where the file system has no unnamed ones.
#ifdef O_TMPFILE
  int fd = allowUnnamed ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644) : -1;
#else
  int fd = -1;
  (void)allowUnnamed;
#endif
  bool unnamed = fd >= 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryNameFor(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = WriteFailure(path, errno);
    return false;
  }
  // Keep the permissions the user gave the old file.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

  int err = 0;
  bool named = !unnamed;
  bool ok = WriteFully(fd, static_cast<const uint8_t*>(data), size, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (ok && testing::FailBeforeRename) {
    err = EIO;
    ok = false;
  }
  if (ok && unnamed && !NameTemporary(fd, temp, err)) {
    // Unnamed files but no way to name one (no /proc): write a named temporary instead.
    ::close(fd);
    return ReplaceRegularFile(path, data, size, error, false);
  }
  if (ok) named = true;
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    if (named) ::unlink(temp.c_str());
    error = WriteFailure(path, err);
    return false;
  }
  SyncFolder(folder);
  NotifySaved();
  return true;
}

}  // namespace

std::string DescribeNonFile(const std::string& path) {
  if (path.empty()) return "is an empty name";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return {};
    return std::string("is ") + KindOf(st.st_mode) + ", not a file";
  }
  int err = errno;
  if (err == ENOENT) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::string end = FinalLinkTarget(path);
      return "is a symbolic link to " + (end.empty() ? ReadLink(path) : end) + ", which does not exist";
    }
    return "does not exist";
  }
  if (err == ELOOP) return "is a loop of symbolic links";
  if (err == ENOTDIR) return "does not exist (a part of the path is not a folder)";
  if (err == ENAMETOOLONG) return "is a name too long for the system";
  return "cannot be reached: " + Reason(err);
}

bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error, size_t maxBytes) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    std::string what = err == ENOENT || err == ELOOP ? DescribeNonFile(path) : std::string();
    if (what == "does not exist") what.clear();  // the system's own words say it
    error = "cannot read " + path + ": " + (what.empty() ? Reason(err) : "it " + what);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    ::close(fd);
    error = "cannot read " + path + ": " +
            (st.st_mode != 0 ? std::string("it is ") + KindOf(st.st_mode) + ", not a file" : Reason(err));
    return false;
  }
  auto tooLarge = [&] {
    ::close(fd);
    out.clear();
    error = "cannot read " + path + ": the file is larger than " + std::to_string(maxBytes) +
            " bytes, the most accepted here";
    return false;
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge();
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  // Read to the end rather than trusting the size: files can grow or lie (/proc).
  uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      error = "cannot read " + path + ": " + Reason(err);
      return false;
    }
    if (n == 0) break;
    if (static_cast<size_t>(n) > maxBytes - out.size()) return tooLarge();
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

namespace {

enum class Target { kRefused, kInPlace, kReplace };

// Where a write to `path` goes, or why it is refused (in `error`).
Target ResolveTarget(const std::string& path, std::string& target, std::string& error) {
  if (path.empty()) {
    error = "cannot write a file with an empty name";
    return Target::kRefused;
  }
  target = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "cannot write " + path + ": a folder of that name is in the way";
      return Target::kRefused;
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Target::kInPlace;
    if (!S_ISREG(st.st_mode)) {
      error = "cannot write " + path + ": it is " + KindOf(st.st_mode) + "; only files are written";
      return Target::kRefused;
    }
    // Also refused when running as root, who could write it: the mode says keep it.
    if ((st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES)) {
      error = "cannot write " + path + ": the file is read-only";
      return Target::kRefused;
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char* real = ::realpath(path.c_str(), nullptr);
      if (real) {
        target = real;
        std::free(real);
      }
    }
  } else if (errno == ELOOP) {
    error = "cannot write " + path + ": it is a loop of symbolic links";
    return Target::kRefused;
  } else if (errno == ENOENT) {
    // A link to a file that does not exist yet: the file is made where the link points.
    std::string end = FinalLinkTarget(path);
    if (end.empty()) {
      error = "cannot write " + path + ": it is a loop of symbolic links";
      return Target::kRefused;
    }
    target = end;
  }
  return Target::kReplace;
}

}  // namespace

bool WriteAllBytes(const std::string& path, const void* data, size_t size, std::string& error) {
  std::string target;
  switch (ResolveTarget(path, target, error)) {
    case Target::kRefused: return false;
    case Target::kInPlace: return WriteInPlace(path, data, size, error);
    case Target::kReplace: break;
  }
  if (!ReplaceRegularFile(target, data, size, error)) {
    if (target != path) error += " (the file " + path + " links to)";
    return false;
  }
  return true;
}

bool CanWrite(const std::string& path, std::string& error) {
  std::string target;
  Target kind = ResolveTarget(path, target, error);
  if (kind != Target::kReplace) return kind == Target::kInPlace;
  std::string folder = ParentPath(target);
  if (!DirectoryExists(folder)) {
    error = WriteFailure(target, files::FileExists(folder) ? ENOTDIR : ENOENT);
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = WriteFailure(target, errno);
    return false;
  }
  return true;
}

bool IsTemporaryName(const std::string& name) {
  size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return false;
  int dashes = 0;
  for (size_t i = at + 5; i < name.size(); ++i) {
    if (name[i] == '-') ++dashes;
    else if (name[i] < '0' || name[i] > '9') return false;
  }
  return dashes == 2 && name.back() != '-';
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (!IsTemporaryName(name)) continue;
    long pid = std::strtol(name.c_str() + name.rfind(".tmp-") + 5, nullptr, 10);
    // A writer that is still running (another copy of the game) keeps its temporary.
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableDirectory(const std::string& path) {
  return DirectoryExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool CreateDirectory(const std::string& path, std::string& error, const char* what) {
  if (path.empty()) {
    error = std::string("cannot create the ") + what + ": no folder name given";
    return false;
  }
  if (DirectoryExists(path)) return true;
  // Create each missing level from the top down; a level another process creates
  // meanwhile (EEXIST) is fine as long as it is a folder.
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    std::string part = path.substr(0, pos);
    if (part.empty() || part == "/") continue;
    if (::mkdir(part.c_str(), 0755) == 0) continue;
    int err = errno;
    if (err == EEXIST && DirectoryExists(part)) continue;
    std::string reason = (err == EEXIST || err == ENOTDIR) ? "a file named " + part + " is in the way" : Reason(err);
    // A link that leads nowhere or round in a circle is not a file in the way: say what it is.
    struct stat link {};
    if (err == EEXIST && ::lstat(part.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      std::string what = DescribeNonFile(part);
      if (what != "is a folder, not a file") reason = part + " " + what;
    }
    if (err != EEXIST && err != ENOTDIR && part != path) reason += " (at " + part + ")";
    error = std::string("cannot create the ") + what + " " + path + ": " + reason;
    return false;
  }
  return true;
}

bool DeleteFile(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0) {
    NotifySaved();
    return true;
  }
  if (errno == ENOENT) return true;
  error = "cannot delete " + path + ": " + Reason(errno);
  return false;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  size_t end = a.find_last_not_of('/');
  std::string head = end == std::string::npos ? "" : a.substr(0, end + 1);
  size_t start = b.find_first_not_of('/');
  std::string tail = start == std::string::npos ? "" : b.substr(start);
  return head + "/" + tail;
}

std::string ParentPath(const std::string& path) {
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? "." : "/";
  size_t slash = path.rfind('/', end);
  if (slash == std::string::npos) return ".";
  size_t keep = path.find_last_not_of('/', slash);
  return keep == std::string::npos ? "/" : path.substr(0, keep + 1);
}

SharedReadLock::SharedReadLock(SharedReadLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

SharedReadLock& SharedReadLock::operator=(SharedReadLock&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool SharedReadLock::OpenExisting(const std::string& path, std::string& error) {
  Close();
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + Reason(errno);
    return false;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however long it grows
#ifdef F_OFD_SETLK
  int rc = ::fcntl(fd, F_OFD_SETLK, &lock);
#else
  int rc = ::fcntl(fd, F_SETLK, &lock);
#endif
  if (rc != 0) {
    int err = errno;
    ::close(fd);
    if (err == EACCES || err == EAGAIN)
      error = "cannot open " + path + ": the file is in use by another program";
    else
      error = "cannot lock " + path + ": " + Reason(err);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void SharedReadLock::Close() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
  fd_ = -1;
  path_.clear();
}

}  // namespace eng::files
