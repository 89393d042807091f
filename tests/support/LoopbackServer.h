#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <nlohmann/json.hpp>

namespace tr::test {

// The loopback servers of tests/support/policy_server.py, started for a test and stopped with it:
// good pages, a page redirect, an HTTP redirect loop, a 3 MiB body, a trickling server, a silent
// one, https with an untrusted certificate, and a page of the wrong shape.
class LoopbackServer {
 public:
  LoopbackServer() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string script = std::string(TENRING_SOURCE_DIR) + "/tests/support/policy_server.py";
      const std::string assets = std::string(TENRING_SOURCE_DIR) + "/assets";
      execlp("python3", "python3", script.c_str(), assets.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdinFd = in[1];
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    // The first line names the ports; a server that cannot start fails the test, not hangs it.
    while (poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object()) {
      http = j.value("http", 0);
      https = j.value("https", 0);
      silent = j.value("silent", 0);
      certFile = j.value("cert", std::string());
    }
  }
  ~LoopbackServer() {
    if (stdinFd >= 0) close(stdinFd);  // the server removes its certificate and ends
    if (pid <= 0) return;
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // One server per test program, stopped when the program ends.
  static LoopbackServer& Shared() {
    static LoopbackServer server;
    return server;
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Started() const { return http > 0 && https > 0 && silent > 0; }
  std::string Http(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(http) + path;
  }
  std::string Https(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(https) + path;
  }
  std::string Silent() const { return "http://127.0.0.1:" + std::to_string(silent) + "/"; }

  int http = 0, https = 0, silent = 0;
  std::string certFile;  // the server's self-signed certificate, to trust it on purpose

 private:
  pid_t pid = -1;
  int stdinFd = -1;
};

}  // namespace tr::test
