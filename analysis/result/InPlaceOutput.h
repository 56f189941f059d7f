// A result written where it stands instead of replaced: one of the process's
// own open descriptors (standard output or error, /dev/fd/N), a FIFO, a
// device. Such a write can wait without end (a FIFO nobody reads, a pipe
// whose reader sleeps), so it waits in short polls and gives up once the
// run's cancel flag is set.
#pragma once

#include <atomic>
#include <cstdio>

// The open descriptor of this process that `path` stands for: N for
// /dev/fd/N, /proc/self/fd/N and /proc/<this process>/fd/N; 0, 1 and 2 for
// /dev/stdin, /dev/stdout and /dev/stderr; otherwise 1 or 2 when the file
// `path` leads to is the one open as standard output or error. -1 when the
// path names none, or that descriptor is not open.
int OpenDescriptorNamed(const char* path);

// The descriptor `path` names by its form (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, ...), open or not; -1 when it names none.
int DescriptorOfPath(const char* path);

// True when `path` is the controlling terminal's device, /dev/tty, and the
// process has no controlling terminal to write to.
bool NoTerminalBehind(const char* path);

// True when a file at `path` would be written where it stands rather than
// replaced: one of the process's open descriptors, or something there that
// is neither a regular file nor a folder (a FIFO, a device).
bool WrittenInPlace(const char* path);

// Opens `path` for writing in place. A path that names an open descriptor is
// written through a duplicate of it, after the C library's buffered output
// has been flushed: its offset and append mode hold, nothing is truncated or
// replaced. Any other path is opened with truncation; a FIFO without a
// reader is waited for. Once `*cancel` is true (null: never) a wait for the
// open or a write ends within a moment and fails with ECANCELED. Null on
// failure, with errno set.
std::FILE* OpenInPlace(const char* path, const std::atomic<bool>* cancel);
