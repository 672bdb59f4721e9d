#pragma once
// Permission tests must also run where the tests run as root (CI does), and root may
// write anywhere. There the check runs in a forked child that has become 'nobody'.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace bctest {

// True when `check` returned true. Files the check needs must be readable by others.
inline bool RunWithoutPrivileges(const std::function<bool()>& check) {
  if (::geteuid() != 0) return check();
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bctest
