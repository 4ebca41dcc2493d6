/*
 * Joins a verb chosen by the use, the path exactly as given and the failure's text into one
 * message.
 */
#include "preview/source/host_file_message.h"

namespace tolva::preview {

std::string hostFileMessage(HostFileUse use, std::string_view path, FailureCode failure) {
  std::string message = use == HostFileUse::kRead ? "cannot read " : "cannot write ";
  message += path;
  message += ": ";
  message += failureText(failure);
  return message;
}

}  // namespace tolva::preview
