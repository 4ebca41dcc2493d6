// The browser build's entry points: the page hands over the description as
// typed (UTF-8) and gets back, as JSON, what tolva and tolva-preview make of
// it: tolva's messages, the screen as the HTML preview draws it, the key
// table, the warnings and the answer to a key. The description is compiled in
// memory by tolva's own run, exactly as tolva-preview compiles it.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "driver/run_tolva.h"
#include "platform/host_platform.h"
#include "preview/batch/key_names.h"
#include "preview/menu/html_page.h"
#include "preview/menu/menu_preview.h"
#include "preview/screen/cp437.h"
#include "preview/source/batch_source.h"
#include "preview/source/compile_description.h"

namespace tolva::web {
namespace {

using namespace tolva::preview;

// The page's host, whose disk keeps the descriptions it is given.
HostPlatform& host() {
  static const std::unique_ptr<HostPlatform> platform = makeHostPlatform();
  return *platform;
}

// Puts the description on the host's disk under its name, as a file opened
// from a DOS disk would be. A name DOS refuses is left for tolva to report.
void putOnDisk(std::string_view name, std::string_view bytes) {
  Opened<OutputFile> file = host().dosFiles().createForWriting(name);
  if (file.file && file.file->write(bytes) == FailureCode::kNone) file.file->commit();
}

// What the last call made, kept for the page to read.
struct LastRun {
  std::string json;
  std::string description;   // the CP437 bytes with CR LF
  std::string batchProgram;  // the bytes tolva writes; empty when it writes none
  std::string text;          // the last converted text
};
LastRun& last() {
  static LastRun run;
  return run;
}

// A UTF-8 string as a JSON string literal.
std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// What tolva prints for a description it rejects: its banner and its report.
std::string tolvaConsole(const CompiledDescription& compiled) {
  if (compiled.outcome != CompiledDescription::Outcome::kFailed) return {};
  return std::string(kBanner) + compiled.report;
}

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
  std::string out = "[";
  for (const Cp437Text::Missing& character : missing) {
    if (out.size() > 1) out += ',';
    std::string utf8;
    appendUtf8(utf8, character.codePoint);
    out += "{\"line\":" + std::to_string(character.line) + ",\"column\":" + std::to_string(character.column) +
           ",\"character\":" + jsonString(utf8) + ",\"code\":" + std::to_string(character.codePoint) + "}";
  }
  return out + "]";
}

// The warnings are at the description's lines, so that a click on one can
// take the editor there.
std::string warningsJson(const std::vector<Warning>& warnings, const BatchSource& source) {
  const std::vector<std::string> shown = warningLines(source, warnings);
  std::string out = "[";
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const Warning& warning = warnings[i];
    if (out.size() > 1) out += ',';
    out += "{\"line\":" + std::to_string(warning.line) + ",\"descriptionLine\":" + std::to_string(warning.line) +
           ",\"text\":" + jsonString(utf8OfCp437(warning.text)) + ",\"shown\":" + jsonString(utf8OfCp437(shown[i])) +
           "}";
  }
  return out + "]";
}

std::string show(std::string_view descriptionUtf8, std::string_view fileName, std::string_view keyName, bool echoOn) {
  const Cp437Text description = cp437TextOfUtf8(descriptionUtf8);
  last().description = description.bytes;
  last().batchProgram.clear();

  putOnDisk(fileName, description.bytes);
  // The whole program is kept for its download; the preview reads what
  // 4DOS would.
  CompiledDescription compiled = compileDescription(host().dosFiles(), fileName, static_cast<std::size_t>(-1));

  std::string json = "{\"outcome\":" + jsonString(outcomeName(compiled.outcome)) +
                     ",\"console\":" + jsonString(utf8TextOfCp437(tolvaConsole(compiled))) +
                     ",\"missing\":" + missingJson(description.missing);
  if (compiled.outcome == CompiledDescription::Outcome::kCompiled) {
    std::optional<std::string> pressed;
    std::string unknownKey;
    if (!keyName.empty()) {
      pressed = storedValueOfKey(cp437TextOfUtf8(keyName).bytes);
      if (!pressed) unknownKey = std::string(keyName);
    }
    const BatchSource source = sourceOfCompiled(compiled);
    const MenuPreview preview = previewMenu(source, echoOn, pressed);
    json += ",\"batchName\":" + jsonString(utf8OfCp437(compiled.batchPath)) +
            ",\"screen\":" + jsonString(htmlScreen(preview.screen, preview.waitsAtTheEnd)) +
            ",\"howShown\":" + jsonString(htmlHowShown(echoOn)) +
            ",\"waits\":" + (preview.waits ? "true" : "false") + ",\"keys\":" + jsonString(preview.waits ? htmlKeySection(preview.keys) : std::string()) +
            ",\"warnings\":" + warningsJson(preview.warnings, source) + ",\"press\":" + jsonString(utf8OfCp437(preview.pressLine)) +
            ",\"unknownKey\":" + jsonString(unknownKey);
    last().batchProgram = std::move(compiled.batchProgram);
  }
  return json + "}";
}

}  // namespace
}  // namespace tolva::web

// The C entry points the page calls. Strings in and out are UTF-8 and stay
// valid until the next call.
extern "C" {

// echoOn (0 or 1) runs the menu as typed at the 4DOS prompt, as
// tolva-preview's --echo on does.
const char* tolva_show(const char* description, const char* fileName, const char* keyName, int echoOn) {
  tolva::web::last().json = tolva::web::show(description, fileName, keyName, echoOn != 0);
  return tolva::web::last().json.c_str();
}

// The bytes tolva writes for the last description shown (none when it was
// rejected), and that description as a DOS text file.
const char* tolva_batch_program() { return tolva::web::last().batchProgram.data(); }
int tolva_batch_program_size() { return static_cast<int>(tolva::web::last().batchProgram.size()); }
const char* tolva_description() { return tolva::web::last().description.data(); }
int tolva_description_size() { return static_cast<int>(tolva::web::last().description.size()); }

// A DOS text file opened in the page, as text for its editor.
const char* tolva_text_of_cp437(const char* bytes, int size) {
  tolva::web::last().text = tolva::preview::utf8TextOfCp437(std::string_view(bytes, static_cast<std::size_t>(size)));
  return tolva::web::last().text.c_str();
}

// The style sheet of the screen, as the HTML preview's page has it.
const char* tolva_screen_style() {
  tolva::web::last().text = tolva::preview::htmlStyleSheet();
  return tolva::web::last().text.c_str();
}

}  // extern "C"
