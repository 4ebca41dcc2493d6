/*
 * Takes one run from command tail to exit status. A tail that asks about tolva is answered at
 * once; otherwise it becomes a path, with prompts until the description is found or the exit name
 * is given, and the menu is then loaded, laid out and written. The steps share one RunContext, and
 * a failure that ends the run arrives as a RunEnded exception, turned here into a TolvaRunEnd.
 */
#include "driver/run_tolva.h"

#include <cstdint>
#include <new>

#include "description/description_reader.h"
#include "driver/file_names.h"
#include "driver/help_request.h"
#include "driver/name_prompt.h"
#include "driver/typed_item.h"
#include "generator/batch_writer.h"
#include "generator/menu_layout.h"
#include "run/failure_handler.h"
#include "run/run_context.h"

namespace tolva {
namespace {

constexpr int kTextColour = 14;  // yellow
constexpr int kBackColour = 0;   // black
constexpr int kBorderColour = 0;

void setConsoleColours(RunContext& run) {
  const FailureCode failure = run.console.setColours(kTextColour, kBackColour, kBorderColour);
  if (failure != FailureCode::kNone) raiseFailure(run, failure, Site::kConsoleWrite);
}

// Opens and closes the description; a missing file leaves fileFound false.
void existenceTest(RunContext& run) {
  // Set before the open, since a missing file shows only as this flag being false afterwards; it
  // also clears the result of an earlier name.
  run.state.fileFound = true;
  openDescription(run, Site::kExistenceTest);
  closeDescription(run);
}

// Prints what a command line that asks about tolva asks for; false when it
// names a description.
bool answeredAboutItself(RunContext& run, std::string_view commandTail) {
  switch (requestOf(commandTail)) {
    case Request::kHelp: print(run, kHelpText); return true;
    case Request::kVersion: print(run, kVersionLine); return true;
    case Request::kCompile: return false;
  }
  return false;
}

}  // namespace

TolvaRunEnd runTolvaToEnd(const Platform& platform, std::string_view commandTail, std::size_t longestHeldText) {
  // Declared outside the try so that the handlers below can still use it and copy its state.
  RunContext run(platform);
  const auto ended = [&run](int status, FailureCode failure = FailureCode::kNone, Site site = Site::kStop) {
    return TolvaRunEnd{status, failure, site, run.state};
  };
  try {
    if (answeredAboutItself(run, commandTail)) return ended(kExitNormal);
    setConsoleColours(run);
    print(run, kBanner);
    run.state.descriptionPath = commandText(commandTail);
    deriveFileNames(run);
    existenceTest(run);
    // The derived path is compared: a typed "NUL" is lower-cased and given .mnu, so it equals
    // kExitName and ends the loop whether or not such a file was found.
    while (run.state.descriptionPath != kExitName && !run.state.fileFound) {
      promptForName(run);
      deriveFileNames(run);
      existenceTest(run);
    }
    if (run.state.descriptionPath == kExitName) return ended(kExitNormal);
    // The entries are counted before any is loaded, and the load is given that count.
    const std::int64_t count = countEntries(run);
    LoadedDescription loaded;
    loadDescription(run, count, loaded, longestHeldText);
    const MenuLayout layout = computeLayout(loaded.entryCount(), loaded.menuWidth, loaded.header.title.length());
    writeBatchMenu(run, loaded, layout);
    return ended(kExitNormal);
  } catch (const RunEnded& end) {
    return ended(end.status, end.failure, end.site);
  } catch (const std::bad_alloc&) {
    return ended(endOutOfMemory(run), FailureCode::kOutOfMemory, Site::kOutOfMemory);
  }
}

int runTolva(const Platform& platform, std::string_view commandTail, std::size_t longestHeldText) {
  return runTolvaToEnd(platform, commandTail, longestHeldText).status;
}

}  // namespace tolva
