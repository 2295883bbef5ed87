// libFuzzer target: arbitrary bytes as a Windows-style ini file (GBK). Every
// section and key it names is read back as text, integer, number and flag,
// and the contents are written out and read again: nothing may crash, what
// would be written is the input byte for byte, and it reads the same again.
// The round trip goes through the bytes save() writes and reload() reads, in
// memory: a file per input would cost more than the reading itself.
#include <cstdint>
#include <cstdlib>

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
    IniFile ini{QString(), false};  // no path: nothing is read from or written to disk
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ini.loadBytes(input);
    const QStringList values = readAll(ini);
    // Nothing was written, so what save() would write is the input itself,
    // and reading that again gives the same values.
    const QByteArray written = ini.bytes();
    if (written != input) std::abort();
    ini.loadBytes(written);
    if (readAll(ini) != values) std::abort();
    return 0;
}
