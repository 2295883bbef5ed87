// libFuzzer target: arbitrary bytes as a Windows-style ini file (GBK). Every
// section and key it names is read back as text, integer, number and flag,
// and the file is written out and read again twice: nothing may crash, and
// once written (bytes that are not GBK become "?") a file must read the same
// after every further round trip.
#include <cstdlib>

#include "FuzzFile.h"
#include "base/IniFile.h"

using namespace pravex;

namespace {

QStringList readAll(const IniFile& ini) {
    QStringList values;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            values << section << key << ini.readString(section, key);
            ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0);
            ini.readBool(section, key, false);
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::inputFile(data, size, "fuzz.ini");
    IniFile first(path, false);
    readAll(first);
    if (!first.save()) return 0;
    IniFile second(path, false);
    const QStringList written = readAll(second);
    if (!second.save()) return 0;
    IniFile third(path, false);
    if (readAll(third) != written) std::abort();
    return 0;
}
