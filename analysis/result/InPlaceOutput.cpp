#include "analysis/result/InPlaceOutput.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

// How long one wait lasts before the cancel flag is looked at again.
constexpr int kWaitMilliseconds = 50;

bool IsOpen(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

// The number `text` consists of, or -1.
int DescriptorNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  int number = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    number = number * 10 + (ch - '0');
  }
  return number;
}

// The descriptor a name of the /dev or /proc folders stands for, or -1.
int DescriptorOfName(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  const std::string self = "/proc/" + std::to_string(getpid()) + "/fd/";
  for (const std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(self)}) {
    if (path.substr(0, folder.size()) == folder) {
      return DescriptorNumber(path.substr(folder.size()));
    }
  }
  return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

struct Output {
  int fd;
  const std::atomic<bool>* cancel;
  std::size_t chunk;  // the most bytes one write() may take without blocking

  bool Cancelled() const { return cancel != nullptr && cancel->load(); }
};

// Writes in pieces a ready descriptor takes at once, so that a full pipe
// leaves the wait to poll(), which looks at the cancel flag now and then.
ssize_t WriteOutput(void* cookie, const char* data, std::size_t size) {
  const Output& output = *static_cast<const Output*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    if (output.Cancelled()) {
      errno = ECANCELED;
      break;
    }
    pollfd ready = {output.fd, POLLOUT, 0};
    const int events = poll(&ready, 1, kWaitMilliseconds);
    if (events < 0 && errno != EINTR) break;
    if (events <= 0) continue;
    const ssize_t wrote = write(output.fd, data + done, std::min(size - done, output.chunk));
    if (wrote < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Fewer bytes than asked for mark the stream as failed.
  return static_cast<ssize_t>(done);
}

int CloseOutput(void* cookie) {
  std::unique_ptr<Output> output(static_cast<Output*>(cookie));
  return close(output->fd);
}

// A stream over `fd`, which it owns.
std::FILE* StreamOver(int fd, const std::atomic<bool>* cancel) {
  struct stat status;
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  auto output = std::make_unique<Output>(Output{fd, cancel, regular ? SIZE_MAX : PIPE_BUF});
  cookie_io_functions_t io = {};
  io.write = WriteOutput;
  io.close = CloseOutput;
  std::FILE* stream = fopencookie(output.get(), "w", io);
  if (stream == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  // The stream's cookie owns the output from here on.
  static_cast<void>(output.release());
  return stream;
}

bool IsFifo(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISFIFO(status.st_mode);
}

// Opens `path` without waiting for a FIFO's reader: asks again every moment
// until one comes or the run is cancelled. (Only a FIFO waits: a device
// that says ENXIO, such as /dev/tty without a terminal, never comes.)
int OpenWithoutWaiting(const char* path, const std::atomic<bool>* cancel) {
  const bool fifo = IsFifo(path);
  while (true) {
    const int fd = open(path, O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 || !((errno == ENXIO && fifo) || errno == EINTR)) return fd;
    if (cancel != nullptr && cancel->load()) {
      errno = ECANCELED;
      return -1;
    }
    poll(nullptr, 0, kWaitMilliseconds);
  }
}

}  // namespace

int DescriptorOfPath(const char* path) { return DescriptorOfName(path); }

bool NoTerminalBehind(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0 || !S_ISCHR(status.st_mode) ||
      status.st_rdev != makedev(5, 0)) {
    return false;
  }
  const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == ENXIO;
}

int OpenDescriptorNamed(const char* path) {
  const int named = DescriptorOfName(path);
  if (named >= 0) return IsOpen(named) ? named : -1;
  struct stat file;
  if (stat(path, &file) != 0) return -1;
  for (const int fd : {1, 2}) {
    struct stat stream;
    if (fstat(fd, &stream) == 0 && SameFile(file, stream)) return fd;
  }
  return -1;
}

std::FILE* OpenInPlace(const char* path, const std::atomic<bool>* cancel) {
  const int named = OpenDescriptorNamed(path);
  int fd = -1;
  if (named >= 0) {
    // What the process has printed so far comes first.
    std::fflush(nullptr);
    fd = fcntl(named, F_DUPFD_CLOEXEC, 3);
  } else {
    fd = OpenWithoutWaiting(path, cancel);
  }
  return fd < 0 ? nullptr : StreamOver(fd, cancel);
}

bool WrittenInPlace(const char* path) {
  if (OpenDescriptorNamed(path) >= 0) return true;
  struct stat status;
  return stat(path, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
