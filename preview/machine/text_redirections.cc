/*
 * Turns the redirections, pipe and back-quotes of a shown command into a TextRedirections: the
 * cleaned command, warnings for the author, and either a refusal or what runs next. The command is
 * split once, then its redirections are taken in order, each as a device or as a file, and the
 * pipe or the rest after a "^" comes last. The helpers share one result object, adding warnings
 * and setting flags as they go. A refusal ends the work at once, so a caller has to look at it
 * before using the command.
 */
#include "preview/machine/text_redirections.h"

#include "platform/ascii_text.h"
#include "platform/dos_path.h"
#include "preview/batch/batch_text.h"
#include "preview/batch/dos_batch_path.h"
#include "preview/batch/shown_text.h"
#include "preview/machine/command_name.h"

namespace tolva::preview {
namespace {

// Ends the redirection, pipe and caret messages, but not the one about an open back-quote. As a
// string_view it has to be made a std::string before each concatenation.
constexpr std::string_view kAsWritten = " (in back-quotes, `...`, 4DOS shows < > | ^ as written)";

// A warning of its kind about the character of the text that causes it.
Warning coded(WarningCode code, std::string text, std::string_view cause) {
  // The cause is copied into the warning, so it does not depend on the text the view points into.
  Warning warning;
  warning.text = std::move(text);
  warning.code = code;
  warning.about = {WarningAbout::Kind::kWord, std::string(cause)};
  return warning;
}

// The two kinds of text for which what follows a "|" or "^" counts as the rest of the text itself.
bool isMenuText(Shown shown) { return shown == Shown::kMenuText || shown == Shown::kMenuPut; }

// A redirection to a DOS device (NUL, CON, PRN, ...): warned, and no file.
// DOS has its devices in every folder: nothing is created, and nothing is missing.
void takeDevice(const ShownCommandText& shown, const Redirection& redirection, const std::string& device,
                const std::string& text, TextRedirections& taken) {
  const std::string start = "4DOS reads " + quoted(redirection.written) + " in " + text;
  if (redirection.kind == Redirection::Kind::kInput) {
    taken.warnings.push_back(coded(WarningCode::kRedirection, start + " as input from the device " + device +
                                                                  ", and runs the command" + std::string(kAsWritten),
                                   redirection.written));
    // Input from a device leaves outputRedirected alone and refuses nothing, so the command still
    // runs and its text still reaches the screen.
    return;
  }
  // The printer is the default, which the tests below replace: PRN or LPT1 keeps it, COM2 becomes
  // the serial port.
  std::string what = ", the printer";
  if (device == "NUL") what = ", which discards it";
  if (device == "CON") what = ", the screen";
  if (device == "AUX" || device.starts_with("COM")) what = ", the serial port";
  if (device == "CLOCK$") what = ", the clock";
  // Output sent to CON still lands on the screen, so it does not count as redirected.
  if (device != "CON") taken.outputRedirected = true;
  // scrput is tested first, so it gets its own remark for every device, CON included; for other
  // commands CON needs no remark.
  const std::string onScreen = shown.shown == Shown::kMenuPut ? "; scrput still shows the text before it"
                               : device == "CON"              ? std::string()
                                                              : "; the text does not appear on the screen";
  taken.warnings.push_back(coded(WarningCode::kRedirection, start + " as output to the device " + device + what +
                                                             " (no file is created)" + onScreen + std::string(kAsWritten),
                                 redirection.written));
}

// A redirection to a file: input from one that is not there is refused;
// output goes into the file. False when 4DOS refuses the command.
bool takeFile(const ShownCommandText& shown, const Redirection& redirection, const std::string& text,
              TextRedirections& taken) {
  // A "<" with no name after it names no file at all, and 4DOS shows none.
  const bool named = !redirection.file.empty();
  // A relative name is resolved against the batch program's path, so the message can name the file
  // in full.
  const std::string file = named ? dosFilePath(shown.batchPath, redirection.file) : std::string();
  if (redirection.kind == Redirection::Kind::kInput) {
    const std::string from = named ? "the file " + file + ": where there is none, as the preview takes it,"
                                   : "a file it does not name:";
    // The preview takes every input file as missing, so "< a.txt" always ends here. Warnings from
    // redirections before it stay in the result.
    taken.refusal = Refusal{WarningCode::kRedirection, "File not found " + quoted(file),
                            "4DOS reads " + quoted(redirection.written) + " in " + text + " as input from " + from +
                                " it shows \"File not found\" and runs nothing of the command" +
                                std::string(kAsWritten),
                            {WarningAbout::Kind::kWord, redirection.written}};
    return false;
  }
  taken.outputRedirected = true;
  // Append and overwrite differ only in the wording here; the state they leave in the result is
  // the same.
  taken.warnings.push_back(coded(
      WarningCode::kRedirection,
      "4DOS reads " + quoted(redirection.written) + " in " + text + " as output to the file " + file +
      (redirection.kind == Redirection::Kind::kAppend ? ", which it creates if it is not there"
                                                      : ", which it creates empty each time the line runs") +
      " (the preview creates no file); " +
      (shown.shown == Shown::kMenuPut ? std::string("scrput still shows the text before it")
                                      : "the text goes into the file, not onto the screen") +
          std::string(kAsWritten),
      redirection.written));
  return true;
}

// " as a command of its own", and 4DOS's message when it knows no such command.
std::string runsOnItsOwn(std::string_view rest) {
  const std::string_view word = firstWord(rest);
  // For "foo bar" the word is foo, and the unknown-command remark names it; for a rest that starts
  // with an internal command such as beep the remark is left out.
  return " as a command of its own" +
         (startsInternalCommand(word) ? std::string()
                                      : ", which it does not know (Unknown command " + quoted(word) + ")") +
         std::string(kAsWritten);
}

void takePipe(const ShownCommandText& shown, const std::string& piped, const std::string& text,
              TextRedirections& taken) {
  taken.piped = piped;
  // scrput writes to the screen itself; the TTY output of the others goes into the pipe.
  if (shown.shown != Shown::kMenuPut) taken.outputRedirected = true;
  if (isMenuText(shown.shown)) {
    // Set only for menu text. For other commands the "|" is told as an ordinary pipe whose input
    // is the text.
    taken.restOfTextNext = true;
    taken.warnings.push_back(coded(WarningCode::kPipe,
                                   "4DOS reads the \"|\" in " + text + " as a pipe" +
                                       (shown.shown == Shown::kMenuPut
                                            ? std::string()
                                            : ", and the text goes into it, not onto the screen") +
                                       ": it runs " + shortened(piped) + runsOnItsOwn(piped),
                                   "|"));
  } else {
    taken.warnings.push_back(coded(WarningCode::kPipe, "4DOS reads the \"|\" in " + text + " as a pipe: it runs " +
                                                           shortened(piped) +
                                                           " as a command of its own, with the text as its input, "
                                                           "not on the screen" +
                                                           std::string(kAsWritten),
                                   "|"));
  }
}

// A "^" in a menu's text ended the command: the rest runs on its own. A
// program written by hand may mean a command 4DOS has there
// ("scrput ... ^ beep").
void takeRestOfText(const ShownCommandText& shown, std::string_view next, const std::string& text,
                    TextRedirections& taken) {
  const std::string_view rest = trimmedOfBlanksAndTabs(next);
  // Set even when no warning follows, so the flag tells that the rest runs next, not that it was
  // warned about.
  taken.restOfTextNext = true;
  // By hand, "^ beep" passes silently and "^ foo" warns; in a program written from a description
  // both warn.
  if (shown.writtenFromDescription || !startsInternalCommand(firstWord(rest))) {
    taken.warnings.push_back(coded(WarningCode::kCaret, "4DOS reads the \"^\" after " + text +
                                                            " as the end of the command: it runs " + shortened(rest) +
                                                            runsOnItsOwn(rest),
                                   "^"));
  }
}

}  // namespace

// Works through the command in a fixed order: open back-quote, redirections, then pipe or caret.
// On a refusal it returns early with command and raw still empty.
TextRedirections takeRedirections(const ShownCommandText& shown) {
  TextRedirections taken;
  const ShownCommand split = splitShownCommand(shown.command);
  // A shortened copy for the messages only; the split above works on the whole command.
  const std::string text = shortened(withoutTrailingBlanksAndTabs(shown.command));
  if (split.openBackQuote) {
    taken.refusal = Refusal{WarningCode::kBackQuote, "No closing quote", "the command " + text +
                                                    " has a back-quote with no other to close it: 4DOS shows "
                                                    "\"No closing quote\" and does not run it",
                            {WarningAbout::Kind::kWord, "`"}};
    return taken;
  }
  for (const Redirection& redirection : split.redirections) {
    // Devices have to be sorted out before files: "< NUL" passed to takeFile would be refused as a
    // missing file.
    if (const std::string device = dosDeviceName(redirection.file); !device.empty()) {
      takeDevice(shown, redirection, device, text, taken);
    } else if (!takeFile(shown, redirection, text, taken)) {
      return taken;
    }
  }
  // A pipe takes precedence: the command after a "^" is looked at only when there is no "|", and
  // one of nothing but blanks is ignored.
  if (split.piped) {
    takePipe(shown, *split.piped, text, taken);
  } else if (isMenuText(shown.shown) && shown.next && !withoutLeadingBlanksAndTabs(*shown.next).empty()) {
    takeRestOfText(shown, *shown.next, text, taken);
  }
  taken.command = split.command;
  // The text as written is split on its own, since %-expansion can change the length of the
  // command or bring in characters that split it, so positions in one do not fit the other.
  taken.raw = splitShownCommand(shown.raw).command;
  return taken;
}

}  // namespace tolva::preview
