/*
 * Forks a child that gives up root, enters the directory, runs the body and sends one message back
 * through a pipe. The parent reads the message to its end, reaps the child and splits the message
 * into the returned fields. The change of user happens in the child alone, so the calling process
 * keeps its own rights.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tolva::testing {
namespace {

constexpr const char* kUnprivilegedUser = "nobody";

// Empty once the process is no longer root; otherwise why it could not be.
std::string becomeUnprivileged(const std::filesystem::path& dir) {
  if (::geteuid() != 0) return {};
  const passwd* user = ::getpwnam(kUnprivilegedUser);
  if (user == nullptr || user->pw_uid == 0) {
    return std::string("running as root, and there is no user \"") + kUnprivilegedUser + "\"";
  }
  const std::string who = std::string("user \"") + kUnprivilegedUser + "\"";
  // Needs root's rights, so it has to come before the change of user.
  if (::chown(dir.c_str(), user->pw_uid, user->pw_gid) != 0) {
    return "cannot give the test directory to " + who + ": " + std::strerror(errno);
  }
  // The group list first, while the process may still change it.
  if (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
    return "cannot become " + who + ": " + std::strerror(errno);
  }
  // The return to root is tried on purpose: it has to fail, which shows that the saved user ID is
  // gone too.
  if (::geteuid() == 0 || ::setuid(0) == 0) return "root's privileges could not be given up";
  return {};
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

UnprivilegedRun runUnprivileged(const std::filesystem::path& dir,
                                const std::function<std::string()>& body) {
  int report[2];
  if (::pipe(report) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::close(report[0]);
    // The first byte tells whether the body ran; the rest is its result or
    // why it did not run.
    std::string whyNot = becomeUnprivileged(dir);
    // Done after the change of user, so it is that user's right to enter that counts.
    if (whyNot.empty() && ::chdir(dir.c_str()) != 0) {
      whyNot = "the test directory cannot be entered as an unprivileged user: " +
               std::string(std::strerror(errno));
    }
    writeAll(report[1], whyNot.empty() ? '+' + body() : '-' + whyNot);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string bytes;
  char buffer[4096];
  // Reading comes before waiting: a child whose report overfills the pipe would block in write
  // while the parent waited for it to end.
  for (;;) {
    const ssize_t got = ::read(report[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Even an empty result arrives as "+", so no bytes at all means that no report was made.
  if (bytes.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the unprivileged part of the test ended without a report");
  }
  UnprivilegedRun run;
  // "+ok" gives ran true and result "ok"; "-why" gives ran false and whyNot "why".
  run.ran = bytes[0] == '+';
  (run.ran ? run.result : run.whyNot) = bytes.substr(1);
  return run;
}

}  // namespace tolva::testing
