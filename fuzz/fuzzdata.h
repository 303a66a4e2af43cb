#pragma once
// The data folder of the targets that work on the program's databases: made once in the scratch
// folder, with every database file the first start builds and the main database open.
#include "fuzzsupport.h"

#include "app/maindb.h"
#include "app/schema.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/settings.h"

namespace fuzz {

inline void openDataFolder()
{
    application();
    platform::setDataFolder(scratch().filePath(QStringLiteral("data")));
    platform::SettingsStore::useFile(scratch().filePath(QStringLiteral("settings.ini")));
    QString error;
    if (!app::ensureDataFolder(&error) || app::OpenMainDatabase(nullptr, &error) != app::OpenStatus::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
}

// The engine's NOCASE comparison of two bound texts: their UTF-8 equal once ASCII letters are folded.
inline bool equalNoCase(const QString &a, const QString &b)
{
    const QByteArray x = platform::wellFormedText(a).toUtf8(), y = platform::wellFormedText(b).toUtf8();
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(x[i]) != fold(y[i]))
            return false;
    }
    return true;
}

} // namespace fuzz
