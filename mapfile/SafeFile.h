#pragma once

// Reading and replacing whole files on POSIX calls, with no Qt.
//
// The writer exists because QSaveFile cannot give what a user's map needs:
// - its commit() ignores the result of its own sync, so a failing fdatasync (EIO, ENOSPC,
//   EDQUOT) still renames the new file over the old one and reports success;
// - its temporary name is NAME.XXXXXX, too long for a name of 249 bytes or more, so such a
//   map can be created once and never saved again;
// - it resolves symbolic links in user space, past the kernel's fs.protected_symlinks, so a
//   link planted in /tmp by another user is written through;
// - it keeps the old file's mode but not its owner and group.
// Here the kernel resolves every link, the new content is complete and synced before it takes
// the old name, a new file is linked in under its final name (never a temporary one) and a
// replaced file keeps its mode, owner and group.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace irrgarten {

/// How reading a file ended.
enum class ReadOutcome { Ok, CannotOpen, TooLarge };

/// Reads a regular file whole, never blocking: opened with O_NONBLOCK and judged by fstat of
/// what was opened, so a named pipe, a device or a folder is CannotOpen, and so is a read
/// that would block (as on /proc/kmsg). More than maxBytes is TooLarge, found before reading
/// where the size says so and never reading more than maxBytes + 1 bytes.
ReadOutcome readRegularFile(const std::string& path, std::int64_t maxBytes, std::string& bytes);

/// How replacing a file ended.
enum class WriteOutcome {
    Ok,
    /// Nothing was written anywhere: the name cannot be reached or created, the kernel would
    /// not follow a link on the way, or the name is taken by something that is not a regular file.
    CannotCreate,
    /// Writing, syncing or renaming failed; an existing file keeps its old content whole.
    WriteFailed,
};

/// Replaces the file at path with bytes, atomically: readers see the old or the new content,
/// whole, and so does the disk after a crash or a power cut. A symbolic link stays a link and
/// the file it points to is replaced. A new file gets 0666 less the umask; a replaced one
/// keeps its mode, and its owner and group where the process may set them. A kill in the
/// middle leaves no stray file, except in the short window between naming and renaming,
/// where the leftover is a hidden ".irrgarten-XXXXXX.tmp" beside the map.
WriteOutcome replaceFile(const std::string& path, std::string_view bytes);

/// The steps of reading and replacing that a test can make fail.
enum class FileStep { Open, Read, Create, Write, Sync, Close, Rename, SyncFolder };

/// For tests only: called before each step; a non-zero result makes that step fail with that
/// errno, without making the call. An empty function turns injection off.
void setFileFaultForTesting(std::function<int(FileStep)> fault);

} // namespace irrgarten
