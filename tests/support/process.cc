/*
 * Runs programs as child processes, over pipes or on a pseudo-terminal, and collects their output
 * and how they ended. A piped run is followed to its end in one call, while a terminal session
 * keeps its child and reads its output in small steps during the waits. The session reaps its
 * child once, in running() or else in the destructor, and reaped_ records the first case. A child
 * that cannot enter its directory exits with 126, and one whose exec fails with 127.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace tolva::testing {
namespace {

// The pointers lead into program and args, so both must stay alive and unchanged until the exec.
// An empty program is filled in with tolva's path in the caller's own string.
std::vector<char*> argvFor(const std::vector<std::string>& args, std::string& program) {
  if (program.empty()) program = tolvaBinary();
  std::vector<char*> argv{program.data()};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// An exit with 3 gives exitStatus 3 and leaves signal alone; an end by SIGKILL gives -1 and 9.
void decodeStatus(int raw, int& exitStatus, int& signal) {
  if (WIFEXITED(raw)) {
    exitStatus = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    exitStatus = -1;
    signal = WTERMSIG(raw);
  }
}

}  // namespace

std::string tolvaBinary() { return TOLVA_BINARY; }

Finished runPiped(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const std::string& input, const std::function<void()>& setup) {
  return runPipedProgram({}, dir, args, input, setup);
}

StartGate::StartGate() {
  int ends[2];
  if (::pipe(ends) != 0) throw std::runtime_error("pipe");
  read_ = ends[0];
  write_ = ends[1];
}

StartGate::~StartGate() {
  // Runs still waiting are let go even when nobody opened the gate.
  open();
  ::close(read_);
}

void StartGate::open() {
  if (write_ >= 0) ::close(write_);
  // Marks the end as closed, so a second call, such as the destructor's, does not close a
  // descriptor number that may since belong to something else.
  write_ = -1;
}

void StartGate::passInChild() const {
  // The fork copied the write end as well. While any copy is open the read below sees no end of
  // file, so a child that kept its own would wait for ever.
  if (write_ >= 0) ::close(write_);
  char byte;
  while (::read(read_, &byte, 1) > 0) {
  }
  ::close(read_);
}

pid_t startTolva(const std::filesystem::path& dir, const std::string& name, const StartGate* gate) {
  const std::string program = tolvaBinary();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // Nothing to read, and nothing to show.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    // Waiting last leaves only the exec to do once the gate opens, which keeps the starts close
    // together.
    if (gate != nullptr) gate->passInChild();
    ::execl(program.c_str(), program.c_str(), name.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

Finished runPipedProgram(const std::string& binary, const std::filesystem::path& dir,
                         const std::vector<std::string>& args, const std::string& input,
                         const std::function<void()>& setup) {
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
  std::string program = binary;
  auto argv = argvFor(args, program);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // The child must not keep in[1]: with its own copy of the write end open it would never see
    // the end of its input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    // Runs after the redirection and the change of directory, so what it prints is captured and
    // relative paths start in dir.
    if (setup) setup();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // Feed the input from a thread so that a large output cannot block it.
  std::thread feeder([fd = in[1], input] {
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t put = ::write(fd, input.data() + done, input.size() - done);
      // A program may end without reading all its input. With SIGPIPE ignored the write then
      // fails, and the feeding simply stops.
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(fd);
  });
  Finished result;
  // Both outputs are watched together: reading one to its end first could leave the program
  // blocked on the other, full pipe.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0 && errno == EINTR) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up sets revents without POLLIN, so any event leads to a read, which then finds the
      // end. poll skips a negative descriptor, which is how a finished output drops out.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  feeder.join();
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  decodeStatus(raw, result.exitStatus, result.signal);
  return result;
}

bool TerminalOutput::readSome(std::chrono::milliseconds limit) {
  if (hungUp_) {
    // Nothing more can come: only pace the caller's loop.
    std::this_thread::sleep_for(limit);
    return false;
  }
  pollfd poller{master_, POLLIN, 0};
  if (::poll(&poller, 1, static_cast<int>(limit.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return false;
  // On Linux, reading the master fails with EIO once the program's side is closed everywhere, so
  // an error counts as the hang-up just as 0 does.
  if (got <= 0) {
    hungUp_ = true;
    return false;
  }
  seen_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

PtySession::PtySession(const std::filesystem::path& dir, const std::vector<std::string>& args,
                       const termios* settings, const std::string& binary, const std::function<void()>& setup,
                       PtyWindow window) {
  std::string program = binary;
  auto argv = argvFor(args, program);
  winsize size{window.rows, window.columns, 0, 0};
  pid_ = ::forkpty(&master_, nullptr, settings, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (setup) setup();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The descriptor is known only after forkpty, so the placeholder made with -1 is replaced here.
  output_ = TerminalOutput(master_);
}

PtySession::~PtySession() {
  // A reaped process id may already belong to another process, so it is neither signalled nor
  // waited for again.
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(master_);
}

void PtySession::type(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

bool PtySession::waitFor(const std::string& text, std::chrono::milliseconds limit) { return waitFor(text, 0, limit); }

bool PtySession::waitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit) {
  if (pollUntil([&] { return output_.shows(text, from); }, [&] { return !running(); },
                [&] { output_.readSome(std::chrono::milliseconds(5)); }, limit)) {
    return true;
  }
  // The program may have ended with its last output still unread, so that is read before the final
  // look. While it still runs this does nothing.
  readToTheEnd();
  return output_.shows(text, from);
}

bool PtySession::waitUntilReadingKeys(std::chrono::milliseconds limit) {
  // Output is read meanwhile, so that a full terminal never holds the program.
  return pollUntil([&] { return isReadingStandardInput(pid_); }, [&] { return !running(); },
                   [&] { output_.readSome(std::chrono::milliseconds(1)); }, limit);
}

void PtySession::readWhatIsThere() {
  while (output_.readSome(std::chrono::milliseconds(0))) {
  }
}

// Tries until the stop lands inside the sleep: a stop that lands elsewhere is undone and tried
// again, unless the program is already reading keys or has ended.
bool PtySession::stopInThePause() {
  for (;;) {
    if (!pollUntil([&] { return isSleeping(pid_); },
                   [&] { return !running() || isReadingStandardInput(pid_); },
                   [&] { output_.readSome(std::chrono::milliseconds(1)); })) {
      return false;
    }
    ::kill(pid_, SIGSTOP);
    // The signal does not take effect at once, so the state is polled until it shows the stop;
    // only then does the next check look at a program that stands still.
    if (!pollUntil([&] { return processState(pid_) == 'T'; }, [&] { return !running(); })) {
      return false;
    }
    // Stopped in the sleep, or just at its end: the keys waiting are only
    // discarded after it, so whatever comes now comes during the pause.
    if (isSleeping(pid_)) return true;
    // Asked while the program is still stopped, since the answer could change as soon as it
    // resumes.
    const bool past = isReadingStandardInput(pid_);
    resume();
    if (past) return false;
  }
}

void PtySession::resume() { ::kill(pid_, SIGCONT); }

// The first call after the program ends reaps it and keeps its status; later calls answer from
// reaped_, as a second waitpid would find no such child.
bool PtySession::running() {
  if (reaped_) return false;
  int raw = 0;
  if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
    reaped_ = true;
    decodeStatus(raw, status_, signal_);
    return false;
  }
  return true;
}

int PtySession::wait(std::chrono::milliseconds limit) {
  // Output is read while waiting, because a program blocked on a full terminal would never end.
  if (!pollUntil([&] { return !running(); }, [] { return false; },
                 [&] { output_.readSome(std::chrono::milliseconds(5)); }, limit)) {
    return -2;
  }
  readToTheEnd();
  return status_;
}

void PtySession::readToTheEnd() {
  if (running()) return;
  // The program has closed the terminal: it hangs up after the last byte.
  while (output_.readSome(std::chrono::milliseconds(0))) {
  }
}

void PtySession::kill(int signal) { ::kill(pid_, signal); }

}  // namespace tolva::testing
