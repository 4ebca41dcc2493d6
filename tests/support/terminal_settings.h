// A terminal's settings as the tests of its restore use them: a fresh
// terminal's settings with a few changed, read from a session, compared.
#pragma once

#include <termios.h>

#include "tests/support/process.h"

namespace tolva::testing {

// A fresh terminal's settings with a few of them changed, so that putting
// back some standard settings in place of the saved ones shows.
termios unusualSettings();

termios settingsOf(const PtySession& session);

// Fails the test where the two differ.
void expectSameSettings(const termios& actual, const termios& expected);

}  // namespace tolva::testing
