// The database files a start finds in the data folder: any bytes as cl.mdb. The start either
// refuses and leaves every byte as it was, or goes on with a file that reads without a fault.
#include "fuzzsupport.h"

#include "app/schema.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::application();
    platform::setDataFolder(fuzz::scratch().filePath(QStringLiteral("data")));
    platform::SettingsStore::useFile(fuzz::scratch().filePath(QStringLiteral("settings.ini")));
    QString error;
    if (!app::ensureDataFolder(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = platform::dataFile(app::kMainFile);
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    QString error;
    if (!app::ensureDataFolder(&error)) {
        QFile f(path);
        fuzz::require(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, "a refused start leaves the file as it was");
        fuzz::require(error.contains(QStringLiteral("cl.mdb")), "a refused start names the file");
        return 0;
    }
    const platform::DatabaseFileCheck check = platform::checkDatabaseFile(path);
    fuzz::require(check.state == platform::DatabaseFileCheck::State::Sound, "a start goes on with a sound file");
    fuzz::require(check.versionMark == app::kSchemaVersion, "a start goes on with a marked file");
    return 0;
}
