#pragma once
// The INI-file components: keys of one profile file written through the system's profile writer.
// A key that cannot be written raises EIniFileException "Unable to write to <file>".

#include "platform/sys/profile.h"

#include <QString>

#include <vector>

class TCustomIniFile {
public:
    explicit TCustomIniFile(QString fileName) : FFileName(std::move(fileName)) {}
    virtual ~TCustomIniFile() = default;
    const QString& FileName() const { return FFileName; }

    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    void WriteInteger(const QString& section, const QString& key, long long value);
    // "1" for true, "0" for false.
    void WriteBool(const QString& section, const QString& key, bool value);

protected:
    [[noreturn]] void RaiseUnableToWrite() const;

private:
    QString FFileName;
};

// Writes each key into the file at once.
class TIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
};

// Keeps the keys written until UpdateFile puts all of them into the file with one read and one
// replace of it, the file's text then being what as many TIniFile writes would have made. A key
// that could not be written raises at once; nothing is written then.
class TMemIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void UpdateFile();

private:
    std::vector<TProfileEntry> FEntries;
};
