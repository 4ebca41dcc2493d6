/*
 * Carries one preview from command line to exit status: it loads a batch program or compiles a
 * description into one, runs it in a BatchInterpreter up to its key wait, presses a key if asked,
 * and gives the result as a screen, a key table or an HTML page. BatchSource links the steps, and
 * whether its descriptionPath is empty decides whose line numbers the reader sees. A bad command
 * line or input stops the run before the interpreter starts. Warnings are collected in batch line
 * numbers first, then moved to description lines, sorted and printed.
 */
#include "preview/run_preview.h"

#include <cstdint>
#include <optional>

#include "description/menu_description.h"
#include "platform/ascii_text.h"
#include "preview/batch_interpreter.h"
#include "preview/batch_program_limit.h"
#include "preview/choice_model.h"
#include "preview/command_words.h"
#include "preview/compile_description.h"
#include "preview/cp437.h"
#include "preview/cut_texts.h"
#include "preview/description_lines.h"
#include "preview/description_warnings.h"
#include "preview/dos_batch_path.h"
#include "preview/host_file_message.h"
#include "preview/html_page.h"
#include "preview/key_names.h"
#include "preview/key_table.h"
#include "preview/percent_expansion.h"
#include "preview/preview_options.h"
#include "preview/screen_text.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kProgram = "tolva-preview: ";

// The batch program to run and the name 4DOS knows it by.
struct BatchSource {
  std::string program;  // at most the first kBatchProgramLimit bytes
  std::string path;
  std::uint64_t size = 0;  // the whole program's size
  std::optional<FileIdentity> input;  // the file previewed: the program or its description
  std::string descriptionPath;        // of a description; empty for a batch program given as such
  std::vector<DescriptionLine> descriptionLines;
};

constexpr std::size_t kMostDescriptionLines = 66;  // one more than a description can have

// The length test comes first because size() - 4 is unsigned and would wrap round for a name such
// as "a". The case of the ending does not matter, so "MENU.BTM" counts too.
bool namesBatchProgram(std::string_view file) {
  return file.size() >= 4 && equalIgnoringCase(file.substr(file.size() - 4), ".btm");
}

// Takes one of two routes by the name's ending: a batch program is read through hostFiles, while
// anything else is compiled as a description found through dosFiles. The failing cases write to
// err here, so the caller only has to turn an empty result into kPreviewFailed.
std::optional<BatchSource> loadSource(const PreviewPlatform& platform, const std::string& file) {
  if (namesBatchProgram(file)) {
    HostFileRead read = platform.hostFiles.readStart(file, kBatchProgramLimit);
    if (read.failure != FailureCode::kNone) {
      platform.err << kProgram << hostFileMessage(HostFileUse::kRead, file, read.failure) << "\n";
      return std::nullopt;
    }
    // The last two members are left out and so stay empty; runPreview tells a batch program given
    // as such by its empty descriptionPath.
    return BatchSource{std::move(read.bytes), file, read.size, platform.hostFiles.identify(file)};
  }
  CompiledDescription compiled = compileDescription(platform.dosFiles, file, kBatchProgramLimit);
  switch (compiled.outcome) {
    case CompiledDescription::Outcome::kCompiled:
      // The identity kept is that of the description, not of the batch program made from it, since
      // the description is the file that the page must not replace.
      return BatchSource{std::move(compiled.batchProgram), compiled.batchPath, compiled.batchSize,
                         platform.dosFiles.identify(compiled.descriptionPath), compiled.descriptionPath,
                         readDescriptionLines(platform.dosFiles, compiled.descriptionPath, kMostDescriptionLines)};
    case CompiledDescription::Outcome::kFailed: {
      platform.err << compiled.report;
      // A hint needs the description's lines, so it is tried only when the compiler got as far as
      // a path for it.
      const std::string hint =
          compiled.descriptionPath.empty()
              ? std::string()
              : rejectionHint(readDescriptionLines(platform.dosFiles, compiled.descriptionPath, kMostDescriptionLines));
      if (!hint.empty()) platform.err << kProgram << hint << "\n";
      return std::nullopt;
    }
    case CompiledDescription::Outcome::kNotFound:
      platform.err << kProgram << "no description " << file << " (tolva would ask for another name)\n";
      return std::nullopt;
    case CompiledDescription::Outcome::kNothing:
      platform.err << kProgram << "tolva writes no batch program for " << file << "\n";
      return std::nullopt;
  }
  return std::nullopt;
}

// The page is never written over the file being previewed.
bool pageWouldReplaceInput(const PreviewPlatform& platform, const PreviewOptions& options,
                           const BatchSource& source) {
  // Only HTML output writes a file, so the other outputs have nothing to replace.
  if (options.output != PreviewOptions::Output::kHtml || !source.input) return false;
  // The input may have been found through dosFiles and the page path is a host path, so identities
  // are compared and not the names. The test above ensures that input holds a value, so two absent
  // identities cannot count as the same file.
  return platform.hostFiles.identify(options.htmlPath) == source.input;
}

// What the preview can say of a program 4DOS refuses for its size; 4DOS
// gives its "Out of memory" at line 0, before it runs any line.
void warnAboutSize(const BatchSource& source, std::vector<Warning>& warnings) {
  if (!tooLargeFor4Dos(source.size)) return;
  std::string text = "the batch program is " + std::to_string(source.size) +
                     " bytes, and 4DOS refuses one of 64K (65536) bytes or more with \"Out of memory\"";
  // size counts the whole program but program is capped at loading, so a difference between them
  // means that the preview itself worked on a part only.
  if (source.size > source.program.size()) {
    text += "; only its first " + std::to_string(source.program.size()) + " bytes were read";
  }
  addWarning(warnings, 0, std::move(text));
}

// A shown text longer than the screen is cut by tolva; the warning sits on
// the batch line that shows the choice (line 5 + its number).
void warnAboutCutTexts(const BatchSource& source, std::vector<Warning>& warnings) {
  for (const CutText& cut : cutShownTexts(source.descriptionLines)) {
    addWarning(warnings, 5 + cut.choice,
               "the text of choice " + std::to_string(cut.choice) + " has " + std::to_string(cut.length) +
                   " characters in the description; tolva keeps its first " +
                   std::to_string(kDescriptionWidth) + ", as the box cannot be wider than the screen");
  }
}

// Warnings stay CP437 bytes until this point and become UTF-8 only as they are printed.
void writeWarnings(const PreviewPlatform& platform, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) platform.err << utf8OfCp437(warning) << "\n";
  platform.err.flush();
}

}  // namespace

// Returns kPreviewFailed for a bad command line, key or input and for a page that cannot be
// written; kPreviewWarned needs both the strict option and at least one warning.
int runPreview(const PreviewPlatform& platform, const std::vector<std::string>& arguments) {
  const OptionsParse parse = parsePreviewOptions(arguments);
  if (!parse.options) {
    platform.err << kProgram << parse.error << "\n" << kUsage;
    return kPreviewFailed;
  }
  const PreviewOptions& options = *parse.options;
  if (options.help) {
    platform.out << kUsage;
    return kPreviewShown;
  }
  // Empty means that no key was asked for; an unknown key never gets past the block below. The key
  // is checked before any file is loaded.
  std::optional<std::string> pressed;
  if (options.key) {
    pressed = storedValueOfKey(*options.key);
    if (!pressed) {
      if (options.key->starts_with('@')) {
        platform.err << kProgram << "no key press gives " << *options.key << ": " << keyFix(*options.key) << "\n";
      } else {
        platform.err << kProgram << "no key is called " << *options.key
                     << " (give one character, @ and a key code, or a name such as F1, Enter, Esc)\n";
      }
      return kPreviewFailed;
    }
  }
  const std::optional<BatchSource> source = loadSource(platform, options.file);
  if (!source) return kPreviewFailed;
  if (pageWouldReplaceInput(platform, options, *source)) {
    platform.err << kProgram << "will not write the page over " << options.htmlPath
                 << ": it is the file being previewed\n";
    return kPreviewFailed;
  }

  BatchInterpreter interpreter(source->program, dosBatchPath(source->path), options.echoOn);
  const bool waits = interpreter.runToKeyWait();
  std::vector<Warning> warnings;
  // For a description, the key table and the warnings name the lines its author edits.
  const bool fromDescription = !source->descriptionPath.empty();
  // Captures by reference, so it must not outlive this call. A batch program's lines pass through
  // unchanged.
  const LineNamer lineOf = [&](int line) {
    return fromDescription ? descriptionLineOfBatchLine(line, source->descriptionLines) : line;
  };
  std::vector<KeyRow> keys;
  // The choices are read while the program still waits at its key prompt; the press further down
  // moves it on, so this block has to stay ahead of it.
  if (waits) {
    const ChoiceModel choices = readChoices(interpreter);
    keys = keyRows(choices, lineOf);
    warnAboutKeys(choices, interpreter.waitingLine(), lineOf, warnings);
  }
  // After a key press the screen is the one 4DOS leaves: the key echoed,
  // and whatever the commands it runs printed.
  std::string pressLine;
  // Decides whether the page shows a cursor. Without a key it equals waits; after a press, any
  // ending but kEnds still counts as waiting.
  bool waitsAtTheEnd = waits;
  if (pressed) {
    if (waits) {
      const PressOutcome outcome = interpreter.press(*pressed);
      pressLine = "Key " + keyDisplayName(*pressed) + ": " + describeOutcome(outcome);
      waitsAtTheEnd = outcome.ending != PressOutcome::Ending::kEnds;
    } else {
      pressLine = "Key " + keyDisplayName(*pressed) + ": the batch program never waits for a key";
    }
  }
  // Screen and interpreter warnings are both taken after the press, so they reflect the commands
  // that the key ran.
  const Screen& shown = interpreter.screen();
  warnAboutSize(*source, warnings);
  warnAboutCutTexts(*source, warnings);
  for (const Warning& warning : interpreter.warnings()) addWarning(warnings, warning);
  if (!waits) {
    addWarning(warnings, interpreter.lastLine(),
               "the batch program ends without waiting for a key; the screen is shown as it is at its end");
  }
  // The move to description lines comes before the sort, since it can change the order, and after
  // the last addWarning, since the warnings above carry batch lines.
  if (fromDescription) warnings = descriptionWarnings(warnings, source->descriptionLines);
  warnings = sortedByLine(std::move(warnings));
  // Noted from the warnings themselves, because warningLines may be emptied below before the
  // strict check.
  const bool warned = !warnings.empty();
  std::vector<std::string> warningLines;
  for (const Warning& warning : warnings) {
    warningLines.push_back(warningLineOf(fromDescription ? source->descriptionPath : source->path, warning));
  }

  // An HTML page takes screen, keys and warnings together. A null keys pointer tells it that the
  // program never waits, which differs from a table without rows.
  if (options.output == PreviewOptions::Output::kHtml) {
    const HtmlPageInput page{.title = source->path,
                             .screen = shown,
                             .showCursor = waitsAtTheEnd,
                             .echoOn = options.echoOn,
                             .keys = waits ? &keys : nullptr,
                             .warnings = warningLines};
    const FailureCode failure = platform.hostFiles.writeWhole(options.htmlPath, htmlPage(page));
    if (failure != FailureCode::kNone) {
      platform.err << kProgram << hostFileMessage(HostFileUse::kWrite, options.htmlPath, failure) << "\n";
      return kPreviewFailed;
    }
  } else if (options.output == PreviewOptions::Output::kTerminal && platform.outputIsTerminal && !pressed &&
             !options.keys) {
    // The screen comes last, so that the terminal's cursor stays on the
    // cell where 4DOS leaves its own.
    writeWarnings(platform, warningLines);
    // Emptied so that the closing writeWarnings prints nothing a second time and the cursor stays
    // where the screen left it.
    warningLines.clear();
    platform.out << ansiScreenText(shown, platform.terminalColours);
  } else if ((!pressed && !options.keys) || options.output == PreviewOptions::Output::kText) {
    // Also serves terminal output that is redirected to a file or pipe. When a key or the key
    // table is asked for, the screen is left out unless text output was chosen.
    platform.out << plainScreenText(shown);
  }
  // The page already holds the key table, so it is not repeated on out. The line about a pressed
  // key below is printed for a page too.
  if (options.keys && options.output != PreviewOptions::Output::kHtml) {
    platform.out << (waits ? utf8OfCp437Lines(keyTableText(keys)) : std::string("The batch program never waits for a key.\n"));
  }
  if (pressed) platform.out << utf8OfCp437(pressLine) << "\n";
  // Flushed before the warnings go to err, so that the two streams keep their order when both
  // reach the same terminal.
  platform.out.flush();
  writeWarnings(platform, warningLines);
  if (options.strict && warned) return kPreviewWarned;
  return kPreviewShown;
}

}  // namespace tolva::preview
