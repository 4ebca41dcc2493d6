// A file system that passes every operation on to another one, logs it, and
// can make any one of them fail, hand over short reads, or fill up: how the
// tests watch a disk and inject its faults without hooks in the disk itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tolva::testing {

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Operations so far, one line each, with the path as it was opened or
  // created: "open P", "read P", "readat P", "version P", "close P",
  // "create P", "write P", "commit P", "abandon P".
  std::vector<std::string> log;

  // When set, operation number failAt (counted from 1 over opens, reads of
  // either kind, versions, creates, writes and commits that the disk itself
  // lets through) fails with failWith.
  std::size_t failAt = 0;
  FailureCode failWith = FailureCode::kDeviceIoError;
  // The most bytes one read hands over, and the most one output file takes
  // before the disk is full.
  std::size_t readChunk = 64 * 1024;
  std::size_t diskCapacity = static_cast<std::size_t>(-1);

  // Called before each open for reading, with its path; lets a test change
  // the disk between the passes.
  std::function<void(const std::string&)> beforeOpen;
  // Called before each create for writing, with its path; lets a test change
  // an open description before the batch program is written.
  std::function<void(const std::string&)> beforeCreate;

  // Files open now, of either kind.
  int openCount() const { return openCount_; }

  Opened<InputFile> openForReading(std::string_view dosPath) override;
  Opened<OutputFile> createForWriting(std::string_view dosPath) override;
  std::optional<FileIdentity> identify(std::string_view dosPath) override { return inner_.identify(dosPath); }

  // Internal to the files handed out: each operation noted, and its fault.
  void note(std::string entry) { log.push_back(std::move(entry)); }
  FailureCode nextFault() {
    ++operations_;
    return failAt != 0 && operations_ == failAt ? failWith : FailureCode::kNone;
  }
  FailureCode operation(std::string entry) {
    note(std::move(entry));
    return nextFault();
  }
  void opened(int delta) { openCount_ += delta; }

 private:
  FileSystem& inner_;
  std::size_t operations_ = 0;
  int openCount_ = 0;
};

namespace faulty {

class InputFile final : public tolva::InputFile {
 public:
  InputFile(FaultyFileSystem& disk, std::unique_ptr<tolva::InputFile> inner, std::string path)
      : disk_(disk), inner_(std::move(inner)), path_(std::move(path)) {
    disk_.opened(1);
  }
  ~InputFile() override {
    disk_.note("close " + path_);
    disk_.opened(-1);
  }
  ReadResult read(std::span<char> buffer) override {
    if (const FailureCode fault = disk_.operation("read " + path_); fault != FailureCode::kNone) return {0, fault};
    return inner_->read(buffer.first(std::min(buffer.size(), disk_.readChunk)));
  }
  ReadResult readAt(std::uint64_t offset, std::span<char> buffer) override {
    if (const FailureCode fault = disk_.operation("readat " + path_); fault != FailureCode::kNone) return {0, fault};
    return inner_->readAt(offset, buffer.first(std::min(buffer.size(), disk_.readChunk)));
  }
  VersionResult version() override {
    if (const FailureCode fault = disk_.operation("version " + path_); fault != FailureCode::kNone) return {{}, fault};
    return inner_->version();
  }
  FileIdentity identity() const override { return inner_->identity(); }

 private:
  FaultyFileSystem& disk_;
  std::unique_ptr<tolva::InputFile> inner_;
  std::string path_;
};

class OutputFile final : public tolva::OutputFile {
 public:
  OutputFile(FaultyFileSystem& disk, std::unique_ptr<tolva::OutputFile> inner, std::string path)
      : disk_(disk), inner_(std::move(inner)), path_(std::move(path)) {
    disk_.opened(1);
  }
  ~OutputFile() override {
    if (!committed_) disk_.note("abandon " + path_);
    disk_.opened(-1);
  }
  FailureCode write(std::string_view bytes) override {
    if (const FailureCode fault = disk_.operation("write " + path_); fault != FailureCode::kNone) return fault;
    const std::size_t room = disk_.diskCapacity - std::min(written_, disk_.diskCapacity);
    const std::string_view taken = bytes.substr(0, room);
    written_ += taken.size();
    if (const FailureCode failure = inner_->write(taken); failure != FailureCode::kNone) return failure;
    return taken.size() < bytes.size() ? FailureCode::kDiskFull : FailureCode::kNone;
  }
  FailureCode commit() override {
    if (const FailureCode fault = disk_.operation("commit " + path_); fault != FailureCode::kNone) return fault;
    const FailureCode failure = inner_->commit();
    committed_ = failure == FailureCode::kNone;
    return failure;
  }

 private:
  FaultyFileSystem& disk_;
  std::unique_ptr<tolva::OutputFile> inner_;
  std::string path_;
  std::size_t written_ = 0;
  bool committed_ = false;
};

}  // namespace faulty

inline Opened<InputFile> FaultyFileSystem::openForReading(std::string_view dosPath) {
  const std::string path(dosPath);
  if (beforeOpen) beforeOpen(path);
  log.push_back("open " + path);
  Opened<InputFile> opened = inner_.openForReading(dosPath);
  if (!opened.file) return opened;
  if (const FailureCode fault = nextFault(); fault != FailureCode::kNone) return {nullptr, fault};
  return {std::make_unique<faulty::InputFile>(*this, std::move(opened.file), path), FailureCode::kNone};
}

inline Opened<OutputFile> FaultyFileSystem::createForWriting(std::string_view dosPath) {
  const std::string path(dosPath);
  if (beforeCreate) beforeCreate(path);
  log.push_back("create " + path);
  Opened<OutputFile> created = inner_.createForWriting(dosPath);
  if (!created.file) return created;
  if (const FailureCode fault = nextFault(); fault != FailureCode::kNone) return {nullptr, fault};
  return {std::make_unique<faulty::OutputFile>(*this, std::move(created.file), path), FailureCode::kNone};
}

}  // namespace tolva::testing
