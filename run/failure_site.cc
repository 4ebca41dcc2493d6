/*
 * Turns a failure site into the address text of its report line by a search from the top of one
 * fixed table.
 */
#include "run/failure_site.h"

#include <array>
#include <utility>

namespace tolva {
namespace {

// One row for each Site; the size is spelled out, so a new site needs a row and a larger count.
constexpr std::array<std::pair<Site, std::string_view>, 15> kLocations{{
    {Site::kStop, "1F4A:00A2"},
    {Site::kConsoleWrite, "1F4A:0136"},
    {Site::kPromptRead, "1F4A:01E8"},
    {Site::kExistenceTest, "1F4A:0274"},
    {Site::kCountOpen, "22C1:0034"},
    {Site::kCountRead, "22C1:00B6"},
    {Site::kLoadOpen, "22C1:0152"},
    {Site::kLoadRead, "22C1:01F0"},
    {Site::kCreateEntries, "22C1:0168"},
    {Site::kCreateOutput, "2630:0040"},
    {Site::kWriteOutput, "2630:00DA"},
    {Site::kCloseOutput, "2630:03AE"},
    {Site::kCopyDescription, "2630:0152"},
    {Site::kCheckDescription, "2630:0388"},
    {Site::kOutOfMemory, "1F4A:0312"},
}};

}  // namespace

std::string_view codeLocation(Site site) {
  for (const auto& [rowSite, location] : kLocations) {
    if (rowSite == site) return location;
  }
  // Reached only for a value that has no row.
  return "0000:0000";
}

}  // namespace tolva
