// One small record (a few hundred bytes: a saved login and a few switches) kept where only the user
// can read it: a file of mode 0600 in the writable folder, created with that mode and replaced
// atomically. docs/platform.md says what this guards against and what it does not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ProtectedStorage {
 public:
  // Records above this size are refused on write and on read.
  static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

  // `path` is the file that holds the record. The usual one is defaultPath().
  explicit ProtectedStorage(std::string path);

  // The settings record's file in the shared writable folder.
  static std::string defaultPath();

  // The record, or nothing when there is none or it cannot be trusted (not a regular file of ours,
  // a symbolic link, too large, unreadable). A file that is readable by others is narrowed to 0600.
  std::optional<std::string> load() const;
  // Replaces the record. On failure the previous record stays and false is returned.
  bool save(std::string_view record) const;
  // Removes the record; true when there is none afterwards.
  bool clear() const;

  const std::string& path() const { return file; }

 private:
  std::string file;
};

}  // namespace engine
