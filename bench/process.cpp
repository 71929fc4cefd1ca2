/*
 * Spawns a command with its standard output on a pipe, drains the pipe to its end, then reaps the
 * child with wait4, which also yields its CPU times and peak memory. The drain comes before the
 * wait because a child blocked on a full pipe would not exit. A failed pipe or spawn throws, while
 * a command that ran and failed is told by exitCode.
 */
#include "bench/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bench {

Measured Run(const std::vector<std::string>& argv) {
  int pipeFds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the duplicate made on
  // descriptor 1 does not carry the flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  Measured m;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawn starts the child without copying this process's memory, so
  // the child's peak resident set is its own.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds the write end, read never returns 0 and the loop below would not
  // finish.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(rc));
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    m.out.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  m.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  m.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  m.peakKb = usage.ru_maxrss;
  // A child killed by signal 9 gives 137, as shells report it.
  m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

}  // namespace bench
