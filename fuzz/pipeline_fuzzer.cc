// Arbitrary bytes as a menu description, through a whole run on the
// in-memory disk: both passes of the reader, the layout and the writer.
//
// The outcome is checked against a small model of the description rules
// written here from scratch: which rejection (or success) the bytes must
// give, and for a success how many entries the batch program has. A written
// file must have the template's frame, and the same input must give the same
// bytes however the disk hands them over, and whichever texts are held and
// which copied from the description while the program is written. An old batch
// program is lost only to a successful run. Every program written comes back
// to a description (as tolva-preview --to-description brings it back) from
// which tolva writes the same bytes again; and the input itself, read as a
// batch program, is refused at a line or comes back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "platform/failure_code.h"
#include "preview/recovery/description_recovery.h"
#include "run/failure_handler.h"
#include "run/run_context.h"
#include "tests/support/fake_platform.h"
#include "tests/support/report_text.h"

namespace tolva {
namespace {

std::string_view withoutBlanksAround(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The lines of a description as the reader must see them, each without the
// blanks around it.
std::vector<std::string> modelLines(std::string_view bytes) {
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < end) {
    std::string line;
    while (i < end) {
      const char c = bytes[i++];
      if (c == '\0') continue;
      // A CR ends the line unless it follows a line feed gathered into it.
      if (c == '\r' && (line.empty() || line.back() != '\n')) {
        if (i < end && bytes[i] == '\n') ++i;
        break;
      }
      line += c;
    }
    lines.emplace_back(withoutBlanksAround(line));
  }
  return lines;
}

struct Expected {
  FailureCode failure = FailureCode::kNone;  // kNone: the batch program is written
  std::size_t entries = 0;
  std::vector<std::string> lines;  // of the description, trimmed
};

// A field as the writer takes it: cut to its width, without trailing blanks.
std::string stored(std::string_view text, std::size_t width) {
  std::string_view kept = text.substr(0, width);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  return std::string(kept);
}

Expected modelOutcome(std::string_view bytes) {
  const std::vector<std::string> lines = modelLines(bytes);
  for (std::size_t number = 11; number <= lines.size(); number += 3) {
    if (lines[number - 1].size() > 4) return {FailureCode::kKeyTooLong, 0, {}};
  }
  if (lines.size() < 8 || (lines.size() - 8) % 3 != 0) return {FailureCode::kWrongLineCount, 0, {}};
  const std::size_t entries = (lines.size() - 8) / 3;
  if (entries >= 20) return {FailureCode::kTooManyEntries, 0, {}};
  if (entries == 0) return {FailureCode::kSubscriptOutOfRange, 0, {}};
  const std::string& border = lines[6];
  if (border.size() != 1 || border[0] < '1' || border[0] > '4') return {FailureCode::kBadBorderStyle, 0, {}};
  for (std::size_t i = 0; i < entries; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (lines[10 + 3 * i] == lines[10 + 3 * j]) return {FailureCode::kSameKey, 0, {}};
    }
  }
  return {FailureCode::kNone, entries, lines};
}

std::size_t countCrLf(std::string_view bytes) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++count;
  }
  return count;
}

bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}
bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

constexpr std::string_view kOldBatch = ":old batch program\r\n";

struct Outcome {
  int status = -1;
  std::string console;
  std::optional<std::string> written;
};

// One run of "tolva menu" with the description on the disk, and an old
// batch program beside it when given.
Outcome runOnce(std::string_view description, std::size_t readChunk, bool oldBatch,
                std::size_t longestHeld = kLongestHeldText) {
  testing::FakePlatform fake;
  fake.files.readChunk = readChunk;
  fake.files.files["menu.mnu"] = std::string(description);
  if (oldBatch) fake.files.files["menu.btm"] = std::string(kOldBatch);
  Outcome outcome;
  outcome.status = fake.run("menu", longestHeld);
  outcome.console = fake.console.output;
  require(fake.files.openCount() == 0, "a run leaves files open");
  require(fake.files.files.at("menu.mnu") == description, "the description was changed");
  const std::size_t files = fake.files.files.size();
  require(files == 1 || (files == 2 && fake.files.files.count("menu.btm") == 1),
          "a run left a file other than the description and the batch program");
  if (const auto it = fake.files.files.find("menu.btm"); it != fake.files.files.end()) {
    outcome.written = it->second;
  }
  return outcome;
}

void checkConsole(const Outcome& outcome, const Expected& expected) {
  const std::string banner(testing::kBannerText);
  require(startsWith(outcome.console, banner), "a run starts with the banner");
  const std::string_view said = std::string_view(outcome.console).substr(banner.size());
  if (expected.failure == FailureCode::kNone) {
    require(outcome.status == kExitNormal, "a valid description did not end normally");
    require(said.empty(), "a successful run printed more than the banner");
    return;
  }
  require(outcome.status == kExitFailure, "a rejected description did not end through the handler");
  if (isRejection(expected.failure)) {
    const std::string stop = "\n" + std::string(rejectionMessage(expected.failure)) + "\n\n\n" +
                             reportLine("STOP", Site::kStop) + "\n";
    require(said == stop, "a rejection does not print its message and the stop line");
  } else {
    const std::string head = "\n" + testing::reportLineStart(failureText(expected.failure));
    require(startsWith(said, head) && said.size() == head.size() + 10 && said.back() == '\n',
            "an unexpected failure does not print its report line");
  }
}

void checkBatchProgram(std::string_view file, const Expected& expected) {
  const std::size_t entries = expected.entries;
  const std::vector<std::string>& lines = expected.lines;
  require(startsWith(file, ":menulabel\r\n"), "the batch program does not start with :menulabel");
  require(endsWith(file, "   endiff\r\n"), "the batch program does not end with endiff");
  require(file.find('\x1a') == std::string_view::npos, "the batch program holds a Ctrl-Z");
  require(countCrLf(file) >= 3 * entries + 12, "the batch program has too few lines");
  require(startsWith(file.substr(10), "\r\n   cls " + lines[0] + " on " + lines[1] + "\r\n"),
          "the second line is not the cls line");
  // The rule is as wide as the title or the widest stored description.
  std::size_t width = lines[7].size();
  for (std::size_t i = 0; i < entries; ++i) width = std::max(width, stored(lines[8 + 3 * i], 80).size());
  const std::string colours = lines[2] + " on " + lines[3] + " ";
  require(file.find(colours + lines[7] + "\r\n   scrput") != std::string_view::npos,
          "no title line");
  require(file.find(colours + std::string(width, '\xc4') + "\r\n   scrput") != std::string_view::npos,
          "no rule line of the menu's width");
  // Each choice line, then each test with its command, in entry order.
  std::size_t at = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    at = file.find(colours + stored(lines[8 + 3 * i], 80) + "\r\n   s", at);
    require(at != std::string_view::npos, "a choice line is missing or out of order");
  }
  for (std::size_t i = 0; i < entries; ++i) {
    const std::string test = std::string(i == 0 ? "\r\n   iff " : "\r\n   elseiff ") +
                             "\"%menuevar\" == \"" + lines[10 + 3 * i] + "\" then\r\n        " +
                             lines[9 + 3 * i] + "\r\n";
    at = file.find(test, at);
    require(at != std::string_view::npos, "a key test or its command is missing or out of order");
  }
  require(file.substr(at).find("\r\n   else\r\n       beep 200 4\r\n       goto menulabel\r\n") !=
              std::string_view::npos,
          "the ending lines are missing");
}

// Compile, recover, compile: the same program.
void checkRoundTrip(const std::string& program) {
  const preview::RecoveredDescription recovered = preview::recoverDescription(program);
  require(recovered.description.has_value(), "a program tolva wrote is not brought back to a description");
  require(preview::programFromDescription(*recovered.description) == program,
          "the description brought back gives another program");
}

}  // namespace
}  // namespace tolva

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolva;
  const std::string_view description(reinterpret_cast<const char*>(data), size);
  const Expected expected = modelOutcome(description);

  const Outcome first = runOnce(description, 64 * 1024, false);
  checkConsole(first, expected);
  require(first.written.has_value() == (expected.failure == FailureCode::kNone),
          "a batch program is written exactly for a valid description");
  if (first.written) {
    checkBatchProgram(*first.written, expected);
    checkRoundTrip(*first.written);
  }

  // Any bytes as a hand-edited batch program: refused, or brought back exactly.
  const preview::RecoveredDescription asProgram = preview::recoverDescription(description);
  if (asProgram.description) {
    require(preview::programFromDescription(*asProgram.description) == std::string(description),
            "bytes brought back to a description that gives other bytes");
  } else {
    require(asProgram.departure.line >= 1 && !asProgram.departure.how.empty(),
            "a refused program names no line or no reason");
  }

  // Read a few bytes at a time, over an old batch program, the texts held,
  // every one copied from the description, or those longer than a few bytes
  // copied (a program of both kinds, each text given up partway through
  // being held): the same bytes, the same words, and the old file kept
  // unless the run succeeds.
  for (const std::size_t longestHeld : {kLongestHeldText, std::size_t{0}, std::size_t{5}}) {
    const Outcome second = runOnce(description, 7, true, longestHeld);
    require(second.status == first.status, "the same input gave another status");
    require(second.console == first.console, "the same input printed something else");
    if (first.written) {
      require(second.written == first.written, "the same input gave other bytes");
    } else {
      require(second.written == std::string(kOldBatch), "a failed run changed the old batch program");
    }
  }
  return 0;
}
