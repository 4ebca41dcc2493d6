/*
 * Takes the settings of a briefly opened pseudo-terminal and alters some, reads a session's
 * settings through its master side, and compares two sets field by field.
 */
#include "tests/support/terminal_settings.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace tolva::testing {

termios unusualSettings() {
  int master = -1;
  int slave = -1;
  termios settings{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &settings);
    ::close(master);
    ::close(slave);
  }
  settings.c_iflag |= IXANY;
  settings.c_lflag &= static_cast<tcflag_t>(~ECHOCTL);
  settings.c_cc[VKILL] = 0x0b;
  // This and VTIME count only in non-canonical mode, yet a faithful restore has to bring them back
  // too.
  settings.c_cc[VMIN] = 3;
  settings.c_cc[VTIME] = 7;
  return settings;
}

termios settingsOf(const PtySession& session) {
  termios settings{};
  EXPECT_EQ(::tcgetattr(session.master(), &settings), 0);
  return settings;
}

void expectSameSettings(const termios& actual, const termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag);
  EXPECT_EQ(actual.c_oflag, expected.c_oflag);
  EXPECT_EQ(actual.c_cflag, expected.c_cflag);
  EXPECT_EQ(actual.c_lflag, expected.c_lflag);
  // A failed EXPECT does not stop the loop, so one run names every control character that differs.
  for (std::size_t i = 0; i < NCCS; ++i) {
    EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "control character " << i;
  }
}

}  // namespace tolva::testing
