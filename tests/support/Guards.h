#pragma once

// Changes to the process or the file system that tests make for their lifetime and undo
// however the test leaves: a file size limit, an injected fault of the writer, inode flags,
// fs.protected_symlinks, another effective user.

#include "SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace irrgarten::testing {

using namespace Qt::StringLiterals;

/// Lowers the soft file size limit for its lifetime, with SIGXFSZ ignored so that a write past
/// the limit fails with EFBIG instead of ending the test. Restored however the test leaves.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        mHaveOld = getrlimit(RLIMIT_FSIZE, &mOld) == 0;
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = mOld;
        lowered.rlim_cur = bytes;
        mActive = mHaveOld && setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        if (mHaveOld)
            setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return mActive; }

private:
    rlimit mOld{};
    bool mHaveOld = false;
    bool mActive = false;
    void (*mOldHandler)(int) = SIG_DFL;
};

/// Makes one step of reading or saving fail with an errno for its lifetime.
class InjectedFault {
public:
    InjectedFault(FileStep step, int error)
    {
        setFileFaultForTesting([=](FileStep now) { return now == step ? error : 0; });
    }
    explicit InjectedFault(std::function<int(FileStep)> fault) { setFileFaultForTesting(std::move(fault)); }
    ~InjectedFault() { setFileFaultForTesting({}); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
};

/// Sets inode flags such as FS_APPEND_FL on a folder for its lifetime (root on ext4 and the
/// like); a folder that stays append-only could not be cleaned up.
class InodeFlags {
public:
    InodeFlags(const QString& path, int flags) : mFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY))
    {
        mActive = mFd >= 0 && ::ioctl(mFd, FS_IOC_GETFLAGS, &mOld) == 0;
        int set = mOld | flags;
        mActive = mActive && ::ioctl(mFd, FS_IOC_SETFLAGS, &set) == 0;
    }
    ~InodeFlags()
    {
        if (mActive)
            ::ioctl(mFd, FS_IOC_SETFLAGS, &mOld);
        if (mFd >= 0)
            ::close(mFd);
    }
    InodeFlags(const InodeFlags&) = delete;
    InodeFlags& operator=(const InodeFlags&) = delete;

    bool active() const { return mActive; }

private:
    int mFd;
    int mOld = 0;
    bool mActive = false;
};

/// Sets fs.protected_symlinks for its lifetime and puts the old value back.
class ProtectedSymlinks {
public:
    ProtectedSymlinks()
    {
        QFile file(kPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        mOld = file.readAll().trimmed();
        mActive = mOld == "1" || write("1");
    }
    ~ProtectedSymlinks()
    {
        if (mActive && mOld != "1")
            write(mOld);
    }
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

    bool active() const { return mActive; }

private:
    static inline const QString kPath = u"/proc/sys/fs/protected_symlinks"_s;
    static bool write(const QByteArray& value)
    {
        QFile file(kPath);
        return file.open(QIODevice::WriteOnly) && file.write(value + '\n') > 0 && file.flush();
    }

    QByteArray mOld;
    bool mActive = false;
};

/// Acts as another user (the effective uid only) for its lifetime; root only.
class EffectiveUser {
public:
    explicit EffectiveUser(uid_t uid) : mActive(::seteuid(uid) == 0) {}
    ~EffectiveUser()
    {
        if (mActive)
            (void)::seteuid(0);
    }
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

    bool active() const { return mActive; }

private:
    bool mActive;
};

} // namespace irrgarten::testing
