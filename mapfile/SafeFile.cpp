#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <utility>
#include <variant>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace irrgarten {

namespace {

std::function<int(FileStep)>& faultHook()
{
    static std::function<int(FileStep)> hook;
    return hook;
}

/// What the test hook asks for at this step: 0 for nothing. errno survives the call.
int askHook(FileStep step)
{
    const auto& hook = faultHook();
    if (!hook)
        return 0;
    const int saved = errno;
    const int error = hook(step);
    errno = saved;
    return error;
}

/// For a step that a test fails instead of making the call: true when it is to fail; errno
/// then holds the injected error.
bool injected(FileStep step)
{
    const int error = askHook(step);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

/// For a step whose call was made: its result, unless a test replaces it with a failure.
bool checked(FileStep step, bool succeeded)
{
    const int error = askHook(step);
    if (error == 0)
        return succeeded;
    errno = error;
    return false;
}

/// Closes a descriptor it owns unless released; close errors that matter are checked by hand.
class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : mFd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }

    int get() const { return mFd; }
    bool valid() const { return mFd >= 0; }
    int release() { return std::exchange(mFd, -1); }
    void reset(int fd)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

WriteResult failure(WriteOutcome outcome, int error) { return {outcome, error}; }
WriteResult failure(WriteOutcome outcome) { return {outcome, errno}; }

/// Where the file that a save replaces or creates really lives, as the kernel resolved it.
struct Target {
    std::string folder;
    std::string name;
    Fd probe; ///< O_PATH to the existing file, for reading its ACL and attributes
    bool exists = false;
    struct stat old {};
};

/// The file a save writes to, or why there is none.
using Located = std::variant<Target, WriteResult>;

/// Resolves path through the kernel: an O_PATH open follows links exactly as far as the kernel
/// lets this process follow them (fs.protected_symlinks, loops, permissions).
Located locate(const std::string& path, IfExists ifExists)
{
    std::string real = path;
    Target target;
    target.probe.reset(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (target.probe.valid()) {
        if (::fstat(target.probe.get(), &target.old) != 0)
            return failure(WriteOutcome::CannotCreate);
        if (!S_ISREG(target.old.st_mode))
            return failure(WriteOutcome::CannotCreate, S_ISDIR(target.old.st_mode) ? EISDIR : kNotARegularFile);
        if (ifExists == IfExists::Refuse)
            return failure(WriteOutcome::Exists, EEXIST);
        target.exists = true;
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0)
            return failure(WriteOutcome::CannotCreate);
        if (S_ISLNK(link.st_mode)) {
            // The kernel's own name for what it opened: the file the link leads to is replaced.
            char buffer[PATH_MAX];
            const ssize_t length = ::readlink(procPath(target.probe.get()).c_str(), buffer, sizeof buffer);
            if (length <= 0 || length == ssize_t(sizeof buffer))
                return failure(WriteOutcome::CannotCreate, ENAMETOOLONG);
            real.assign(buffer, std::size_t(length));
        }
    } else {
        // Only a name that is missing may be created; a dangling link would make its target
        // a file at a place its owner chose.
        const int error = errno;
        struct stat link {};
        if (error != ENOENT)
            return failure(WriteOutcome::CannotCreate, error);
        if (::lstat(path.c_str(), &link) == 0)
            return ifExists == IfExists::Refuse ? failure(WriteOutcome::Exists, EEXIST)
                                                : failure(WriteOutcome::CannotCreate, kDanglingLink);
    }
    std::tie(target.folder, target.name) = splitFolderAndName(real);
    if (target.name.empty() || target.name == "." || target.name == "..")
        return failure(WriteOutcome::CannotCreate, EISDIR);
    return target;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        if (injected(FileStep::Write))
            return false;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

/// A short name that fits beside any name the file system accepts and says what it is.
std::string temporaryName(int attempt)
{
    static unsigned counter = 0;
    const unsigned mix = unsigned(::getpid()) * 2654435761u ^ unsigned(std::time(nullptr)) ^ (++counter * 40503u)
        ^ unsigned(attempt);
    char name[32];
    std::snprintf(name, sizeof name, ".irrgarten-%06x.tmp", mix & 0xffffffu);
    return name;
}

/// The old file's POSIX ACL on the new one. Its group bits in st_mode are the ACL's mask, so
/// the mode alone would give the owning group what the mask allows: without the ACL the
/// save must fail rather than widen access.
bool copyAcl(int fd, const std::string& old)
{
    const acl_t acl = injected(FileStep::ReadAcl) ? nullptr : ::acl_get_file(old.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr)
        return errno == ENOTSUP || errno == ENOSYS; // no ACLs on this file system: the mode is all
    // A minimal ACL is only the mode, which is set already.
    const bool done = ::acl_equiv_mode(acl, nullptr) == 0 || ::acl_set_fd(fd, acl) == 0;
    const int error = errno;
    ::acl_free(acl);
    errno = error;
    return done;
}

/// The old file's user extended attributes (user.*) on the new one.
bool copyUserAttributes(int fd, const std::string& old)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::listxattr(old.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS;
        names.resize(std::size_t(size));
        const ssize_t got = ::listxattr(old.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE) // the list grew meanwhile: ask again
            return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.rfind("user.", 0) != 0)
            continue;
        const ssize_t size = ::getxattr(old.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(std::size_t(size));
        const ssize_t got = ::getxattr(old.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name.c_str(), value.data(), std::size_t(got), 0) != 0)
            return false;
    }
    return true;
}

/// Whose the new file is: whether it got the old file's owner and its group.
struct Ownership {
    bool owner = true;
    bool group = true;
};

bool changeOwner(int fd, uid_t uid, gid_t gid)
{
    return !injected(FileStep::Chown) && ::fchown(fd, uid, gid) == 0;
}

/// Gives the new file the old file's owner and group where the process may. Done before any
/// byte is written, so that a file that cannot stay its owner's is refused untouched.
Ownership takeOwnership(int fd, const Target& target)
{
    if (!target.exists)
        return {};
    const struct stat& old = target.old;
    // Judged by what the new file got, not by who saves: where the file system gives every
    // file one owner (FAT mounted with uid=, NFS mapping all users to one), nothing changes.
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        made.st_uid = ::geteuid();
        made.st_gid = ::getegid();
    }
    Ownership kept{old.st_uid == made.st_uid, old.st_gid == made.st_gid};
    if (kept.owner && kept.group)
        return kept;
    if (changeOwner(fd, old.st_uid, old.st_gid))
        return {};
    // An ordinary user may still keep the group of a file of his own.
    kept.group = kept.owner && changeOwner(fd, uid_t(-1), old.st_gid);
    return kept;
}

/// Gives the new file the mode, ACL and user attributes of the old one; another group gets no
/// more than everyone had.
bool copyAttributes(int fd, const Target& target, bool groupKept)
{
    if (!target.exists)
        return true;
    mode_t mode = target.old.st_mode & 07777;
    // No set-id bit goes to another group; the owner was kept, or the save was refused.
    if (!groupKept)
        mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | ((mode & S_IRWXO) << 3);
    // After the owner and the content: changing the owner or writing clears the set-id bits.
    // A mode the new file has already needs no change, which FAT and exFAT, giving every file
    // one owner and mode, refuse to anyone but that owner; where the file system keeps no
    // modes at all (fusefat) there is none to keep.
    struct stat made {};
    const bool already = ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == mode;
    const bool modeSet = already || (!injected(FileStep::Chmod) && ::fchmod(fd, mode) == 0);
    if (!modeSet && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    const std::string oldPath = procPath(target.probe.get());
    return copyAcl(fd, oldPath) && copyUserAttributes(fd, oldPath);
}

/// In an append-only folder nothing can be removed, so a rename over the old file must fail
/// and its temporary file could never be taken away again; an immutable one takes no new
/// name at all: refuse before making one.
bool folderForbidsReplacing(int folder)
{
    int flags = 0;
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

/// Why no file could be made in the open folder. ENOENT there means the folder was removed
/// meanwhile, or that its file system makes no files at all (/proc, /sys).
WriteResult creationFailure(int folder)
{
    const int error = errno;
    struct stat info {};
    if (error == ENOENT && ::fstat(folder, &info) == 0 && info.st_nlink > 0)
        return failure(WriteOutcome::CannotCreate, kTakesNoNewFiles);
    return failure(WriteOutcome::CannotCreate, error);
}

/// Whether the existing file that was found may be replaced now, in its open folder.
WriteResult checkReplaceable(int folder, const Target& target)
{
    // The name must still be the file that was found, not something put there since.
    struct stat now {};
    if (::fstatat(folder, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(WriteOutcome::CannotCreate);
    if (!S_ISREG(now.st_mode) || now.st_dev != target.old.st_dev || now.st_ino != target.old.st_ino)
        return failure(WriteOutcome::CannotCreate, kChangedMeanwhile);
    // What cp, shell redirection and QSaveFile refuse: a file the user may not write.
    if (::faccessat(folder, target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return failure(WriteOutcome::CannotCreate);
    if (folderForbidsReplacing(folder))
        return failure(WriteOutcome::CannotCreate, EPERM);
    return {};
}

/// The writer's descriptor and the name it is reachable by, if any yet.
class NewFile {
public:
    explicit NewFile(int folder) : mFolder(folder) {}
    ~NewFile()
    {
        if (!mName.empty())
            ::unlinkat(mFolder, mName.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    /// An unnamed file in the folder where the system has them (a kill leaves nothing), else a
    /// named temporary one.
    bool create()
    {
        // Linking an unnamed file in goes through /proc.
        if (::access("/proc/self/fd", X_OK) == 0) {
            if (!injected(FileStep::CreateUnnamed)) {
                mFd.reset(::openat(mFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
                if (mFd.valid())
                    return true;
            }
            // The file systems without unnamed files (vfat, exFAT, NFS, CIFS, many FUSE ones).
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(attempt);
            if (!injected(FileStep::Create))
                mFd.reset(::openat(mFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (mFd.valid()) {
                mName = name;
                return true;
            }
            if (errno != EEXIST) // a name someone else has: another one
                return false;
        }
        return false;
    }

    int fd() const { return mFd.get(); }
    bool unnamed() const { return mName.empty(); }

    /// Gives an unnamed file a name in the folder; EEXIST when it is taken.
    bool link(const std::string& name)
    {
        if (injected(FileStep::Link)
            || ::linkat(AT_FDCWD, procPath(mFd.get()).c_str(), mFolder, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        mName = name;
        return true;
    }
    /// Links an unnamed file under a temporary name.
    bool linkTemporary()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (link(temporaryName(attempt)))
                return true;
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool sync() { return checked(FileStep::Sync, ::fdatasync(mFd.get()) == 0); }

    bool close()
    {
        // The descriptor is gone after close() even when it reports an error.
        return checked(FileStep::Close, ::close(mFd.release()) == 0);
    }

    /// Moves the named file over the file at name.
    bool renameOver(const std::string& name)
    {
        if (injected(FileStep::Rename) || ::renameat(mFolder, mName.c_str(), mFolder, name.c_str()) != 0)
            return false;
        mName.clear();
        return true;
    }

    /// Moves the named file to name only while name is free; EEXIST when it is taken.
    bool renameToFreeName(const std::string& name)
    {
        if (!injected(FileStep::Rename)
            && ::renameat2(mFolder, mName.c_str(), mFolder, name.c_str(), RENAME_NOREPLACE) == 0) {
            mName.clear();
            return true;
        }
        // NFS answers EINVAL to the flag, older FUSE file systems ENOSYS; a second link fails
        // just as atomically where the name is taken.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        if (!injected(FileStep::Link) && ::linkat(mFolder, mName.c_str(), mFolder, name.c_str(), 0) == 0) {
            ::unlinkat(mFolder, std::exchange(mName, {}).c_str(), 0);
            return true;
        }
        // exFAT and FAT through FUSE have no hard links either (EPERM).
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return false;
        return renameOverClaim(name);
    }

    /// Takes a free name by creating it empty, which only one creator can, and renames the
    /// named file over that claim; a failed rename takes the claim away again.
    bool renameOverClaim(const std::string& name)
    {
        if (injected(FileStep::Claim))
            return false;
        const Fd claim(::openat(mFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!claim.valid())
            return false;
        if (renameOver(name))
            return true;
        const int error = errno;
        // Only the claim itself, never a file that someone put at the name since.
        struct stat claimed {}, now {};
        if (::fstat(claim.get(), &claimed) == 0 && ::fstatat(mFolder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && claimed.st_dev == now.st_dev && claimed.st_ino == now.st_ino)
            ::unlinkat(mFolder, name.c_str(), 0);
        errno = error;
        return false;
    }

    /// The file now belongs to its final name: nothing to take away any more.
    void keep() { mName.clear(); }

private:
    int mFolder;
    Fd mFd;
    std::string mName;
};

// The commits. Each is handed the new file whole, with the old file's attributes, synced and
// still open: unnamed (O_TMPFILE), so that no folder shows it, or under a hidden temporary name
// that NewFile removes again on failure. Each gives it the final name in one atomic step and
// closes it; on failure the name holds what it held before.

/// A new name for an unnamed file: linkat takes it only while it is free, and EEXIST (someone
/// took it meanwhile) is final. Nothing is renamed.
WriteResult commitByLink(NewFile& file, const std::string& name)
{
    if (!file.link(name))
        return failure(errno == EEXIST ? WriteOutcome::Exists : WriteOutcome::WriteFailed);
    if (!file.close())
        return failure(WriteOutcome::WriteFailed); // NewFile takes the new name away again
    file.keep();
    return {};
}

/// A new name for a named temporary file: renamed only while the name is free, so whoever took
/// it meanwhile keeps it.
WriteResult commitByRenameToFreeName(NewFile& file, const std::string& name)
{
    if (!file.close() || !file.renameToFreeName(name))
        return failure(errno == EEXIST ? WriteOutcome::Exists : WriteOutcome::WriteFailed);
    return {};
}

/// An existing file replaced: the new file, given a temporary name if it has none (linkat
/// cannot replace a name), is renamed over it, so the name shows the old file or the new one
/// and never neither.
WriteResult commitByRenameOver(NewFile& file, const std::string& name)
{
    if ((file.unnamed() && !file.linkTemporary()) || !file.close() || !file.renameOver(name))
        return failure(WriteOutcome::WriteFailed);
    return {};
}

} // namespace

void setFileFaultForTesting(std::function<int(FileStep)> fault)
{
    faultHook() = std::move(fault);
}

std::pair<std::string, std::string> splitFolderAndName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

ReadResult readRegularFile(const std::string& path, std::int64_t maxBytes, std::string& bytes)
{
    const auto cannotOpen = [](int error) { return ReadResult{ReadOutcome::CannotOpen, error}; };
    if (path.empty())
        return cannotOpen(kEmptyName);
    if (injected(FileStep::Open))
        return cannotOpen(errno);
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid())
        return cannotOpen(errno == ENOENT ? kFileMissing : errno);
    if (::fstat(fd.get(), &info) != 0)
        return cannotOpen(errno);
    if (!S_ISREG(info.st_mode))
        return cannotOpen(S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile);
    if (info.st_size > maxBytes)
        return {ReadOutcome::TooLarge};

    // The size is only a hint: files under /proc report 0 and a file may grow while it is read.
    const std::int64_t cap = maxBytes + 1;
    bytes.resize(std::size_t(std::clamp<std::int64_t>(info.st_size + 1, std::min<std::int64_t>(64 * 1024, cap), cap)));
    std::int64_t total = 0;
    for (;;) {
        if (total == std::int64_t(bytes.size())) {
            if (total >= cap)
                break;
            bytes.resize(std::size_t(std::min(total * 2, cap)));
        }
        if (injected(FileStep::Read))
            return cannotOpen(errno);
        const ssize_t got = ::read(fd.get(), bytes.data() + total, bytes.size() - std::size_t(total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return cannotOpen(errno); // EAGAIN included: a read that would block has failed
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxBytes)
        return {ReadOutcome::TooLarge};
    bytes.resize(std::size_t(total));
    return {};
}

WriteResult replaceFile(const std::string& path, std::string_view bytes, IfExists ifExists)
{
    if (path.empty())
        return failure(WriteOutcome::CannotCreate, kEmptyName);
    Located located = locate(path, ifExists);
    if (const WriteResult* refused = std::get_if<WriteResult>(&located))
        return *refused;
    const Target& target = std::get<Target>(located);
    if (injected(FileStep::OpenFolder))
        return failure(WriteOutcome::CannotCreate);
    const Fd folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return failure(WriteOutcome::CannotCreate);
    if (target.exists)
        if (const WriteResult refused = checkReplaceable(folder.get(), target); refused.outcome != WriteOutcome::Ok)
            return refused;

    NewFile file(folder.get());
    if (!file.create())
        return creationFailure(folder.get());
    const Ownership kept = takeOwnership(file.fd(), target);
    if (!kept.owner)
        return failure(WriteOutcome::CannotCreate, kOtherOwner);
    if (!writeAll(file.fd(), bytes) || !copyAttributes(file.fd(), target, kept.group))
        return failure(WriteOutcome::WriteFailed);
    // Synced before it gets any name, so no name ever shows a file the disk may lose.
    if (!file.sync())
        return failure(WriteOutcome::WriteFailed);

    const WriteResult committed = target.exists   ? commitByRenameOver(file, target.name)
                                  : file.unnamed() ? commitByLink(file, target.name)
                                                   : commitByRenameToFreeName(file, target.name);
    if (committed.outcome != WriteOutcome::Ok)
        return committed;

    // The new name itself must survive a power cut. Some file systems cannot sync a folder.
    const bool folderSynced = ::fsync(folder.get()) == 0 || errno == EINVAL || errno == EROFS;
    if (!checked(FileStep::SyncFolder, folderSynced))
        return failure(WriteOutcome::NotDurable);
    return {};
}

} // namespace irrgarten
