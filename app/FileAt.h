// Files and folders reached relative to an opened folder and never through a link, so that what
// deployment and the runtime folder create, replace or remove cannot lead outside their folder.
#pragma once

#include <QByteArray>
#include <QString>

struct stat;

namespace qorvanel::app {

// An owned file descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept;
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool isValid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

enum class EntryType { Missing, File, Folder, Link, Other };

// A folder the caller names: links on its path are followed, as the user may have made them.
Descriptor openFolder(const QString &path);
// The folder name inside folder; invalid when name is anything but a real folder.
Descriptor openFolderAt(int folder, const QByteArray &name);
EntryType entryTypeAt(int folder, const QByteArray &name);
// Removes whatever lies at name: a link as a link, a folder with everything in it. Whether
// nothing is there afterwards.
bool removeAt(int folder, const QByteArray &name);
// Removes whatever lies at path, the last component not followed.
bool removeEntry(const QString &path);
// The names in a folder, "." and ".." left out.
QList<QByteArray> namesIn(int folder);
// Whether the process has (nearly) as many descriptors open as it may: every open then fails, and
// the folders it names are not the cause.
bool descriptorsExhausted();
// Whether two stats are of one and the same file.
bool sameFile(const struct stat &a, const struct stat &b);

} // namespace qorvanel::app
