#include "engine/platform/ProtectedStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"

namespace engine {

ProtectedStorage::ProtectedStorage(std::string path) : file(std::move(path)) {}

std::string ProtectedStorage::defaultPath() {
  return Files::shared().writablePath() + "settings.dat";
}

std::optional<std::string> ProtectedStorage::load() const {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) ENGINE_LOG_WARN("protected storage: cannot open %s", file.c_str());
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      static_cast<std::size_t>(st.st_size) > kMaxRecordBytes) {
    ENGINE_LOG_WARN("protected storage: %s is not a record of this user, ignored", file.c_str());
    ::close(fd);
    return std::nullopt;
  }
  if ((st.st_mode & 077) != 0) {
    // Someone widened it (a copy, a restore from a backup): take the record but close it again.
    ENGINE_LOG_WARN("protected storage: %s was readable by others, narrowed to 0600", file.c_str());
    ::fchmod(fd, 0600);
  }
  std::string data;
  bool ok = Files::readChunks(fd, [&](std::string_view chunk) {
    if (data.size() + chunk.size() > kMaxRecordBytes) return false;
    data.append(chunk);
    return true;
  });
  ::close(fd);
  if (!ok) return std::nullopt;
  return data;
}

bool ProtectedStorage::save(std::string_view record) const {
  if (record.size() > kMaxRecordBytes) {
    ENGINE_LOG_ERROR("protected storage: record of %zu bytes refused", record.size());
    return false;
  }
  Files::WriteOptions options;
  options.mode = 0600;
  options.noFollow = true;
  std::string error;
  if (!Files::shared().writeFile(file, record, options, &error)) {
    ENGINE_LOG_ERROR("protected storage: %s", error.c_str());
    return false;
  }
  return true;
}

bool ProtectedStorage::clear() const {
  return Files::shared().removeFile(file);
}

}  // namespace engine
