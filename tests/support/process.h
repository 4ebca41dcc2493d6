// Runs the built tolva binary as a user would: through pipes, or on a
// pseudo-terminal for the prompt, Ctrl-C and the key wait.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process_state.h"

namespace tolva::testing {

// The path of the tolva binary under test.
std::string tolvaBinary();

struct Finished {
  int exitStatus = -1;  // -1 when killed by a signal
  int signal = 0;       // the signal that ended it, if one did
  std::string out;      // standard output
  std::string err;      // standard error
};

// Runs tolva with args in directory dir, standard input fed from input
// (then closed), standard output and error captured. setup runs in the
// child before exec (resource limits, signal dispositions).
Finished runPiped(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const std::string& input = {}, const std::function<void()>& setup = {});
// The same for another program built with the tests (empty: tolva).
Finished runPipedProgram(const std::string& binary, const std::filesystem::path& dir,
                         const std::vector<std::string>& args, const std::string& input = {},
                         const std::function<void()>& setup = {});

// The program's side of a pseudo-terminal as its master sees it: every byte
// shown so far, read as it arrives (in as many pieces as the system hands it).
class TerminalOutput {
 public:
  explicit TerminalOutput(int master) : master_(master) {}

  // Reads what arrives within limit; false when nothing did, or when the
  // terminal has been hung up (every program on it has closed it).
  bool readSome(std::chrono::milliseconds limit);
  // Whether text has been shown at byte `from` of what was shown, or later.
  bool shows(const std::string& text, std::size_t from = 0) const {
    return seen_.find(text, from) != std::string::npos;
  }
  const std::string& seen() const { return seen_; }

 private:
  int master_;
  bool hungUp_ = false;
  std::string seen_;
};

// Holds the runs started with it until it is opened, so that they start
// together: each waits for the end of a pipe whose write end only the gate
// holds.
class StartGate {
 public:
  StartGate();
  ~StartGate();
  StartGate(const StartGate&) = delete;
  StartGate& operator=(const StartGate&) = delete;

  // Lets every run started with the gate go.
  void open();
  // In the child: waits until the gate is opened.
  void passInChild() const;

 private:
  int read_ = -1;
  int write_ = -1;
};

// Starts tolva on name in directory dir and returns at once, with nothing to
// read and its output discarded; the caller reaps it. With a gate, tolva
// starts when the gate opens.
pid_t startTolva(const std::filesystem::path& dir, const std::string& name, const StartGate* gate = nullptr);

// The window of a pseudo-terminal, in character cells.
struct PtyWindow {
  unsigned short rows = 25;
  unsigned short columns = 80;
};

// tolva on a pseudo-terminal: standard input and output are the terminal.
// Every wait ends at an event (the text shown, the program blocked reading
// a key, stopped, ended); the time limit only fails a test that is stuck.
class PtySession {
 public:
  // settings, when given, are the terminal's settings from the start.
  // program, when given, runs instead of tolva; setup runs in the child
  // before exec (the environment, say).
  PtySession(const std::filesystem::path& dir, const std::vector<std::string>& args,
             const termios* settings = nullptr, const std::string& program = {},
             const std::function<void()>& setup = {}, PtyWindow window = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as if typed.
  void type(const std::string& bytes);
  // Reads until the output seen so far contains text (at byte `from` of it
  // or later); false when the program ended without showing it.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = kSafetyLimit);
  bool waitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit = kSafetyLimit);
  // Waits until the program is blocked reading the terminal: its raw mode is
  // on, and a key typed now is the next one it reads.
  bool waitUntilReadingKeys(std::chrono::milliseconds limit = kSafetyLimit);
  // Reads every byte the terminal holds now: after waitUntilReadingKeys,
  // all that the program wrote before it blocked.
  void readWhatIsThere();
  // Waits for the pause before the key wait and stops the program (SIGSTOP)
  // inside it, so that what is typed or sent before resume() comes during
  // the pause. False when the program was seen past the pause first; the
  // caller then starts another run.
  bool stopInThePause();
  void resume();
  // Waits for the program to end, reading its output to the last byte;
  // -1 for a signal (see signal()), -2 when it did not end.
  int wait(std::chrono::milliseconds limit = kSafetyLimit);
  bool running();
  void kill(int signal);

  const std::string& seen() const { return output_.seen(); }
  bool shows(const std::string& text, std::size_t from = 0) const { return output_.shows(text, from); }
  int signal() const { return signal_; }
  int master() const { return master_; }
  pid_t pid() const { return pid_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
  int signal_ = 0;
  TerminalOutput output_{-1};

  // Reads the output of a program that has ended, to its last byte.
  void readToTheEnd();
};

}  // namespace tolva::testing
