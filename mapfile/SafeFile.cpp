#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace irrgarten {

namespace {

std::function<int(FileStep)>& faultHook()
{
    static std::function<int(FileStep)> hook;
    return hook;
}

/// True when the step is to fail; errno then holds the injected error.
bool injected(FileStep step)
{
    const auto& hook = faultHook();
    if (!hook)
        return false;
    const int error = hook(step);
    if (error == 0)
        return false;
    errno = error;
    return true;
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

/// Where the file that a save replaces or creates really lives, as the kernel resolved it.
struct Target {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat old {};
};

/// Resolves path through the kernel: an O_PATH open follows links exactly as far as the kernel
/// lets this process follow them (fs.protected_symlinks, loops, permissions).
WriteOutcome locate(const std::string& path, Target& target)
{
    std::string real = path;
    const Fd probe(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (probe.valid()) {
        if (::fstat(probe.get(), &target.old) != 0 || !S_ISREG(target.old.st_mode))
            return WriteOutcome::CannotCreate;
        target.exists = true;
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0)
            return WriteOutcome::CannotCreate;
        if (S_ISLNK(link.st_mode)) {
            // The kernel's own name for what it opened: the file the link leads to is replaced.
            char buffer[PATH_MAX];
            const ssize_t length = ::readlink(procPath(probe.get()).c_str(), buffer, sizeof buffer);
            if (length <= 0 || length == ssize_t(sizeof buffer))
                return WriteOutcome::CannotCreate;
            real.assign(buffer, std::size_t(length));
        }
    } else {
        // Only a name that is missing may be created; a dangling link would make its target
        // a file at a place its owner chose.
        struct stat link {};
        if (errno != ENOENT || ::lstat(path.c_str(), &link) == 0)
            return WriteOutcome::CannotCreate;
    }
    const std::size_t slash = real.rfind('/');
    target.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    target.name = slash == std::string::npos ? real : real.substr(slash + 1);
    if (target.name.empty() || target.name == "." || target.name == "..")
        return WriteOutcome::CannotCreate;
    return WriteOutcome::Ok;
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

/// Gives the new file what the user set on the old one; the owner only where the process may.
bool copyOwnerAndMode(int fd, const Target& target)
{
    if (!target.exists)
        return true;
    const struct stat& old = target.old;
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid); // an ordinary user may still keep the group
    // After the owner: changing the owner clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

/// In an append-only folder nothing can be removed, so a rename over the old file must fail
/// and its temporary file could never be taken away again: refuse before making one.
bool folderForbidsReplacing(int folder)
{
    int flags = 0;
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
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
        if (injected(FileStep::Create))
            return false;
        if (::access("/proc/self/fd", X_OK) == 0) {
            mFd.reset(::openat(mFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
            if (mFd.valid())
                return true;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(attempt);
            mFd.reset(::openat(mFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (mFd.valid()) {
                mName = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    int fd() const { return mFd.get(); }
    bool unnamed() const { return mName.empty(); }

    /// Gives an unnamed file a name in the folder; EEXIST when it is taken.
    bool link(const std::string& name)
    {
        if (::linkat(AT_FDCWD, procPath(mFd.get()).c_str(), mFolder, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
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

    bool close()
    {
        if (injected(FileStep::Close))
            return false;
        // The descriptor is gone after close() even when it reports an error.
        return ::close(mFd.release()) == 0;
    }

    bool renameTo(const std::string& name)
    {
        if (injected(FileStep::Rename) || ::renameat(mFolder, mName.c_str(), mFolder, name.c_str()) != 0)
            return false;
        mName.clear();
        return true;
    }

    /// The file now belongs to its final name: nothing to take away any more.
    void keep() { mName.clear(); }

private:
    int mFolder;
    Fd mFd;
    std::string mName;
};

} // namespace

void setFileFaultForTesting(std::function<int(FileStep)> fault)
{
    faultHook() = std::move(fault);
}

ReadOutcome readRegularFile(const std::string& path, std::int64_t maxBytes, std::string& bytes)
{
    if (injected(FileStep::Open))
        return ReadOutcome::CannotOpen;
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadOutcome::CannotOpen;
    if (info.st_size > maxBytes)
        return ReadOutcome::TooLarge;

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
            return ReadOutcome::CannotOpen;
        const ssize_t got = ::read(fd.get(), bytes.data() + total, bytes.size() - std::size_t(total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ReadOutcome::CannotOpen; // EAGAIN included: a read that would block has failed
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxBytes)
        return ReadOutcome::TooLarge;
    bytes.resize(std::size_t(total));
    return ReadOutcome::Ok;
}

WriteOutcome replaceFile(const std::string& path, std::string_view bytes)
{
    Target target;
    if (path.empty() || locate(path, target) != WriteOutcome::Ok)
        return WriteOutcome::CannotCreate;
    const Fd folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return WriteOutcome::CannotCreate;
    if (target.exists) {
        // The name must still be the file that was found, not something put there since.
        struct stat now {};
        if (::fstatat(folder.get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode)
            || now.st_dev != target.old.st_dev || now.st_ino != target.old.st_ino)
            return WriteOutcome::CannotCreate;
        if (folderForbidsReplacing(folder.get()))
            return WriteOutcome::WriteFailed;
    }

    NewFile file(folder.get());
    if (!file.create())
        return WriteOutcome::CannotCreate;
    if (!writeAll(file.fd(), bytes) || !copyOwnerAndMode(file.fd(), target))
        return WriteOutcome::WriteFailed;
    // Synced before it gets any name, so no name ever shows a file the disk may lose.
    if (injected(FileStep::Sync) || ::fdatasync(file.fd()) != 0)
        return WriteOutcome::WriteFailed;

    if (file.unnamed() && !target.exists) {
        // A new map takes its final name directly: no temporary name, nothing to rename.
        if (file.link(target.name)) {
            if (!file.close())
                return WriteOutcome::WriteFailed; // the new name is taken away again
            file.keep();
        } else if (errno == EEXIST) {
            return WriteOutcome::CannotCreate; // taken by someone else meanwhile
        } else {
            return WriteOutcome::WriteFailed;
        }
    } else {
        if (file.unnamed() && !file.linkTemporary())
            return WriteOutcome::WriteFailed;
        if (!file.close() || !file.renameTo(target.name))
            return WriteOutcome::WriteFailed;
    }

    // The new name itself must survive a power cut. Some file systems cannot sync a folder.
    if (injected(FileStep::SyncFolder) || (::fsync(folder.get()) != 0 && errno != EINVAL && errno != EROFS))
        return WriteOutcome::WriteFailed;
    return WriteOutcome::Ok;
}

} // namespace irrgarten
