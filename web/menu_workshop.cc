#include "web/menu_workshop.h"

#include <algorithm>
#include <optional>

#include "driver/run_tolva.h"
#include "platform/ascii_text.h"
#include "preview/source/compile_description.h"
#include "preview/source/description_line_roles.h"
#include "preview/menu/html_page.h"
#include "preview/batch/key_names.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_tree.h"
#include "preview/source/batch_source.h"
#include "preview/source/rejection_explanation.h"
#include "web/json_text.h"

namespace tolva::web {
namespace {

using namespace tolva::preview;

// The lines whose roles the editor shows: far more than a menu can have,
// so that an editor pasted full is still told line by line.
constexpr std::size_t kLinesWithRoles = 1000;

std::string_view outcomeName(CompiledDescription::Outcome outcome) {
  switch (outcome) {
    case CompiledDescription::Outcome::kCompiled: return "compiled";
    case CompiledDescription::Outcome::kFailed: return "failed";
    case CompiledDescription::Outcome::kNotFound: return "not found";
    case CompiledDescription::Outcome::kNothing: return "nothing";
  }
  return "nothing";
}

std::string missingJson(const std::vector<Cp437Text::Missing>& missing) {
  std::vector<std::string> items;
  for (const Cp437Text::Missing& character : missing) {
    std::string utf8;
    appendUtf8(utf8, character.codePoint);
    items.push_back(JsonObject()
                        .number("line", character.line)
                        .number("column", character.column)
                        .text("character", utf8)
                        .number("code", character.codePoint)
                        .done());
  }
  return jsonList(items);
}

std::string_view fitName(LineRole::Fit fit) {
  switch (fit) {
    case LineRole::Fit::kInPlace: return "in place";
    case LineRole::Fit::kShifted: return "shifted";
    case LineRole::Fit::kExtra: return "extra";
  }
  return "in place";
}

// The role of every line, and what seems wrong where they stop lining up.
std::string layoutJson(const DescriptionLayout& layout) {
  std::vector<std::string> lines;
  for (const LineRole& line : layout.lines) {
    lines.push_back(JsonObject().text("role", line.role).text("fit", fitName(line.fit)).text("seems", line.seems).done());
  }
  return JsonObject().raw("lines", jsonList(lines)).number("line", layout.lineToLookAt).text("text", layout.whatIsWrong).done();
}

// A menu's name as the page gives it (UTF-8) as DOS has it, in code page 437.
std::string dosNameOf(std::string_view pageName) {
  return cp437OfUtf8(pageName).value_or(std::string(pageName));
}

// A DOS path from the root ("menus\games.mnu") as the disk's key and the
// host path the preview reads it by ("menus/games.mnu").
std::string hostPathOf(std::string_view dosPath) {
  std::string path(dosPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::kError: return "error";
    case Severity::kNote: return "note";
    case Severity::kWarning: return "warning";
  }
  return "warning";
}

// tolva-preview's explanation of tolva's refusal, line by line at the
// lines it is about, as tolva-preview prints it after tolva's report of
// the file by its host path.
std::string rejectionJson(const CompiledDescription& compiled) {
  if (compiled.outcome != CompiledDescription::Outcome::kFailed) return "null";
  const std::string file = hostPathOf(explainedFile(compiled));
  std::vector<std::string> explained;
  for (const Warning& line : explainRejection(compiled, file)) {
    explained.push_back(JsonObject()
                            .number("line", line.line)
                            .number("column", line.column)
                            .text("severity", severityName(line.severity))
                            .text("shown", utf8OfCp437(warningLineOf(file, line)))
                            .done());
  }
  return JsonObject().raw("explained", jsonList(explained)).done();
}

std::string keysJson(const std::vector<KeyRow>& rows) {
  std::vector<std::string> items;
  for (const KeyRow& row : rows) {
    items.push_back(JsonObject()
                        .number("line", row.line)
                        .text("key", utf8OfCp437(row.key))
                        .text("pressedAs", utf8OfCp437(row.pressedAs))
                        .text("runs", utf8OfCp437(row.runs))
                        .done());
  }
  return jsonList(items);
}

// The warnings are at the description's lines, so that a click on one can
// take the editor there.
std::string warningsJson(const std::vector<Warning>& warnings, const BatchSource& source) {
  const std::vector<std::string> shown = warningLines(source, warnings);
  std::vector<std::string> items;
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    items.push_back(JsonObject()
                        .number("line", warnings[i].line)
                        .number("column", warnings[i].column)
                        .text("text", utf8OfCp437(warnings[i].text))
                        .text("shown", utf8OfCp437(shown[i]))
                        .done());
  }
  return jsonList(items);
}

// What tolva prints as it rejects a description, on the screen it prints on.
Screen consoleScreen(std::string_view printed) {
  std::string text;
  for (const char c : printed) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Screen screen;
  screen.writeTty(text);
  return screen;
}

// The program tolva wrote, by the host paths the preview reads the menus by.
BatchSource hostSourceOf(const CompiledDescription& compiled) {
  BatchSource source = sourceOfCompiled(compiled);
  source.path = hostPathOf(source.path);
  if (source.description) source.description->path = hostPathOf(source.description->path);
  return source;
}

}  // namespace

void MenuWorkshop::put(std::string_view name, std::string_view utf8) {
  remove(name);
  const std::string key = hostPathOf(dosNameOf(name));
  for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
    disk_.directories.insert(key.substr(0, slash));
  }
  Cp437Text text = cp437TextOfUtf8(utf8);
  disk_.files[key] = std::move(text.bytes);
  missing_[key] = std::move(text.missing);
}

void MenuWorkshop::remove(std::string_view name) {
  const std::string key = hostPathOf(dosNameOf(name));
  std::erase_if(disk_.files, [&key](const auto& file) { return equalIgnoringCase(file.first, key); });
  std::erase_if(missing_, [&key](const auto& file) { return equalIgnoringCase(file.first, key); });
  // A folder goes with its last menu, as the page's menus are all it holds.
  std::erase_if(disk_.directories, [this](const std::string& folder) {
    return std::none_of(disk_.files.begin(), disk_.files.end(),
                        [&folder](const auto& file) { return file.first.starts_with(folder + "/"); });
  });
}

std::string MenuWorkshop::description(std::string_view name) {
  const std::string key = hostPathOf(dosNameOf(name));
  for (const auto& [kept, bytes] : disk_.files) {
    if (equalIgnoringCase(kept, key)) return bytes;
  }
  return {};
}

std::string MenuWorkshop::nameFault(std::string_view name) {
  // tolva's own run on a disk with nothing on it: it judges the name before
  // it looks for the file.
  MemoryFileSystem empty;
  const CompiledDescription compiled = compileDescription(empty, dosNameOf(name), 0);
  for (const Warning& explained : explainRejection(compiled, explainedFile(compiled))) {
    if (explained.line == 0 && explained.severity == Severity::kError) return utf8OfCp437(explained.text);
  }
  return {};
}

void MenuWorkshop::keepScreen(const Screen& screen, bool showCursor) {
  std::size_t i = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      screen_[i++] = screen.at(row, column).character;
      screen_[i++] = screen.at(row, column).attribute;
    }
  }
  screen_[i++] = showCursor ? static_cast<std::uint8_t>(screen.cursorRow()) : kNoCursor;
  screen_[i] = showCursor ? static_cast<std::uint8_t>(screen.cursorColumn()) : kNoCursor;
}

bool MenuWorkshop::compiled() const { return compiled_.outcome == CompiledDescription::Outcome::kCompiled; }

std::string MenuWorkshop::start(std::string_view name, bool echoOn) {
  name_ = dosNameOf(name);
  echoOn_ = echoOn;
  // The whole program is kept for its download; the preview reads what
  // 4DOS would.
  compiled_ = compileDescription(disk_, name_, static_cast<std::size_t>(-1));
  JsonObject json;
  json.text("outcome", outcomeName(compiled_.outcome));
  if (!compiled()) {
    keepScreen(consoleScreen(std::string(kBanner) + compiled_.report), false);
    return json.done();
  }
  // The program tolva wrote is the menu 4DOS runs; the one compile serves both.
  BatchSource source = hostSourceOf(compiled_);
  source.input = disk_.identify(compiled_.descriptionPath);
  menus_.reset();
  drives_ = std::make_unique<DosDrives>(hostFiles_);
  // Drive C is the page's disk, its root the folder of the system.
  drives_->mountOwnFolder("/");
  menus_ = std::make_unique<MenuStack>(hostFiles_, *drives_, MenuStackSettings{echoOn, std::nullopt, false, {}},
                                       std::move(source));
  menus_->start();
  startLine_ = menus_->menuLine();
  keepScreen(menus_->screen(), menus_->running());
  return json.text("batchName", utf8OfCp437(compiled_.batchPath)).raw("menus", stackJson("")).done();
}

// Where the menus stand: the menu that waits, what the last start or key
// did, and, when another menu than the one started waits, its warnings
// (the started one's come with report(), and are not made twice).
std::string MenuWorkshop::stackJson(std::string_view key) {
  std::vector<std::string> warnings;
  if (menus_->running() && menus_->menuLine() != startLine_) {
    for (const std::string& line : menus_->warnings()) warnings.push_back(jsonString(utf8OfCp437(line)));
  }
  return JsonObject()
      .text("event", utf8OfCp437(menus_->event()))
      .text("menuLine", utf8OfCp437(menus_->menuLine()))
      .flag("running", menus_->running())
      .number("beeps", menus_->beeps())
      .raw("warnings", jsonList(warnings))
      .text("unknownKey", key)
      .done();
}

std::string MenuWorkshop::report() {
  const std::vector<DescriptionLine> lines = readDescriptionLines(disk_, name_, kLinesWithRoles);
  const auto missing = missing_.find(hostPathOf(name_));
  JsonObject json;
  json.text("outcome", outcomeName(compiled_.outcome))
      .text("console", compiled_.outcome == CompiledDescription::Outcome::kFailed
                           ? utf8TextOfCp437(std::string(kBanner) + compiled_.report)
                           : std::string())
      .raw("rejection", rejectionJson(compiled_))
      .text("refusal", refusalText())
      .raw("missing", missingJson(missing == missing_.end() ? std::vector<Cp437Text::Missing>() : missing->second))
      .raw("layout", layoutJson(describeLines(lines)));
  if (!compiled()) return json.done();
  const BatchSource source = hostSourceOf(compiled_);
  // On the page's drive, so that each key says where it leaves 4DOS.
  MenuKinds kinds(hostFiles_);
  const DriveCheck check{*drives_, std::nullopt, std::nullopt, DriveWarnings::kNothing, &kinds};
  const MenuPreview preview = previewMenu(source, echoOn_, &check);
  return json.text("batchName", utf8OfCp437(compiled_.batchPath))
      .text("howShown", htmlHowShown(echoOn_))
      .flag("waits", preview.waits)
      .raw("keys", preview.waits ? keysJson(preview.keys) : "[]")
      .raw("warnings", warningsJson(preview.warnings, source))
      .done();
}

// What tolva-preview says when tolva neither writes a program nor fails
// (the name NUL): empty otherwise.
std::string MenuWorkshop::refusalText() {
  if (compiled() || compiled_.outcome == CompiledDescription::Outcome::kFailed) return {};
  return utf8OfCp437Lines(loadBatchSource(hostFiles_, disk_, hostPathOf(name_)).refusal);
}

std::string MenuWorkshop::press(std::string_view keyName) {
  if (!menus_) return "null";
  const std::optional<std::string> pressed = storedValueOfKey(cp437TextOfUtf8(keyName).bytes);
  if (!pressed) return stackJson(keyName);
  menus_->press(*pressed);
  keepScreen(menus_->screen(), menus_->running());
  return stackJson("");
}

std::string MenuWorkshop::tree() {
  DosDrives drives(hostFiles_);
  drives.mountOwnFolder("/");
  const MenuTree tree =
      buildMenuTree(hostFiles_, disk_, hostPathOf(name_), TreeOptions{echoOn_, &drives, std::nullopt, {}});
  return JsonObject()
      .text("text", utf8OfCp437Lines(tree.text))
      .number("warnings", static_cast<std::int64_t>(tree.warnings))
      .text("refusal", utf8OfCp437Lines(tree.refusal))
      .done();
}

}  // namespace tolva::web
