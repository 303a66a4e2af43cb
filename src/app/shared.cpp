/*
 * Holds the process-wide login state and the two general settings flags, and reads those flags
 * from the settings store under kSettingsGeneral, with a per-key default.
 */
#include "shared.h"

#include "platform/numtext.h"
#include "platform/settings.h"

using namespace Qt::StringLiterals;

namespace app {

bool LoginOK = false;
QString CurUserName;
QString CurUserAuth;
QString CurUserPwd;
qint16 OutPutFileTypeFlag = 0;
qint16 FYOptionFlag = 0;

qint16 settingToInt16(const QString &text, qint16 defaultValue)
{
    if (!platform::isNumeric(text))
        return defaultValue;
    // A numeric text is rounded into the qint16 range. An empty result means it does not fit, and
    // it gives the default, as does a text that is not numeric at all.
    const auto v = platform::roundHalfEven(platform::val(text), -32768, 32767);
    return v ? qint16(*v) : defaultValue;
}

namespace {
qint16 storedNumber(const QString &key, qint16 defaultValue)
{
    return settingToInt16(platform::SettingsStore::get(kSettingsGeneral, key, QString::number(defaultValue)),
                          defaultValue);
}
} // namespace

qint16 StoredOutputFileType() { return storedNumber(u"OutPutFileType"_s, 0); }
qint16 StoredWindCheck() { return storedNumber(u"FYOPTION"_s, 1); }

void LoadStartupSettings()
{
    OutPutFileTypeFlag = StoredOutputFileType();
    FYOptionFlag = StoredWindCheck();
}

} // namespace app
