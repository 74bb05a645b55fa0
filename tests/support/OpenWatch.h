#pragma once

// Which files a test's code opened: inotify on a folder.

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

namespace irrgarten::testing {

/// The names of the files in a folder that were opened while it watched (inotify).
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (mFd < 0 || inotify_add_watch(mFd, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
            qFatal("inotify not available");
    }
    ~OpenWatch() { ::close(mFd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(mFd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0) // 0: the folder itself, listed
                    names << QString::fromUtf8(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int mFd;
};

} // namespace irrgarten::testing
