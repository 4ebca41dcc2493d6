#include "preview/source/same_file.h"

#include "platform/ascii_text.h"

namespace tolva::preview {
namespace {

// A host path's folder ("." for a bare name) and its last name.
std::pair<std::string, std::string> splitAtLastName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

bool namesOneFile(HostFiles& files, const std::string& a, const std::string& b) {
  const auto [folderA, nameA] = splitAtLastName(a);
  const auto [folderB, nameB] = splitAtLastName(b);
  const HostEntry inA = files.locate(folderA);
  const HostEntry inB = files.locate(folderB);
  if (inA.kind != HostEntry::Kind::kFolder || inB.kind != HostEntry::Kind::kFolder || nameA.empty()) return false;
  if (inA.path == inB.path && equalIgnoringCase(nameA, nameB)) return true;
  // b as DOS finds it, whatever the case of its name on the host.
  const HostEntry foundB = files.findEntry(inB.path, nameB);
  const std::optional<FileIdentity> identity = files.identify(a);
  return identity && foundB.kind == HostEntry::Kind::kFile && files.identify(foundB.path) == identity;
}

std::string hostPathOfDosPath(std::string dosPath) {
  for (char& c : dosPath) {
    if (c == '\\') c = '/';
  }
  return dosPath;
}

}  // namespace tolva::preview
