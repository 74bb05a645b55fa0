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
// - it keeps the old file's mode but not its owner, group, ACL or extended attributes.
// Here the kernel resolves every link, the new content is complete and synced before it takes
// the old name, a new file is linked in under its final name (never a temporary one), a name
// that was free is never taken from someone who took it meanwhile, and a replaced file keeps
// its mode, owner, group, POSIX ACL and user extended attributes.

#include "IfExists.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace irrgarten {

/// How reading a file ended.
enum class ReadOutcome { Ok, CannotOpen, TooLarge };

/// How reading a file ended and why: for CannotOpen an errno value or one of the causes below
/// (kFileMissing, kEmptyName, kNotARegularFile, EISDIR for a folder), else 0.
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Ok;
    int error = 0;
};

/// Reads a regular file whole, never blocking: opened with O_NONBLOCK and judged by fstat of
/// what was opened, so a named pipe, a device or a folder is CannotOpen, and so is a read
/// that would block (as on /proc/kmsg). More than maxBytes is TooLarge, found before reading
/// where the size says so and never reading more than maxBytes + 1 bytes, so a file that
/// grows past maxBytes while it is read is TooLarge too, never cut short.
ReadResult readRegularFile(const std::string& path, std::int64_t maxBytes, std::string& bytes);

/// How replacing a file ended. Only Ok and NotDurable leave the new content at the name.
enum class WriteOutcome {
    Ok,
    /// Nothing was written anywhere: the name cannot be reached or created, the kernel would
    /// not follow a link on the way, the name is taken by something that is not a regular
    /// file, the user may not write the file that is there, the file is another user's that
    /// the new one could not belong to, or the folder forbids replacing (append-only).
    CannotCreate,
    /// Nothing was written anywhere: the name had to be free (IfExists::Refuse, or a new name
    /// that someone else took meanwhile) and is taken.
    Exists,
    /// Writing, syncing or renaming failed; an existing file keeps its old content whole and
    /// no temporary file is left.
    WriteFailed,
    /// The file holds the new content, but syncing its folder failed: after a crash or a power
    /// cut the name may still show the old file, or no file where there was none.
    NotDurable,
};

/// Causes the writer and the reader report beside errno values.
inline constexpr int kNotARegularFile = -1; ///< the name is a folder, a pipe, a device, ...
inline constexpr int kDanglingLink = -2;    ///< the name is a link to nothing
inline constexpr int kChangedMeanwhile = -3; ///< another file was put at the name meanwhile
inline constexpr int kOtherOwner = -4;       ///< the file is another user's, and a new one could not be his
inline constexpr int kTakesNoNewFiles = -5;  ///< the folder exists but its file system makes no files in it
inline constexpr int kFileMissing = -6;      ///< reading: no file at the name (ENOENT)
inline constexpr int kEmptyName = -7;        ///< the name is empty, so it names no file at all

/// How replacing a file ended and why: error is an errno value or one of the causes above,
/// 0 for Ok.
struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Ok;
    int error = 0;
};

/// Replaces the file at path with bytes, atomically: readers see the old or the new content,
/// whole, and so does the disk after a crash or a power cut once the result is Ok. A symbolic
/// link stays a link and the file it points to is replaced. A new file gets 0666 less the
/// umask; a replaced one keeps its mode (set-id and sticky bits included), its POSIX ACL,
/// user extended attributes and owner, and its group where the process may set it; it never
/// gives anyone more access than the old file did. A file the user may not write (faccessat
/// W_OK with the effective ids) is refused, and so is another user's file whose owner the new
/// file cannot get (CannotCreate, kOtherOwner): a rename would take the file from its owner.
/// With IfExists::Refuse, or when the name was free, the name is taken only if it is still
/// free at the moment of linking, renaming or claiming it. A kill in the middle leaves no
/// stray file, except in the window between naming and renaming, where the leftover is a
/// hidden ".irrgarten-XXXXXX.tmp" beside the map (only where the file system has no unnamed
/// files), and, where it has neither hard links nor RENAME_NOREPLACE (FAT, exFAT), in the
/// moment between claiming a new name and renaming over the claim, an empty file at the name.
WriteResult replaceFile(const std::string& path, std::string_view bytes, IfExists ifExists = IfExists::Replace);

/// The folder a path's last name lives in and that name: "/x" is "/" and "x", "x" is "." and
/// "x", "a/b" is "a" and "b". An empty name means the path ends in a slash.
std::pair<std::string, std::string> splitFolderAndName(const std::string& path);

/// The steps of reading and replacing that a test can reach and make fail.
enum class FileStep {
    Open,
    Read,
    OpenFolder,
    CreateUnnamed, ///< the O_TMPFILE file; EOPNOTSUPP, EISDIR or EINVAL make the writer fall back
    Create,        ///< the named temporary file of the fallback
    Write,
    Sync,
    Link,          ///< the unnamed file's name, or the fallback of a rename that must not replace
    Close,
    Rename,
    SyncFolder,
    Chown,   ///< giving the new file the old file's owner and group
    Chmod,   ///< giving the new file the old file's mode
    ReadAcl, ///< reading the old file's ACL
    Claim,   ///< the empty file that holds a new name where neither rename nor link can
};

/// For tests only: called at each step the writer or reader reaches, so a test sees which
/// steps were taken. A non-zero result makes the step fail with that errno: for Sync, Close
/// and SyncFolder after the real call was made (its result replaced), for the other steps
/// instead of making the call. An empty function turns injection off.
void setFileFaultForTesting(std::function<int(FileStep)> fault);

} // namespace irrgarten
