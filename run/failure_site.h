// The places in the program where a failure can be reported, each with the
// fixed code location that its report line shows.
#pragma once

#include <string_view>

namespace tolva {

enum class Site {
  kStop,               // the stop after any rejection message
  kConsoleWrite,       // printing on the console
  kPromptRead,         // reading a name at the prompt
  kExistenceTest,      // opening the description to see that it exists
  kCountOpen,          // first pass: opening the description
  kCountRead,          // first pass: reading a line
  kLoadOpen,           // second pass: opening the description
  kLoadRead,           // second pass: reading a line
  kCreateEntries,      // second pass: creating the table of entries
  kCreateOutput,       // creating the batch program
  kWriteOutput,        // writing the batch program
  kCloseOutput,        // closing the batch program
  kCopyDescription,    // writer: copying a long text from the description
  kCheckDescription,   // writer: checking the description is unchanged
  kOutOfMemory,        // anywhere: memory could not be had
};

// "XXXX:XXXX", upper-case hex; distinct for every site and fixed in the code,
// so a report names the same place in every build.
std::string_view codeLocation(Site site);

}  // namespace tolva
