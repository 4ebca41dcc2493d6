// Arbitrary names, typed at the prompt or given on the command line, through
// the item rules, the path derivation and the name check, and then a whole
// run that obtains its names that way. Input: the whole input is one typed
// line and one command tail; for the whole run it is split at CR into the
// command tail and the lines typed at the prompt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/file_names.h"
#include "driver/help_request.h"
#include "driver/typed_item.h"
#include "fuzz/require.h"
#include "platform/dos_path.h"
#include "run/run_context.h"
#include "tests/support/fake_platform.h"

namespace tolva {
namespace {

bool isBlank(char c) { return c == ' '; }
bool isSpacing(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

std::string_view withoutBlanksAround(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool hasUpperCase(std::string_view text) {
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

bool isKnownCode(FailureCode code) {
  switch (code) {
    case FailureCode::kNone:
    case FailureCode::kFileNotFound:
    case FailureCode::kBadFileName:
    case FailureCode::kDeviceUnavailable:
    case FailureCode::kPathNotFound:
    case FailureCode::kPathFileAccessError:
    case FailureCode::kFileAlreadyOpen:
      return true;
    default:
      return false;
  }
}

// The rules of a DOS file name as the reference states them, read here
// apart from checkDosName, as the oracle it is held to: a path longer than
// 129 bytes; after a drive letter and its colon, a control byte or one above
// 126, a double quote, | + , ; < = > [ ], a wildcard or another colon; a name
// of the path (between \ or /) other than . and .. with more than eight
// characters before its dot, or a second dot.
bool breaksADosNameRule(std::string_view path) {
  if (path.size() > 129) return true;
  const bool drive = path.size() >= 2 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
  std::string_view rest = drive ? path.substr(2) : path;
  for (const char c : rest) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || std::string_view("\"|+,;<=>[]*?:").find(c) != std::string_view::npos) return true;
  }
  std::string name;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && rest[i] != '\\' && rest[i] != '/') {
      name += rest[i];
      continue;
    }
    if (name != "." && name != "..") {
      const std::size_t dot = name.find('.');
      if (dot != std::string::npos && (dot > 8 || name.find('.', dot + 1) != std::string::npos)) return true;
    }
    name.clear();
  }
  return false;
}

testing::FakeFileSystem& populated(testing::FakeFileSystem& files) {
  constexpr std::string_view kMenu =
      "white\r\nblack\r\nyellow\r\nblue\r\nbright white\r\nblue\r\n2\r\nPrograms\r\n"
      "Edit a document\r\nedit letter.txt\r\nE\r\nLeave the menu\r\nquit\r\nQ\r\n";
  files.directories = {"dir", "dir/sub"};
  files.files["main.mnu"] = kMenu;
  files.files["MENU.TXT"] = kMenu;
  files.files["dir/sub/a.mnu"] = kMenu;
  files.files["x.btm"] = kMenu;
  files.files["short.mnu"] = "1\r\n2\r\n";
  return files;
}

// Derives the paths for name and checks them against the rules: a name with
// a blank inside is the usage failure; otherwise the batch program is the
// text before the first dot of the last name of the path plus ".btm", and
// the description keeps the user's extension or gets ".mnu".
void checkDerivation(std::string_view name) {
  testing::FakePlatform fake;
  RunContext run(fake.platform());
  run.state.descriptionPath = std::string(name);
  run.state.fileFound = true;
  const std::string trimmed = lowered(withoutBlanksAround(name));
  try {
    deriveFileNames(run);
  } catch (const RunEnded& ended) {
    require(trimmed.find(' ') != std::string::npos, "usage failure for a name of one word");
    require(ended.status == kExitFailure, "usage failure ends with the failure status");
    require(fake.console.output.find("usage: tolva [description-file]") != std::string::npos,
            "usage failure prints the usage text");
    return;
  }
  require(trimmed.find(' ') == std::string::npos, "a blank inside the name passed");
  require(fake.console.output.empty(), "deriving the paths printed something");
  require(!run.handling, "the handler stayed busy");
  require(run.state.fileFound == !trimmed.empty(), "fileFound is false exactly for an empty name");
  const std::string& description = run.state.descriptionPath;
  const std::string& output = run.state.outputPath;
  require(endsWith(output, kBatchExtension), "the batch program ends with .btm");
  require(!hasUpperCase(output) && !hasUpperCase(description), "paths are lowered");
  // The last name starts after the last backslash or slash; its first dot
  // starts the extension, and dots in folder names count for nothing.
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    if (trimmed[i] == '\\' || trimmed[i] == '/') nameStart = i + 1;
  }
  const auto dot = trimmed.find('.', nameStart);
  if (dot == std::string::npos) {
    const std::string base = lowered(name);
    require(description == base + std::string(kDescriptionExtension),
            "a name without a dot gets .mnu, blanks around it kept");
    require(output == base + std::string(kBatchExtension), "a name without a dot gets .btm");
  } else {
    require(description == trimmed, "a dotted name keeps its own extension");
    require(output == trimmed.substr(0, dot) + std::string(kBatchExtension),
            "the batch program replaces everything from the first dot");
    require(output.find('.', nameStart) == output.size() - kBatchExtension.size(),
            "the batch program's own name has no dot before .btm");
  }

  // The name check and the fake disk take any path without crashing, and
  // answer only with the codes an open or a create can give.
  const FailureCode check = checkDosPath(description);
  require(isKnownCode(check), "the name check gives a known code");
  require((check == FailureCode::kBadFileName) == breaksADosNameRule(description),
          "the name check agrees with the rules of a DOS name");
  splitDosPath(description);
  populated(fake.files);
  {
    Opened<InputFile> in = fake.files.openForReading(description);
    require(isKnownCode(in.failure), "an open gives a known code");
    require((in.file == nullptr) == (in.failure != FailureCode::kNone), "an open gives a file or a code");
    if (check != FailureCode::kNone) require(in.failure == check, "a bad name is refused by the open");
    Opened<OutputFile> out = fake.files.createForWriting(output);
    require(isKnownCode(out.failure), "a create gives a known code");
  }
  require(fake.files.openCount() == 0, "files left open");
}

void checkTypedLine(std::string_view line) {
  const std::optional<std::string> item = typedItem(line);
  std::string_view rest = line;
  while (!rest.empty() && isSpacing(rest.front())) rest.remove_prefix(1);
  const bool quoted = !rest.empty() && rest.front() == '"';
  if (!item) {
    // Refused only for a comma outside quotes or text after a closing quote.
    if (quoted) {
      const auto close = rest.find('"', 1);
      require(close != std::string_view::npos, "an unclosed quote was refused");
      bool onlySpacing = true;
      for (const char c : rest.substr(close + 1)) onlySpacing = onlySpacing && isSpacing(c);
      require(!onlySpacing, "a quoted item followed by spacing only was refused");
    } else {
      require(rest.find(',') != std::string_view::npos, "a line without a comma was refused");
    }
    return;
  }
  require(line.find(*item) != std::string_view::npos, "the item is a piece of the line");
  if (quoted) {
    require(item->find('"') == std::string::npos, "a quoted item holds no quote");
  } else {
    require(item->find(',') == std::string::npos, "an unquoted item holds no comma");
    require(item->empty() || item->back() != ' ', "an unquoted item has no trailing blank");
    require(item->empty() || !isSpacing(item->front()), "an unquoted item has no leading spacing");
  }
  checkDerivation(*item);
}

void checkCommandTail(std::string_view tail) {
  const std::string text = commandText(tail);
  require(text.empty() || text.front() != ' ', "the command text has no leading blank");
  for (const char c : text) require(!(c >= 'a' && c <= 'z'), "the command text is raised");
  std::string_view rest = tail;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  require(text.size() == rest.size(), "only leading blanks leave the command text");
  checkDerivation(text);
}

// A whole run: the command tail first, then the typed lines, then the end of
// input. It must end with a known status, having printed the banner (or,
// asked for them, only the usage or the version), with every file closed.
void checkWholeRun(std::string_view input) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (pieces.size() < 9) {
    const auto cr = input.find('\r', start);
    pieces.push_back(input.substr(start, cr == std::string_view::npos ? cr : cr - start));
    if (cr == std::string_view::npos) break;
    start = cr + 1;
  }
  testing::FakePlatform fake;
  populated(fake.files);
  for (std::size_t i = 1; i < pieces.size(); ++i) fake.console.typeLine(std::string(pieces[i]));
  const int status = fake.run(pieces[0]);
  require(status == kExitNormal || status == kExitFailure, "a run ends with a known status");
  switch (requestOf(pieces[0])) {
    case Request::kHelp:
      require(status == kExitNormal && fake.console.output == kHelpText, "a request for help gets the usage");
      break;
    case Request::kVersion:
      require(status == kExitNormal && fake.console.output == "Tolva Version 1.0\n", "--version gets the version");
      break;
    case Request::kCompile:
      require(fake.console.output.rfind(testing::kBannerText, 0) == 0, "a run starts with the banner");
      break;
  }
  require(fake.files.openCount() == 0, "a run leaves files open");
}

}  // namespace
}  // namespace tolva

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tolva::checkTypedLine(input.substr(0, 255));
  tolva::checkCommandTail(input);
  tolva::checkWholeRun(input);
  return 0;
}
