#include "preview/invocation/preview_options.h"

namespace tolva::preview {

OptionsParse parsePreviewOptions(const std::vector<std::string>& arguments) {
  OptionsParse parse;
  PreviewOptions options;
  bool haveFile = false;
  bool haveOutput = false;
  bool haveEcho = false;
  auto refuse = [&](std::string error) {
    parse.error = std::move(error);
    return parse;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // /? and -? too, as tolva and Windows programs take them.
    if (argument == "--help" || argument == "-h" || argument == "/?" || argument == "-?") {
      options.help = true;
    } else if (argument == "--keys") {
      options.keys = true;
    } else if (argument == "--live") {
      options.live = true;
    } else if (argument == "--strict") {
      options.strict = true;
    } else if (argument == "--key") {
      if (i + 1 == arguments.size()) return refuse("--key needs a key");
      if (options.key) return refuse("--key is given twice");
      options.key = arguments[++i];
    } else if (argument == "--echo") {
      if (i + 1 == arguments.size()) return refuse("--echo needs on or off");
      const std::string& state = arguments[++i];
      if (state != "on" && state != "off") return refuse("--echo takes on or off, not " + state);
      options.echoOn = state == "on";
      haveEcho = true;
    } else if (argument == "--text" || argument == "--html") {
      if (haveOutput) return refuse("give only one of --text and --html");
      haveOutput = true;
      if (argument == "--text") {
        options.output = PreviewOptions::Output::kText;
      } else {
        if (i + 1 == arguments.size()) return refuse("--html needs the name of the page to write");
        options.output = PreviewOptions::Output::kHtml;
        options.htmlPath = arguments[++i];
      }
    } else if (argument == "--tree") {
      options.tree = true;
    } else if (argument == "--drive") {
      if (i + 1 == arguments.size()) return refuse("--drive needs a drive letter and a folder (C=DIR)");
      options.drives.push_back(arguments[++i]);
    } else if (argument == "--path") {
      if (i + 1 == arguments.size()) return refuse("--path needs the PATH of the DOS machine");
      if (options.path) return refuse("--path is given twice");
      options.path = arguments[++i];
    } else if (argument == "--to-description") {
      if (i + 1 == arguments.size()) return refuse("--to-description needs the name of the description to write");
      if (options.descriptionPath) return refuse("--to-description is given twice");
      options.descriptionPath = arguments[++i];
    } else if (argument.starts_with("--")) {
      return refuse("unknown option " + argument);
    } else {
      if (haveFile) return refuse("give only one FILE");
      haveFile = true;
      options.file = argument;
    }
  }
  if (!haveFile && !options.help) return refuse("no FILE given");
  if (options.descriptionPath && (options.key || options.keys || haveOutput || options.strict || haveEcho ||
                                  !options.drives.empty() || options.path || options.tree || options.live)) {
    return refuse("--to-description takes only the batch program FILE");
  }
  if (options.tree && (options.key || options.keys || haveOutput || options.live)) {
    return refuse("--tree goes with --echo, --strict, --drive and --path only");
  }
  // The live preview shows its screen and warnings on the terminal itself.
  if (options.live && (options.key || options.keys || haveOutput || options.strict)) {
    return refuse("--live takes only FILE, --echo, --drive and --path");
  }
  parse.options = std::move(options);
  return parse;
}

}  // namespace tolva::preview
