// Host files that pass every call on to others and count what is asked of
// them: how a test sees how much of the host a run reads.
#pragma once

#include <string>
#include <vector>

#include "platform/host_files.h"

namespace tolva::testing {

class CountingHostFiles final : public HostFiles {
 public:
  explicit CountingHostFiles(HostFiles& inner) : inner_(inner) {}

  int folderReads = 0;      // folderNames calls
  int entriesMissed = 0;    // findEntry calls that found nothing

  HostFileRead readStart(const std::string& path, std::size_t limit) override { return inner_.readStart(path, limit); }
  Opened<InputFile> openForReading(const std::string& path) override { return inner_.openForReading(path); }
  FailureCode writeWhole(const std::string& path, std::string_view bytes) override {
    return inner_.writeWhole(path, bytes);
  }
  Opened<OutputFile> createForWriting(const std::string& path) override { return inner_.createForWriting(path); }
  std::optional<FileIdentity> identify(const std::string& path) override { return inner_.identify(path); }
  std::optional<FileVersion> versionOf(const std::string& path) override { return inner_.versionOf(path); }
  HostEntry locate(const std::string& path) override { return inner_.locate(path); }
  HostEntry findEntry(const std::string& folder, std::string_view name) override {
    HostEntry found = inner_.findEntry(folder, name);
    if (found.kind == HostEntry::Kind::kNothing) ++entriesMissed;
    return found;
  }
  std::vector<std::string> folderNames(const std::string& folder) override {
    ++folderReads;
    return inner_.folderNames(folder);
  }

 private:
  HostFiles& inner_;
};

}  // namespace tolva::testing
