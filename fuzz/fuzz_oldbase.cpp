// Backups (.MBK) and older databases: a restore and an import of any file leave a main database
// that still opens, and refuse what they cannot read.
#include "fuzzdata.h"

#include "app/backupstore.h"
#include "drawing/import.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::openDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::inputFile(data, size, QStringLiteral("old.MBK"));
    app::BackupStore backups;
    (void)backups.restoreFrom(path);
    QString error;
    (void)drawing::ImportOldDatabase(path, &error);
    fuzz::require(app::mainDb().isOpen(), "the main database stays open");
    return 0;
}
