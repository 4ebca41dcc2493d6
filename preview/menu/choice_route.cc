/*
 * Turns the commands of one key press into a route of steps, decides where 4DOS stands after the
 * last of them, and puts both in words. routeOf follows the commands over the drives, makes a
 * route step of each program start, sets the pauses between them and breaks off at a batch program
 * started without CALL. The text functions work from the finished route, and describeRoute must be
 * given the same outcome the route was made from. MenuKinds keeps its answers from one route to
 * the next, so one object shared by many keys previews a batch program once.
 */
#include "preview/menu/choice_route.h"

#include "platform/ascii_text.h"
#include "preview/menu/menu_preview.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {
namespace {

using Ending = PressOutcome::Ending;
using Then = ChoiceRoute::Then;

RouteStep stepOf(const DriveStep& drive, const PressOutcome& outcome, MenuKinds* kinds) {
  RouteStep step;
  // The index comes from pointer subtraction, which is valid only while drive.command points into
  // this very outcome's commands. Following a copy of the vector would break it.
  step.command = static_cast<std::size_t>(drive.command - outcome.commands.data());
  step.folder = drive.at.folderOf(drive.at.drive).text();
  step.at = drive.at;
  step.called = drive.called;
  const MenuStep menu = menuStepOf(drive);
  if (menu.start) {
    // The null test must come first: without a MenuKinds nothing is loaded or run, and the program
    // counts as a menu.
    const bool waits = kinds == nullptr || kinds->waitsForAKey(*menu.start);
    step.kind = waits ? RouteStep::Kind::kMenu : RouteStep::Kind::kBatchProgram;
    step.name = menu.start->dosPath;
    step.start = menu.start;
  } else if (!menu.missing.empty()) {
    step.kind = RouteStep::Kind::kMissing;
    step.name = drive.word;
  } else {
    // A program that is not found still makes a kExternal step, named by the word in the command.
    step.found = drive.program.has_value();
    step.name = step.found ? drive.program->dosPath() : drive.word;
  }
  return step;
}

// What follows the commands when none of them takes this program's place.
Then thenOfEnding(const PressOutcome& outcome, bool called) {
  // kPaused, and kEnds without EXIT, leave the switch and reach the last line, where the batch
  // program simply ends and called tells who takes over.
  switch (outcome.ending) {
    case Ending::kWaitsAgain:
      if (outcome.atPause) return Then::kPauses;
      return outcome.redrawn ? Then::kMenuAgain : Then::kWaitsAgain;
    case Ending::kNotAccepted: return Then::kNotAccepted;
    case Ending::kStopped: return Then::kStopped;
    case Ending::kEnds:
      if (outcome.exits4Dos) return Then::kExits;
      break;
    case Ending::kPaused: break;
  }
  return called ? Then::kCaller : Then::kPrompt;
}

std::string goesOnText(const ChoiceRoute& route) {
  // Needs a route with at least one step. That holds for kGoesOn, which routeOf sets right after
  // it pushes the step that starts the program.
  const RouteStep& last = route.steps.back();
  if (route.sameMenu) return "starts this menu again from its first line";
  const std::string what = last.kind == RouteStep::Kind::kMenu ? "the menu " : "the batch program ";
  return "goes on in " + what + last.name + " and does not come back";
}

}  // namespace

bool MenuKinds::waitsForAKey(const MenuStart& start) {
  const auto known = known_.find(start.hostPath);
  if (known != known_.end()) return known->second;
  const SourceLoad load = loadMenuAt(hostFiles_, start.hostPath);
  // One that cannot be read is taken for a menu: its own refusal says more.
  const bool waits = !load.source || previewMenu(*load.source, false).waits;
  // The answer is kept for a program that could not be read as well, so the load is not tried
  // again for the next key.
  known_.emplace(start.hostPath, waits);
  return waits;
}

ChoiceRoute routeOf(const PressOutcome& outcome, const RouteContext& context) {
  ChoiceRoute route;
  route.commandsRun = outcome.commands.size();
  // A copy, because following the commands changes the session, and context.start must stay as it
  // is for the next key.
  DosSession session = context.start;
  std::vector<Warning> none;  // the menu's own preview warns
  // Shared by all calls of the lambda below and moved only forward, so a pause becomes a step
  // once. This relies on pausesPassed being in ascending order.
  auto pause = outcome.pausesPassed.begin();
  // The pauses before a command, as steps of their own.
  const auto pausesUpTo = [&](std::size_t command) {
    // With programs at 0 and 2 and a pause at 1, nothing is added before program 0, and the pause
    // goes in before program 2.
    for (; pause != outcome.pausesPassed.end() && *pause < command; ++pause) {
      RouteStep step;
      step.kind = RouteStep::Kind::kPause;
      step.command = *pause;
      route.steps.push_back(std::move(step));
    }
  };
  for (const DriveStep& drive :
       followCommandsOnDrives(context.drives, session, outcome.commands, DriveWarnings::kNothing, none)) {
    RouteStep next = stepOf(drive, outcome, context.kinds);
    pausesUpTo(next.command);
    route.steps.push_back(std::move(next));
    const RouteStep& step = route.steps.back();
    // Without CALL, 4DOS goes on in the program started and never comes
    // back to the rest of the commands.
    if (step.start && !step.called) {
      // Counts the starting command too: a program started at index 2 makes three commands run.
      route.commandsRun = step.command + 1;
      route.then = Then::kGoesOn;
      route.sameMenu = equalIgnoringCase(step.name, context.thisMenu);
      // Leaves before the remaining pauses and the outcome's ending are looked at, since both
      // belong to commands that are not reached on this route.
      return route;
    }
  }
  // Pauses after the last program start have no later step to bring them in, so they are added
  // here.
  pausesUpTo(outcome.commands.size());
  route.then = thenOfEnding(outcome, !context.caller.empty());
  route.caller = context.caller;
  return route;
}

std::string afterRoute(const ChoiceRoute& route) {
  switch (route.then) {
    // describeRoute cuts this text and the next at their first colon, so the colon must stay right
    // after "ends".
    case Then::kPrompt: return "the batch program ends: 4DOS is back at its prompt";
    case Then::kCaller: return "the batch program ends: 4DOS goes back to " + route.caller + ", which called it";
    case Then::kExits: return std::string(kExitsText);
    case Then::kGoesOn: return "4DOS " + goesOnText(route);
    case Then::kMenuAgain: return "4DOS draws this menu again";
    case Then::kWaitsAgain: return "4DOS waits for another key";
    case Then::kPauses: return "4DOS waits for any key at the pause";
    case Then::kNotAccepted: return "4DOS beeps and waits for another key";
    case Then::kStopped: return "the preview stopped it after too many commands";
  }
  return {};
}

// What is said of the commands 4DOS runs on the route: the batch programs
// they CALL, which come back when they end.
std::vector<std::string> calledAsides(const ChoiceRoute& route) {
  std::vector<std::string> asides;
  for (const RouteStep& step : route.steps) {
    // Programs that are not batch programs, missing ones and pauses have no start, so they get no
    // aside even when CALLed.
    if (!step.called || !step.start) continue;
    asides.push_back(std::string(step.kind == RouteStep::Kind::kMenu ? "the menu " : "the batch program ") + step.name +
                     " comes back when it ends");
  }
  return asides;
}

std::string describeRoute(const PressOutcome& outcome, const ChoiceRoute& route) {
  if (route.then == Then::kGoesOn) {
    return runsText(outcome, route.commandsRun, calledAsides(route)) + ", then " + goesOnText(route);
  }
  const std::string text = describeOutcomeWithAsides(outcome, calledAsides(route));
  // For the other endings the outcome's own text is returned as it is, with nothing about a prompt
  // or a caller added.
  if (route.then != Then::kPrompt && route.then != Then::kCaller) return text;
  // describeOutcome says that the program ends unless it names the commands alone.
  const bool endsSaid = commandsText(outcome.commands).empty() || outcome.missingLabel;
  const std::string after = afterRoute(route);
  // When the end is already said, only the part from the colon is added, such as ": 4DOS is back
  // at its prompt". Otherwise the whole clause follows after "then".
  return text + (endsSaid ? after.substr(after.find(':')) : ", then " + after);
}

}  // namespace tolva::preview
