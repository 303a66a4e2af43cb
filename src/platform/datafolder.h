#pragma once
// Where the database files live: the application data folder, or a folder a test chose.
#include <QString>
#include <memory>

class QLockFile;

namespace platform {

QString dataFolder();
void setDataFolder(const QString &path);
// The full path of a file in the data folder.
QString dataFile(const QString &name);

// Lets only the user in: takes every right of the group and of others away (a folder 0755 becomes
// 0700, a file 0644 0600; its databases hold clients, prices and the accounts), and keeps the
// user's own as they are. False when the path is not this user's or cannot be changed.
bool keepToOwner(const QString &path);

// Whether the file system of `path` has no room left for a user's data or new files.
bool diskIsFull(const QString &path);

// Whether this process may write `path` (a file, or new entries into a folder) as the system
// answers it: false on a read-only mount or without the right.
bool canWrite(const QString &path);

// Moves `from` to `to`, replacing an existing file in one step; false with *error on failure.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// The single-instance lock: a file beside the data folder's real path (links resolved), so that it
// is taken before the folder is made or repaired, and a start through a link to the folder meets
// the lock of a start through its path. Readable by the user only. Empty when another running instance holds it (a crashed instance's lock is
// taken over), or when the lock file cannot be written: then *error says why (a full disk).
std::unique_ptr<QLockFile> lockDataFolder(QString *error = nullptr);

// Whether two paths name the same file: where both exist, the same device and inode (symbolic and
// hard links alike); otherwise the same cleaned absolute path.
bool sameFile(const QString &a, const QString &b);

} // namespace platform
