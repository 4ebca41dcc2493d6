// The batch program as every host writes it: gathered in blocks and handed
// to the host's replacement of the target, which puts it in place whole on
// commit. Replacement is the host's class with write(bytes) and commit(),
// each returning a FailureCode.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tolva {

template <class Replacement>
class BufferedOutputFile final : public OutputFile {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;

  explicit BufferedOutputFile(std::unique_ptr<Replacement> replacement) : replacement_(std::move(replacement)) {
    buffer_.reserve(kBlock);
  }

  FailureCode write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kBlock) {
      if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    }
    if (bytes.size() >= kBlock) return replacement_->write(bytes);
    buffer_.append(bytes);
    return FailureCode::kNone;
  }

  FailureCode commit() override {
    if (const FailureCode failure = flush(); failure != FailureCode::kNone) return failure;
    return replacement_->commit();
  }

 private:
  FailureCode flush() {
    const FailureCode failure = replacement_->write(buffer_);
    buffer_.clear();
    return failure;
  }

  std::unique_ptr<Replacement> replacement_;
  std::string buffer_;
};

}  // namespace tolva
