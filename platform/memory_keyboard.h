// Keys in memory: a raw keyboard that hands out the reads queued in it, for
// a front run without a terminal (a test, or a page that has its keys from
// the browser's events). A queued "" is a read that asks for the screen to
// be drawn again; the end of the queue is the end of input. A front that
// waits for keys between other work asks keyWithin, which first lets the
// test act (whileWaiting), as the world would while the front waits.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/raw_keyboard.h"

namespace tolva {

class MemoryKeyboard final : public RawKeyboard {
 public:
  std::deque<std::string> reads;  // each what one read() returns
  TerminalSize window;            // what size() says
  std::function<void()> whileWaiting;  // called by each keyWithin that finds no read queued

  std::optional<std::string> read() override {
    if (reads.empty()) return std::nullopt;
    std::string bytes = std::move(reads.front());
    reads.pop_front();
    return bytes;
  }
  // The rest of a key comes at once when it is queued.
  bool moreOfTheKeyComes() override { return !reads.empty(); }
  TerminalSize size() override { return window; }
  // With nothing queued and no one to act, the end of input is there.
  bool keyWithin(int /*milliseconds*/) override {
    if (reads.empty() && whileWaiting) whileWaiting();
    return !reads.empty() || !whileWaiting;
  }
};

}  // namespace tolva
