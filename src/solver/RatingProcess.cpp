/*
 * Runs a rating as a child process and gathers its answer through a pipe. Start writes the level
 * to a temporary file, spawns the binary with its output joined to the pipe and moves the state to
 * Running. Repeated Poll calls drain the pipe, HandleLine turns whole lines into figures, and once
 * the output has closed and the child has been waited for, Finish settles on Done or Failed.
 * Cancel, also run by Start and the destructor, kills and waits for the child, closes the pipe and
 * deletes the file.
 */
#include "solver/RatingProcess.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#endif

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace bubble {

RatingProcess::~RatingProcess() { Cancel(); }

#if defined(__EMSCRIPTEN__)

bool RatingProcess::Available() { return false; }
// Sets Failed as well as returning false, so a caller that only polls sees the outcome too.
bool RatingProcess::Start(const std::vector<uint8_t>&, int32_t, std::string& error) {
  pid_ = fd_ = -1;
  gotResult_ = false;
  error = error_ = "rating needs the desktop game";
  state_ = State::Failed;
  return false;
}
RatingProcess::State RatingProcess::Poll() { return state_; }
void RatingProcess::Cancel() {}
void RatingProcess::Reap(bool) {}
void RatingProcess::HandleLine(const std::string&) {}
void RatingProcess::Finish(int) {}
void RatingProcess::RemoveFile() {}

#else

bool RatingProcess::Available() { return true; }

namespace {

constexpr size_t kMaxLine = 4096;  // a child that writes endless text is not read forever

std::string RunningBinary() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so the string is built from the returned length.
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// write may take only part of the data, so the loop goes on from where the last call stopped.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool RatingProcess::Start(const std::vector<uint8_t>& levelPng, int32_t seeds, std::string& error) {
  Cancel();
  done_ = wins_ = shots_ = quick_ = left_ = 0;
  total_ = seeds;
  gotResult_ = false;
  pending_.clear();
  lastOther_.clear();
  error_.clear();
  // Failed holds through every early return below; only a successful spawn changes it to Running.
  state_ = State::Failed;
  const std::string exe = executable.empty() ? RunningBinary() : executable;
  if (exe.empty()) {
    error = error_ = "the game's own binary cannot be found";
    return false;
  }

  // A private file: made with a fresh name and mode 0600, never an existing path.
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "bubblecomb-rate-XXXXXX.png").string();
  if (ec) tmpl = "/tmp/bubblecomb-rate-XXXXXX.png";
  // The 4 is the length of ".png", which must stay after the X's; mkstemps writes the chosen name
  // back into tmpl.
  const int file = ::mkstemps(tmpl.data(), 4);
  if (file < 0) {
    error = error_ = std::string("cannot write a temporary level file: ") + std::strerror(errno);
    return false;
  }
  file_ = tmpl;
  const bool written = WriteAll(file, levelPng);
  ::close(file);
  if (!written) {
    error = error_ = "cannot write the temporary level file " + file_;
    RemoveFile();
    return false;
  }

  int fds[2];
  // Close-on-exec drops both original pipe ends in the child; the copies made by dup2 on 1 and 2
  // lose the flag and stay open.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = error_ = std::string("cannot make a pipe: ") + std::strerror(errno);
    RemoveFile();
    return false;
  }
  // The child writes its lines and any complaint into the pipe; it reads nothing.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The game's open files (its preferences database, its sound device) stay the game's.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  const std::string seedText = std::to_string(seeds);
  std::vector<std::string> args = {exe, "--rate-level", file_, "--seeds", seedText, "--progress"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // argv points into the strings of args, so args must be complete before this loop and outlive
  // the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // No shell: the path and the file name are arguments, never parsed.
  const int rc = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next: while it stayed open, Poll would never see the end of
  // the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // posix_spawn returns the error number itself, so rc is used here and not errno.
  if (rc != 0) {
    ::close(fds[0]);
    error = error_ = "cannot start " + exe + ": " + std::strerror(rc);
    RemoveFile();
    return false;
  }
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  fd_ = fds[0];
  state_ = State::Running;
  return true;
}

RatingProcess::State RatingProcess::Poll() {
  if (state_ != State::Running) return state_;
  if (fd_ >= 0) {
    char buf[1024];
    for (;;) {
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0) {
        // A read can end mid-line: "progr" waits in pending_ until a later "ess 3 20" and newline
        // complete it, giving 3 of 20 games done.
        for (ssize_t k = 0; k < n; ++k) {
          if (buf[k] == '\n') {
            HandleLine(pending_);
            pending_.clear();
          } else if (pending_.size() < kMaxLine) {
            pending_ += buf[k];
          }
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // The pipe is non-blocking, so this means only that it is empty for now.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return state_;
      // The end of the output: the child has finished or died.
      if (!pending_.empty()) HandleLine(pending_);
      pending_.clear();
      ::close(fd_);
      fd_ = -1;
      break;
    }
  }
  int status = 0;
  // With fd_ already -1, later polls come straight here until the child has exited.
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return state_;  // its output is closed; it is still on its way out
  // Once waited for, the number may belong to another process, so Reap must not signal it.
  pid_ = -1;
  Finish(r == -1 ? -1 : status);
  return state_;
}

void RatingProcess::HandleLine(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  int32_t a = 0, b = 0, c = 0;
  if (word == "progress" && (in >> a >> b)) {
    done_ = a;
    total_ = b;
  } else if (word == "result" && (in >> a >> b >> c)) {
    // "result 14 20 31" means 14 wins in 20 games and 31 shots.
    wins_ = a;
    total_ = b;
    done_ = b;
    shots_ = c;
    // Later figures (the quickest quarter, the best lost try) are read when the child has them.
    if (in >> a) quick_ = a;
    if (in >> a) left_ = a;
    gotResult_ = true;
  } else if (!line.empty()) {
    // Only the latest unrecognised line is kept, as the likely reason if the rating fails.
    lastOther_ = line;
  }
}

void RatingProcess::Finish(int status) {
  RemoveFile();
  // A result counts only with exit code 0; -1 means waitpid itself failed and holds no status to
  // decode.
  const bool exited = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (exited && gotResult_) {
    state_ = State::Done;
    return;
  }
  state_ = State::Failed;
  const std::string prefix = "bubblecomb: ";
  if (!lastOther_.empty())
    error_ = lastOther_.rfind(prefix, 0) == 0 ? lastOther_.substr(prefix.size()) : lastOther_;
  else if (status != -1 && WIFSIGNALED(status))
    error_ = "the rating stopped (signal " + std::to_string(WTERMSIG(status)) + ")";
  else
    error_ = "the rating ended without a result";
}

void RatingProcess::Reap(bool kill) {
  if (pid_ > 0) {
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    // Waiting after the kill keeps a zombie from being left behind; only an interrupted wait is
    // tried again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RatingProcess::Cancel() {
  Reap(true);
  RemoveFile();
  // Done and Failed stay as they are, so a finished rating can still be read.
  if (state_ == State::Running) state_ = State::Idle;
}

void RatingProcess::RemoveFile() {
  if (file_.empty()) return;
  ::unlink(file_.c_str());
  file_.clear();
}

#endif

}  // namespace bubble
