// The line of a description that tolva's rejection of it is about, so that
// an editor can take the author there: the key line too long, the border
// style, the second of two equal keys, where the lines stop lining up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure_code.h"
#include "preview/source/description_lines.h"

namespace tolva::preview {

struct RejectionPlace {
  FailureCode code = FailureCode::kNone;
  std::string message;         // tolva's own text for it
  std::int64_t line = 0;       // the line at fault; 0 when no one line is
  std::int64_t otherLine = 0;  // with kSameKey: the line that has the key first
};

// report is what tolva printed after its banner when it rejected the
// description whose lines are given (see description_lines.h).
RejectionPlace rejectionPlace(std::string_view report, const std::vector<DescriptionLine>& lines);

}  // namespace tolva::preview
