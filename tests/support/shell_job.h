// A program run as a job of an interactive shell, for the tests of job
// control: stopped and continued as a shell's job is.
#pragma once

#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/process_state.h"

namespace tolva::testing {

// tolva (or another program built with the tests) as a job of an
// interactive shell: the foreground process group of a terminal whose
// session leader (the "shell") waits for it, so that a stop signal really
// stops it (a process group without such a parent would have the stop
// discarded).
class ShellJob {
 public:
  ShellJob(const std::filesystem::path& dir, const termios& settings, const std::string& binary = {},
           const std::vector<std::string>& args = {}, PtyWindow window = {}) {
    winsize size{window.rows, window.columns, 0, 0};
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, &settings, &size) != 0) return;
    int report[2];
    if (::pipe(report) != 0) return;
    shell_ = ::fork();
    if (shell_ == 0) {
      ::close(master_);
      ::close(report[0]);
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      const pid_t job = ::fork();
      if (job == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(slave, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
        ::close(slave);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        std::string program = binary.empty() ? tolvaBinary() : binary;
        std::vector<char*> argv{program.data()};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
      }
      ::write(report[1], &job, sizeof job);
      int raw = 0;
      while (::waitpid(job, &raw, 0) < 0 && errno == EINTR) {
      }
      ::_exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw));
    }
    ::close(slave);
    ::close(report[1]);
    if (::read(report[0], &job_, sizeof job_) != static_cast<ssize_t>(sizeof job_)) job_ = -1;
    ::close(report[0]);
    output_ = TerminalOutput(master_);
  }
  ~ShellJob() {
    if (job_ > 0) ::kill(job_, SIGKILL);
    if (shell_ > 0) ::waitpid(shell_, nullptr, 0);
    ::close(master_);
  }

  pid_t job() const { return job_; }
  const std::string& seen() const { return output_.seen(); }
  int master() const { return master_; }
  termios settings() const {
    termios now{};
    ::tcgetattr(master_, &now);
    return now;
  }
  // Reads the terminal until text has been shown.
  bool waitFor(const std::string& text, std::size_t from = 0) {
    return pollUntil([&] { return output_.shows(text, from); }, [&] { return ended(); },
                     [&] { output_.readSome(std::chrono::milliseconds(5)); });
  }
  // The job's state letter from /proc: 'T' while stopped.
  char state() const { return processState(job_); }
  bool waitForState(char wanted) {
    return pollUntil([&] { return state() == wanted; }, [&] { return ended(); },
                     [&] { output_.readSome(std::chrono::milliseconds(1)); });
  }
  // Waits until the job is blocked reading a key at the prompt.
  bool waitUntilReadingKeys() {
    return pollUntil([&] { return isReadingStandardInput(job_); }, [&] { return ended(); },
                     [&] { output_.readSome(std::chrono::milliseconds(1)); });
  }
  // The job's exit status, as the shell saw it; -2 when it did not end.
  int wait() {
    // Reading keeps the terminal drained.
    if (!pollUntil([&] { return ended(); }, [] { return false; }, [&] { output_.readSome(std::chrono::milliseconds(5)); })) {
      return -2;
    }
    return WIFEXITED(shellStatus_) ? WEXITSTATUS(shellStatus_) : -1;
  }

 private:
  // The shell has ended, and with it the job.
  bool ended() {
    if (shell_ > 0 && ::waitpid(shell_, &shellStatus_, WNOHANG) == shell_) {
      shell_ = -1;
      job_ = -1;
    }
    return shell_ < 0;
  }

  int master_ = -1;
  pid_t shell_ = -1;
  pid_t job_ = -1;
  int shellStatus_ = 0;
  TerminalOutput output_{-1};
};

}  // namespace tolva::testing
