#include "preview/invocation/preview_options.h"

#include <algorithm>
#include <iterator>

namespace tolva::preview {
namespace {

// /? and -? too, as tolva and Windows programs take them.
constexpr std::string_view kHelpWords[] = {"--help", "-h", "/?", "-?"};

// A word that names an option, and so is never an option's value: a value
// left out must not swallow the option after it ("--html --strict").
bool isOptionWord(std::string_view word) {
  return word.starts_with("--") || std::find(std::begin(kHelpWords), std::end(kHelpWords), word) != std::end(kHelpWords);
}

// The options that take the word after them as their value: that word as
// the usage writes it, and the refusal when no word follows.
struct ValueWord {
  std::string_view option;
  std::string_view written;
  std::string_view needs;
};
constexpr ValueWord kValueWords[] = {
    {"--key", "K", "--key needs a key"},
    {"--echo", "on|off", "--echo needs on or off"},
    {"--html", "OUT.html", "--html needs the name of the page to write"},
    {"--drive", "L=DIR", "--drive needs a drive letter and a folder (C=DIR)"},
    {"--allow", "CODE", "--allow needs a warning's code, such as no-such-program"},
    {"--path", "DOSPATH", "--path needs the PATH of the DOS machine"},
    {"--to-description", "OUT.mnu", "--to-description needs the name of the description to write"},
};

// Reads the words of a command line one by one into options.
class OptionsReader {
 public:
  explicit OptionsReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  OptionsParse read() {
    OptionsParse parse;
    for (next_ = 0; next_ < arguments_.size();) {
      if (!take(arguments_[next_++])) {
        parse.error = std::move(error_);
        return parse;
      }
    }
    parse.options = std::move(options_);
    return parse;
  }

 private:
  // Takes one word and the value it needs; false with error_ set when refused.
  bool take(const std::string& argument) {
    if (std::find(std::begin(kHelpWords), std::end(kHelpWords), argument) != std::end(kHelpWords)) {
      return flag(Option::kHelp);
    }
    if (argument == "--keys") return flag(Option::kKeys, &options_.keys);
    if (argument == "--live") return flag(Option::kLive);
    if (argument == "--strict") return flag(Option::kStrict, &options_.strict);
    if (argument == "--tree") return flag(Option::kTree);
    if (argument == "--watch") return flag(Option::kWatch, &options_.watch);
    if (argument == "--force") return flag(Option::kForce, &options_.force);
    if (argument == "--draft") return flag(Option::kDraft, &options_.draft);
    if (argument == "--key") return each(Option::kKey, options_.pressed);
    if (argument == "--echo") return echo();
    if (argument == "--text" || argument == "--html") return output(argument);
    if (argument == "--drive") return each(Option::kDrive, options_.drives);
    if (argument == "--allow") return allow();
    if (argument == "--path") return once(Option::kPath, options_.path, "--path is given twice");
    if (argument == "--to-description") {
      return once(Option::kToDescription, options_.descriptionPath, "--to-description is given twice");
    }
    if (argument.starts_with("--")) return refuse("unknown option " + argument);
    if (options_.given.has(Option::kFile)) return refuse("give only one FILE");
    options_.given.add(Option::kFile);
    options_.file = argument;
    return true;
  }

  bool flag(Option option, bool* set = nullptr) {
    options_.given.add(option);
    if (set != nullptr) *set = true;
    return true;
  }

  // An option with a value that may be given once.
  bool once(Option option, std::optional<std::string>& into, std::string_view twice) {
    if (!value()) return false;
    if (into) return refuse(std::string(twice));
    options_.given.add(option);
    into = arguments_[next_++];
    return true;
  }

  // An option with a value that may be given again, each value kept in order.
  bool each(Option option, std::vector<std::string>& into) {
    if (!value()) return false;
    options_.given.add(option);
    into.push_back(arguments_[next_++]);
    return true;
  }

  bool echo() {
    if (!value()) return false;
    const std::string& state = arguments_[next_++];
    if (state != "on" && state != "off") return refuse("--echo takes on or off, not " + state);
    options_.given.add(Option::kEcho);
    options_.echoOn = state == "on";
    return true;
  }

  bool allow() {
    if (!value()) return false;
    const std::string& name = arguments_[next_++];
    const std::optional<WarningCode> code = warningCodeNamed(name);
    if (!code) return refuse("no warning has the code " + name + " (the manual lists them: man tolva-preview)");
    if (isRefusalCode(*code)) return refuse(name + " is why tolva refuses a description: it cannot be allowed");
    options_.given.add(Option::kAllow);
    options_.allowed.push_back(*code);
    return true;
  }

  bool output(const std::string& argument) {
    if (options_.given.has(Option::kOutput)) return refuse("give only one of --text and --html");
    options_.given.add(Option::kOutput);
    if (argument == "--text") {
      options_.output = PreviewOptions::Output::kText;
      return true;
    }
    if (!value()) return false;
    options_.output = PreviewOptions::Output::kHtml;
    options_.htmlPath = arguments_[next_++];
    return true;
  }

  // Whether the option just read is followed by its value: a word that is
  // neither empty nor an option; else refused.
  bool value() {
    const std::string& option = arguments_[next_ - 1];
    const ValueWord* of = std::find_if(std::begin(kValueWords), std::end(kValueWords),
                                       [&](const ValueWord& word) { return word.option == option; });
    // Every option that takes a value has its row.
    const ValueWord row = of != std::end(kValueWords) ? *of : ValueWord{option, "VALUE", "a value"};
    // An empty word ("") names nothing either.
    if (next_ == arguments_.size() || arguments_[next_].empty()) return refuse(std::string(row.needs));
    const std::string& word = arguments_[next_];
    if (!isOptionWord(word)) return true;
    const std::string written(row.written);
    return refuse(option + " must be followed by " + written + ", not by the option " + word + ": write " + option +
                  " " + written + ", and the other options before or after it");
  }

  bool refuse(std::string error) {
    error_ = std::move(error);
    return false;
  }

  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  PreviewOptions options_;
  std::string error_;
};

}  // namespace

OptionsParse parsePreviewOptions(const std::vector<std::string>& arguments) {
  return OptionsReader(arguments).read();
}

}  // namespace tolva::preview
