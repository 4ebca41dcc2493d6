// The IFF blocks open where the machine runs: IFF opens one, ELSEIFF and
// ELSE turn to their branch, ENDIFF closes it. A command runs when every
// block around it is in a branch taken.
#pragma once

#include <string_view>
#include <vector>

namespace tolva::preview {

// IFF, ELSEIFF, ELSE and ENDIFF, which the machine itself carries out.
inline bool isIffWord(std::string_view name) {
  return name == "iff" || name == "elseiff" || name == "else" || name == "endiff";
}

class IfBlocks {
 public:
  // Whether the commands here run.
  bool active() const { return blocks_.empty() || blocks_.back().active; }
  // Whether the innermost block runs and none of its branches was taken:
  // 4DOS looks for the next ELSEIFF, ELSE or ENDIFF of it.
  bool seeksBranch() const { return !blocks_.empty() && blocks_.back().parentActive && !blocks_.back().branchTaken; }
  bool empty() const { return blocks_.empty(); }
  void clear() { blocks_.clear(); }

  // IFF: test is asked only when the block's surroundings run.
  template <typename Test>
  void open(Test test) {
    Block block;
    block.parentActive = active();
    block.active = block.parentActive && test();
    block.branchTaken = block.active;
    blocks_.push_back(block);
  }
  // ELSEIFF: test is asked only when no branch before it was taken.
  template <typename Test>
  void elseIf(Test test) {
    Block& block = blocks_.back();
    if (block.parentActive && !block.branchTaken) {
      block.active = test();
      block.branchTaken = block.active;
    } else {
      block.active = false;
    }
  }
  void otherwise() {
    Block& block = blocks_.back();
    block.active = block.parentActive && !block.branchTaken;
    block.branchTaken = true;
  }
  void close() { blocks_.pop_back(); }

 private:
  struct Block {
    bool parentActive = true;
    bool branchTaken = false;
    bool active = true;
  };
  std::vector<Block> blocks_;
};

}  // namespace tolva::preview
