#pragma once
// Read and write access to Client.ini for code that must not build the path.
#include <QString>

namespace pravex {

class TLoadIniFile_Inf {
public:
    virtual ~TLoadIniFile_Inf() = default;
    virtual int ReadClientInteger(const QString& section, const QString& key, int def) = 0;
    virtual QString ReadClientString(const QString& section, const QString& key, const QString& def) = 0;
    // Writes throw std::runtime_error when the file cannot be written.
    virtual void WriteClientInteger(const QString& section, const QString& key, int value) = 0;
    virtual void WriteClientString(const QString& section, const QString& key, const QString& value) = 0;
};

}  // namespace pravex
