// The update server's file list: whatever the reader accepts must name only paths inside the update
// folder, once each, with a version, and the plan made from it must stay within its entries.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "launcher/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Launcher::FileList> list = Launcher::parseFileList(text);
  if (!list) return 0;
  if (list->version.empty()) std::abort();
  std::set<std::string> names;
  for (const std::string& dir : list->dirPaths) {
    if (!Launcher::isSafeName(dir, true)) std::abort();
  }
  for (const auto& info : list->fileInfoList) {
    if (!Launcher::isSafeName(info.name) || !names.insert(info.name).second) std::abort();
  }
  // Against the default list every entry is a download and nothing is removed. The folder does not
  // exist, so nothing is read.
  Launcher::Plan plan = Launcher::makePlan(Launcher::defaultList(), *list, "/nonexistent-update-folder/");
  if (plan.downloads.size() != list->fileInfoList.size() || !plan.removals.empty()) std::abort();
  return 0;
}
