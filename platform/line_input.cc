/*
 * Builds one line of text from keys or from bytes, both drawn through a callback until a line end,
 * a break, the end of input or a failure. The key editor keeps nothing between calls, while the
 * byte reader remembers that its last line ended at a CR, so one object must serve all the lines
 * of an input.
 */
#include "platform/line_input.h"

#include <string>

namespace tolva {

LineRead editConsoleLine(std::size_t maxBytes, const std::function<std::optional<EditKey>()>& nextKey,
                         const EchoText& echo) {
  LineRead result;
  std::string& line = result.text;
  for (;;) {
    const std::optional<EditKey> key = nextKey();
    if (!key) {
      result.status = LineRead::Status::kEnd;
      return result;
    }
    switch (key->kind) {
      case EditKey::Kind::kBreak:
        result.status = LineRead::Status::kBreak;
        return result;
      case EditKey::Kind::kEnd:
        if (!line.empty()) break;
        result.status = LineRead::Status::kEnd;
        return result;
      case EditKey::Kind::kEnter:
        echo("\n");
        return result;
      case EditKey::Kind::kErase:
        if (!line.empty()) {
          line.pop_back();
          echo("\b \b");
        }
        break;
      case EditKey::Kind::kText:
        // The cast keeps bytes from 128 up from counting as negative where char is signed, which
        // would drop them with the control characters.
        if (static_cast<unsigned char>(key->byte) < 32) break;
        if (line.size() >= maxBytes) {
          echo("\a");
          break;
        }
        line += key->byte;
        echo(std::string_view(&key->byte, 1));
        break;
      case EditKey::Kind::kIgnored:
        break;
    }
  }
}

LineRead RedirectedLines::read(std::size_t maxBytes, const std::function<int()>& nextByte,
                               const std::function<FailureCode(std::string_view)>& echo) {
  LineRead result;
  bool anyByte = false;
  for (;;) {
    const int byte = nextByte();
    if (byte == kFailed) {
      result.status = LineRead::Status::kFailed;
      return result;
    }
    if (byte == kEnd) {
      skipLineFeed_ = false;
      if (!anyByte) {
        result.status = LineRead::Status::kEnd;
        return result;
      }
      break;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      // For "A", CR, LF, "B" the first call returns at the CR; the second drops the LF here,
      // before anyByte is set, so no empty line appears between A and B.
      if (byte == '\n') continue;
    }
    anyByte = true;
    if (byte == '\n') break;
    if (byte == '\r') {
      skipLineFeed_ = true;
      break;
    }
    if (result.text.size() < maxBytes) result.text += static_cast<char>(byte);
  }
  if (const FailureCode failure = echo(result.text + "\n"); failure != FailureCode::kNone) {
    result.status = LineRead::Status::kFailed;
    result.failure = failure;
  }
  return result;
}

}  // namespace tolva
