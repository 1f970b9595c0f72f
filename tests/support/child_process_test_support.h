// Running part of a test in a forked child: measured alone, or unable to grow its files.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

// Runs `body` in a forked child and gives what it returned, or nothing when the child did not
// end normally.
inline std::optional<std::string> runInChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string out = body();
    const bool sent = write(pipeEnds[1], out.data(), out.size()) == ssize_t(out.size());
    _exit(sent ? 0 : 3);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

// runInChild with the child's files unable to grow past `limit` bytes: a write past it fails
// (EFBIG) instead of ending the process.
inline std::optional<std::string> runWithFileSizeLimit(rlim_t limit,
                                                       const std::function<std::string()>& body) {
  return runInChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{};
    getrlimit(RLIMIT_FSIZE, &fileSize);
    fileSize.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(2);
    return body();
  });
}
