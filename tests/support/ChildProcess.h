#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace tr::test {

// A forked child that reports to the parent over a pipe, for killing a writer at a chosen moment.
// The child runs body(reportFd) and must never return from it.
class ChildProcess {
 public:
  template <class Body>
  explicit ChildProcess(Body&& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::forward<Body>(body)(fds[1]);
      _exit(100);  // bodies never return; this one did
    }
    close(fds[1]);
    readFd = fds[0];
  }
  ~ChildProcess() {
    if (pid > 0 && !reaped) Kill();
    if (readFd >= 0) close(readFd);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid > 0 && readFd >= 0; }
  int ReportFd() const { return readFd; }
  // SIGKILL, then the wait status.
  int Kill() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    reaped = true;
    return status;
  }
  static bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

 private:
  pid_t pid = -1;
  int readFd = -1;
  bool reaped = false;
};

}  // namespace tr::test
