// The menus are visited depth first, each section written before the menus
// its keys start, so that the tree reads from FILE down; a menu is visited
// once, the first time a key reaches it, with the current drive and
// folders that key leaves.
#include "preview/menu/menu_tree.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "preview/batch/dos_batch_path.h"
#include "preview/menu/choice_route.h"
#include "preview/menu/drive_commands.h"
#include "preview/menu/menu_preview.h"
#include "preview/menu/menu_start.h"
#include "preview/source/batch_source.h"

namespace tolva::preview {
namespace {

constexpr std::string_view kIndent = "  ";

// A menu to visit, as a key reached it.
struct MenuAt {
  std::optional<SourceLoad> load;  // FILE's; any other is read when its turn comes
  std::string identity;  // the host path it was found at
  std::string name;      // as its warnings name it
  std::optional<DosSession> start;
  bool called = false;   // by CALL
  std::string caller;    // the menu 4DOS goes back to when it ends; empty for the prompt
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

  // Depth first, with a stack of its own, so that a chain of menus of any
  // length takes no deeper a call stack; a menu's program is read when its
  // section is written, and let go then.
  void visitFrom(MenuAt root) {
    std::vector<Level> levels;
    enter(std::move(root), levels);
    while (!levels.empty()) {
      if (levels.back().at == levels.back().next.size()) {
        levels.pop_back();
        leave();
        continue;
      }
      MenuAt child = std::move(levels.back().next[levels.back().at++]);
      if (!visited_.contains(child.identity)) enter(std::move(child), levels);
    }
  }

  MenuTree result() { return MenuTree{std::move(text_), warnings_, {}, std::move(menus_)}; }

 private:
  // A menu being written, or one above it, and how 4DOS entered it.
  struct OpenMenu {
    std::string identity;
    bool called = false;
    std::size_t callsUpTo = 0;  // of the open menus up to this one, how many were called
  };
  // The menus a written menu's keys start, and the next of them to visit.
  struct Level {
    std::vector<MenuAt> next;
    std::size_t at = 0;
  };

  void enter(MenuAt menu, std::vector<Level>& levels) {
    menus_.push_back(menu.identity);
    reached_.insert(menu.identity);
    const std::size_t callsAbove = open_.empty() ? 0 : open_.back().callsUpTo;
    openAt_[menu.identity] = open_.size();
    open_.push_back(OpenMenu{menu.identity, menu.called, callsAbove + (menu.called ? 1 : 0)});
    if (!menu.load) menu.load = loadMenuAt(hostFiles_, menu.identity);
    std::vector<MenuAt> next;
    text_ += section(menu, next);
    levels.push_back(Level{std::move(next)});
  }

  void leave() {
    openAt_.erase(open_.back().identity);
    open_.pop_back();
  }

  std::string section(const MenuAt& menu, std::vector<MenuAt>& next) {
    visited_.insert(menu.identity);
    if (!menu.load->source) {
      ++warnings_;
      return menu.name + "\n" + indented(menu.load->refusal);
    }
    const BatchSource& source = *menu.load->source;
    const DriveCheck check{drives_, options_.path, menu.start,
                           checkEverything_ ? DriveWarnings::kEverything : DriveWarnings::kBatchPrograms, &kinds_};
    const MenuPreview preview = previewMenu(source, options_.echoOn, &check);
    std::string text = preview.dosPath;
    if (source.fromDescription()) text += ", written from " + dosBatchPath(menu.identity, drives_.placeOf(menu.identity));
    text += "\n";
    const RouteContext context{drives_, preview.driveStart.value_or(DosSession{}), &kinds_, preview.dosPath,
                               menu.caller};
    if (!preview.waits) {
      text += std::string(kIndent) + "waits for no key: a batch program, not a menu";
      if (preview.ran) text += "; it " + routeText(*preview.ran, context, next);
      text += "\n";
    }
    for (const Choice& choice : preview.choices.choices) {
      text += std::string(kIndent) + "key \"" + choice.test.key + "\": " + routeText(choice.outcome, context, next);
      if (choice.never != Choice::Never::kNo) text += " (no key press takes it)";
      text += "\n";
    }
    for (const Warning& warning : withoutAllowed(preview.warnings, options_.allowed)) {
      text += std::string(kIndent) + warningLineOf(menu.name, warning) + "\n";
      ++warnings_;
    }
    return text;
  }

  // Where a key's commands (or a batch program's own) take 4DOS, in words;
  // the menus they start go into next.
  std::string routeText(const PressOutcome& outcome, const RouteContext& context, std::vector<MenuAt>& next) {
    const ChoiceRoute route = routeOf(outcome, context);
    std::string runs;
    bool loop = false;  // the last step closes a loop
    for (const RouteStep& step : route.steps) {
      runs += (runs.empty() ? "" : ", then ") + stepText(step, context, next, loop);
    }
    if (runs.empty()) runs = "runs nothing outside the menus";
    if (route.then != ChoiceRoute::Then::kGoesOn) return runs + ", then " + afterRoute(route);
    if (loop) return runs;
    return runs + (route.sameMenu ? ", which starts this menu again" : ", which takes this menu's place");
  }

  std::string stepText(const RouteStep& step, const RouteContext& context, std::vector<MenuAt>& next, bool& loop) {
    const std::string in = " in " + step.folder;
    const std::string how = step.called ? "calls the " : "goes to the ";
    switch (step.kind) {
      case RouteStep::Kind::kExternal:
        return "runs " + step.name + in + (checkEverything_ && !step.found ? " (not found)" : "");
      case RouteStep::Kind::kMissing: return how + "batch program " + step.name + in + " (not found)";
      case RouteStep::Kind::kPause: return "waits for any key at the pause";
      case RouteStep::Kind::kBatchProgram:
      case RouteStep::Kind::kMenu: {
        const std::string what = step.kind == RouteStep::Kind::kMenu ? "menu " : "batch program ";
        loop = menuStarted(step, context, next);
        return how + what + step.name + in + (loop ? loopText() : std::string());
      }
    }
    return {};
  }

  // Queues the menu a step starts; true when it closes a loop instead.
  bool menuStarted(const RouteStep& step, const RouteContext& context, std::vector<MenuAt>& next) {
    const MenuStart& start = *step.start;
    const HostEntry found = hostFiles_.locate(start.hostPath);
    const std::string identity = found.kind == HostEntry::Kind::kNothing ? start.hostPath : found.path;
    if (const auto open = openAt_.find(identity); open != openAt_.end()) {
      // Every CALL in the loop stays open as it goes round: each round nests one more.
      const std::size_t callsInLoop = open_.back().callsUpTo - open_[open->second].callsUpTo;
      loopOfCalls_ = step.called || callsInLoop > 0;
      loopToItself_ = open->second + 1 == open_.size();
      return true;
    }
    if (!reached_.contains(identity)) {
      reached_.insert(identity);
      // By name, the new program takes this one's place: when it ends, 4DOS
      // goes back where this one would have gone.
      const std::string caller = step.called ? context.thisMenu : context.caller;
      next.push_back(MenuAt{std::nullopt, identity, shownName(identity), step.at, step.called, caller});
    }
    return false;
  }

  std::string loopText() const {
    const std::string back = loopToItself_ ? "this menu again" : "back to a menu above";
    if (loopOfCalls_) return " (a loop of calls: " + back + ", and each round nests one more CALL in 4DOS)";
    return " (a loop: " + back + ")";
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
  MenuKinds kinds_{hostFiles_};
  std::set<std::string> reached_;  // visited or about to be
  std::set<std::string> visited_;
  std::vector<OpenMenu> open_;     // the menu being written and those above it
  std::unordered_map<std::string, std::size_t> openAt_;  // where each is in open_
  std::vector<std::string> menus_;  // every menu visited, by host path
  bool loopOfCalls_ = false;       // the last loop found holds a CALL
  bool loopToItself_ = false;      // it leads back to the menu it starts from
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
  // Drives given (--drive) are the DOS machine's: what they lack is missing.
  const bool checkEverything = drives.any() && !drives.ownFolderOnly();
  drives.mountFolderOf(onHost.kind == HostEntry::Kind::kFile ? onHost.path : std::string());
  // A menu system kept as descriptions is followed through its descriptions.
  drives.letDescriptionsStandIn(root.source->fromDescription());

  const std::string name = root.source->warnedFile();
  const std::string identity = onHost.kind == HostEntry::Kind::kFile ? onHost.path : name;
  TreeBuilder builder(hostFiles, options, drives, checkEverything, rootFolder);
  builder.visitFrom(MenuAt{std::move(root), identity, name, std::nullopt, false, {}});
  return builder.result();
}

}  // namespace tolva::preview
