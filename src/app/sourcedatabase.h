#pragma once
// A database file chosen as the source of a restore or an import, checked and ready to be read.
#include <QString>
#include <memory>

namespace platform {
class PrivateCopy;
}

namespace app {

// The file is copied into the user's private temporary folder and only the copy is opened: the
// chosen file is only read, whoever else may write its folder, and a journal left beside it
// changes nothing. What the command reads afterwards is the copy that was checked.
class SourceDatabase
{
public:
    explicit SourceDatabase(const QString &path);
    ~SourceDatabase();
    SourceDatabase(const SourceDatabase &) = delete;
    SourceDatabase &operator=(const SourceDatabase &) = delete;

    // Why the file cannot be read as a source, in the user's words; empty when it can.
    QString problem() const { return m_problem; }
    // The file is one of the program's own databases (the caller says what that means for it).
    bool isOwnDatabase() const { return m_own; }
    // The checked copy, to open or attach while this object lives; empty after a problem.
    QString copyPath() const;

private:
    QString m_problem;
    bool m_own = false;
    std::unique_ptr<platform::PrivateCopy> m_copy;
};

} // namespace app
