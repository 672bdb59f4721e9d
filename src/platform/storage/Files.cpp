#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace eng::files {

namespace testing {
bool FailBeforeRename = false;
}

namespace {

std::string Reason(int err) { return std::strerror(err); }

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
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
         std::to_string(ticks % 1000000007ULL);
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

}  // namespace

bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + Reason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = "cannot read " + path + ": it is a folder, not a file";
    return false;
  }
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
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

bool WriteAllBytes(const std::string& path, const void* data, size_t size, std::string& error) {
  if (path.empty()) {
    error = "cannot write a file with an empty name";
    return false;
  }
  if (DirectoryExists(path)) {
    error = "cannot write " + path + ": a folder of that name is in the way";
    return false;
  }
  std::string temp;
  int fd = -1;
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
  bool ok = WriteFully(fd, static_cast<const uint8_t*>(data), size, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && testing::FailBeforeRename) {
    err = EIO;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = WriteFailure(path, err);
    return false;
  }
  SyncFolder(ParentPath(path));
  return true;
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
    if (err != EEXIST && err != ENOTDIR && part != path) reason += " (at " + part + ")";
    error = std::string("cannot create the ") + what + " " + path + ": " + reason;
    return false;
  }
  return true;
}

bool DeleteFile(const std::string& path, std::string& error) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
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
