/*
 * Reads and writes the general settings group: company, telephone and address, and the text-output
 * and simple wind-check choices. Saving writes all five keys in one set() call and also updates
 * the program-wide flags.
 */
#include "generalsettings.h"

#include "shared.h"
#include "platform/settings.h"

using namespace Qt::StringLiterals;

namespace app {

GeneralSettings LoadGeneralSettings()
{
    using platform::SettingsStore;
    GeneralSettings s;
    // An absent key reads as an empty string.
    s.company = SettingsStore::get(kSettingsGeneral, kKeyCompany, QString());
    s.telephone = SettingsStore::get(kSettingsGeneral, kKeyTelephone, QString());
    s.address = SettingsStore::get(kSettingsGeneral, kKeyAddress, QString());
    // The choices in effect, read as start-up reads them, so saving other fields keeps them.
    s.textOutput = StoredOutputFileType() != 0;
    s.simpleWindCheck = StoredWindCheck() != 0;
    return s;
}

bool SaveGeneralSettings(const GeneralSettings &settings, QString *error)
{
    const bool stored = platform::SettingsStore::set(
        kSettingsGeneral,
        {{kKeyCompany, settings.company},
         {kKeyTelephone, settings.telephone},
         {kKeyAddress, settings.address},
         {kKeyOutputFileType, settings.textOutput ? u"1"_s : u"0"_s},
         {kKeyWindCheck, settings.simpleWindCheck ? u"1"_s : u"0"_s}},
        error);
    // The flags change even when storing failed, so the running session uses the new choices
    // though they may not survive a restart; the return value tells the caller.
    OutPutFileTypeFlag = settings.textOutput ? 1 : 0;
    FYOptionFlag = settings.simpleWindCheck ? 1 : 0;
    return stored;
}

} // namespace app
