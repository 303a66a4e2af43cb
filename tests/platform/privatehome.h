#pragma once
// The temporary folder and the home folder of one test, in place of the user's own.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <vector>

namespace testfixture {

// Sets TMPDIR, HOME (with its Documents folder) and XDG_CONFIG_HOME under `root` while it lives.
class PrivateHome
{
public:
    explicit PrivateHome(const QString &root)
    {
        for (const char *name : {"TMPDIR", "HOME", "XDG_CONFIG_HOME"})
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        QDir().mkpath(root + QStringLiteral("/tmp"));
        QDir().mkpath(root + QStringLiteral("/home/Documents"));
        qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
        qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    }
    ~PrivateHome()
    {
        for (const Saved &v : m_saved) {
            if (v.set)
                qputenv(v.name, v.value);
            else
                qunsetenv(v.name);
        }
    }

private:
    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

} // namespace testfixture
