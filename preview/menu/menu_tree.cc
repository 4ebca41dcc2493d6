// The menus are visited depth first, each section written before the menus
// its keys start, so that the tree reads from FILE down; a menu is visited
// once, the first time a key reaches it, with the current drive and
// folders that key leaves.
#include "preview/menu/menu_tree.h"

#include <map>
#include <set>

#include "preview/menu/drive_commands.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_start.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kIndent = "  ";

// A menu to visit, as a key reached it.
struct MenuAt {
  SourceLoad load;
  std::string identity;  // the host path it was found at
  std::string name;      // as the tree names it
  std::optional<DosSession> start;
};

std::string indented(std::string_view lines) {
  std::string text;
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    text += std::string(kIndent) + std::string(lines.substr(0, end)) + "\n";
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  return text;
}

class TreeBuilder {
 public:
  TreeBuilder(HostFiles& hostFiles, const TreeOptions& options, DosDrives& drives, bool checkEverything,
              std::string rootFolder)
      : hostFiles_(hostFiles),
        options_(options),
        drives_(drives),
        checkEverything_(checkEverything),
        rootFolder_(std::move(rootFolder)) {}

  void visit(MenuAt menu) {
    reached_.insert(menu.identity);
    open_.insert(menu.identity);
    std::vector<MenuAt> next;
    text_ += section(menu, next);
    for (MenuAt& child : next) {
      if (!visited_.contains(child.identity)) visit(std::move(child));
    }
    open_.erase(menu.identity);
  }

  MenuTree result() { return MenuTree{std::move(text_), warnings_, {}}; }

 private:
  std::string section(const MenuAt& menu, std::vector<MenuAt>& next) {
    visited_.insert(menu.identity);
    if (!menu.load.source) {
      ++warnings_;
      return menu.name + "\n" + indented(menu.load.refusal);
    }
    const BatchSource& source = *menu.load.source;
    const DriveCheck check{drives_, options_.path, menu.start,
                           checkEverything_ ? DriveWarnings::kEverything : DriveWarnings::kBatchPrograms};
    const MenuPreview preview = previewMenu(source, options_.echoOn, std::nullopt, &check);
    std::string text = menu.name + " (" + preview.dosPath + ")\n";
    if (!preview.waits) text += std::string(kIndent) + "waits for no key\n";
    for (const Choice& choice : preview.choices.choices) {
      text += std::string(kIndent) + "key \"" + choice.test.key + "\": " + keyRuns(choice, preview.driveStart.value_or(DosSession{}), next);
      if (choice.never != Choice::Never::kNo) text += " (no key press takes it)";
      text += "\n";
    }
    for (const Warning& warning : preview.warnings) {
      text += std::string(kIndent) + warningLineOf(menu.name, warning) + "\n";
      ++warnings_;
    }
    return text;
  }

  // What a key runs, in words; the menus it starts go into next.
  std::string keyRuns(const Choice& choice, DosSession session, std::vector<MenuAt>& next) {
    std::vector<Warning> none;  // the menu's preview warns
    std::string runs;
    auto add = [&runs](std::string part) { runs += (runs.empty() ? "" : ", then ") + part; };
    for (const DriveStep& step : followCommandsOnDrives(drives_, session, choice.outcome.commands, DriveWarnings::kNothing, none)) {
      const MenuStep menu = menuStepOf(step);
      const std::string how = step.called ? "calls" : "goes to";
      if (menu.start) {
        add(how + " the menu " + menuStarted(*menu.start, step.at, next));
        // Without CALL, 4DOS goes on in the program started and never
        // comes back to the rest of the commands.
        if (!menu.start->comesBack()) break;
      } else if (!menu.missing.empty()) {
        // 4DOS does not find it, says so, and goes on.
        add(how + " the menu " + step.word + " (not found)");
      } else if (step.program) {
        add("runs " + step.program->dosPath());
      } else {
        add("runs " + std::string(step.word) + (checkEverything_ ? " (not found)" : ""));
      }
    }
    return runs.empty() ? "runs nothing outside the menus" : runs;
  }

  std::string menuStarted(const MenuStart& start, const DosSession& session, std::vector<MenuAt>& next) {
    const HostEntry found = hostFiles_.locate(start.hostPath);
    const std::string identity = found.kind == HostEntry::Kind::kNothing ? start.hostPath : found.path;
    const std::string name = shownName(identity);
    if (open_.contains(identity)) return name + " (a loop: back to a menu above)";
    if (!reached_.contains(identity)) {
      reached_.insert(identity);
      next.push_back(MenuAt{loadMenuAt(hostFiles_, identity), identity, name, session});
    }
    return name;
  }

  // A path below the folder of FILE from there, any other whole.
  std::string shownName(const std::string& hostPath) const {
    // The root folder itself ("/") ends with its separator.
    const bool rootEndsInSeparator = !rootFolder_.empty() && (rootFolder_.back() == '/' || rootFolder_.back() == '\\');
    if (rootEndsInSeparator && hostPath.size() > rootFolder_.size() && hostPath.starts_with(rootFolder_)) {
      return hostPath.substr(rootFolder_.size());
    }
    if (!rootFolder_.empty() && hostPath.size() > rootFolder_.size() + 1 && hostPath.starts_with(rootFolder_) &&
        (hostPath[rootFolder_.size()] == '/' || hostPath[rootFolder_.size()] == '\\')) {
      return hostPath.substr(rootFolder_.size() + 1);
    }
    return hostPath;
  }

  HostFiles& hostFiles_;
  const TreeOptions& options_;
  DosDrives& drives_;
  bool checkEverything_;
  std::string rootFolder_;
  std::set<std::string> reached_;  // visited or about to be
  std::set<std::string> visited_;
  std::set<std::string> open_;     // the menu being written and those above it
  std::string text_;
  std::size_t warnings_ = 0;
};

// Where FILE lies on the host: the batch program, or the description.
HostEntry rootOnHost(HostFiles& hostFiles, const std::string& file, const BatchSource& source) {
  std::string described = source.description ? source.description->path : std::string();
  for (char& c : described) {
    if (c == '\\') c = '/';
  }
  for (const std::string& candidate : {source.description ? described : file, file}) {
    const HostEntry entry = hostFiles.locate(candidate);
    if (entry.kind == HostEntry::Kind::kFile) return entry;
  }
  return {};
}

std::string folderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return slash == 0 ? hostPath.substr(0, 1) : hostPath.substr(0, slash);
}

}  // namespace

MenuTree buildMenuTree(HostFiles& hostFiles, FileSystem& dosFiles, const std::string& file,
                       const TreeOptions& options) {
  SourceLoad root = loadBatchSource(hostFiles, dosFiles, file);
  if (!root.source) return MenuTree{{}, 0, std::move(root.refusal)};
  const HostEntry onHost = rootOnHost(hostFiles, file, *root.source);
  const std::string rootFolder = onHost.kind == HostEntry::Kind::kFile ? folderOf(onHost.path) : std::string();

  DosDrives own(hostFiles);
  DosDrives& drives = options.drives != nullptr ? *options.drives : own;
  const bool checkEverything = drives.any();
  if (!checkEverything) (void)drives.mount("C=" + (rootFolder.empty() ? std::string(".") : rootFolder));
  // A menu system kept as descriptions is followed through its descriptions.
  drives.letDescriptionsStandIn(root.source->fromDescription());

  const std::string name = root.source->warnedFile();
  const std::string identity = onHost.kind == HostEntry::Kind::kFile ? onHost.path : name;
  TreeBuilder builder(hostFiles, options, drives, checkEverything, rootFolder);
  builder.visit(MenuAt{std::move(root), identity, name, std::nullopt});
  return builder.result();
}

}  // namespace tolva::preview
