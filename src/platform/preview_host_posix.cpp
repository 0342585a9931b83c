// What the preview asks of a POSIX host: its locale, its arguments, its
// environment and its regular files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/preview_host.h"
#include "platform/windows_answers.h"

extern char** environ;

bool HostVariable(const std::string& name, std::string& value) {
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string::size_type equals = text.find('=');
    if (equals != std::string::npos && SameVariableName(text.substr(0, equals), name)) {
      value = text.substr(equals + 1);
      return true;
    }
  }
  return false;
}

std::string SystemLocaleName() {
  // As Wine does: the first locale variable set, "de_DE.UTF-8" giving de-DE.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string locale;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string::size_type suffix = locale.find_first_of(".@");
  if (suffix != std::string::npos) locale.resize(suffix);
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en-US";
  for (char& c : locale) {
    if (c == '_') c = '-';
  }
  return locale;
}

std::vector<std::string> HostArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  return arguments;
}

void* OpenPreviewFile(const std::filesystem::path& path, FileKind* kind) {
  if (kind != nullptr) *kind = FileKind::Disk;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes;
  // with it, the open returns and the kind of what was opened decides.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status = {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    // What Windows makes of them: a FIFO or a socket is a pipe, a
    // character or block device a device.
    const bool pipe = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    const bool device = S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
    if (kind != nullptr) *kind = pipe ? FileKind::Pipe : device ? FileKind::Device : FileKind::Disk;
    close(fd);
    return nullptr;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return new int(fd);
}

std::size_t ReadPreviewFile(void* file, char* buffer, std::size_t size) {
  const int fd = *static_cast<int*>(file);
  std::size_t count = 0;
  while (count < size) {
    const ssize_t got = read(fd, buffer + count, size - count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  return count;
}

void ClosePreviewFile(void* file) {
  if (file == nullptr) return;
  close(*static_cast<int*>(file));
  delete static_cast<int*>(file);
}

NewPreviewFile WriteNewPreviewFile(const std::filesystem::path& path, const std::string& bytes) {
  // O_EXCL: made here or not at all, whatever the name is now (a link is
  // not followed, a FIFO not opened).
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? NewPreviewFile::Taken : NewPreviewFile::Failed;
  std::size_t count = 0;
  while (count < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + count, bytes.size() - count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    count += static_cast<std::size_t>(put);
  }
  const bool closed = close(fd) == 0;
  if (count == bytes.size() && closed) return NewPreviewFile::Written;
  unlink(path.c_str());  // made here, so ours to remove
  return NewPreviewFile::Failed;
}
