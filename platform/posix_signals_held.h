// Signals held back for the length of a scope, for the POSIX host's own
// code: a signal that comes meanwhile stays pending and arrives when the
// scope ends and the signal mask is as it was.
#pragma once

#include <signal.h>

namespace tolva {

class SignalsHeld {
 public:
  explicit SignalsHeld(const sigset_t& held) { ::pthread_sigmask(SIG_BLOCK, &held, &previous_); }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Every signal; those that cannot be held (SIGKILL, SIGSTOP) are left out
// by the system.
inline sigset_t everySignal() {
  sigset_t all;
  ::sigfillset(&all);
  return all;
}

}  // namespace tolva
