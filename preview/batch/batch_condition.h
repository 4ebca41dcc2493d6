// The one reading of an IFF or ELSEIFF test: `[NOT] left op right [THEN]`,
// where a double-quoted string is one word even with blanks in it. The
// machine reads the expanded test to decide it; a key press run reads
// the test as written to see which side names the key variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolva::preview {

struct Condition {
  bool negate = false;
  std::string left;
  std::string op;  // lower-cased: "==", "eq", "eqc", "!=", "ne", "lt", ...
  std::string right;
};

// The parts of a test; the first word (IFF or ELSEIFF) is skipped and a
// last THEN is dropped. Empty when the test is not one comparison.
std::optional<Condition> parseCondition(std::string_view test);

// Whether the comparison holds, as 4DOS compares: numbers when both sides
// start with a digit, a sign or a decimal point, otherwise texts, ignoring
// case except for EQC. Empty for an operator 4DOS does not have.
std::optional<bool> conditionHolds(const Condition& condition);

// Whether op compares for equality ("==", "eq", "eqc").
bool isEqualityOperator(std::string_view op);

}  // namespace tolva::preview
