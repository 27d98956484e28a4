/*
 * Implements the INI-file writers. Integers and booleans are turned into strings and passed to
 * WriteString. TIniFile hands each key straight to the profile writer as a one-entry batch.
 * TMemIniFile checks each key and queues it until UpdateFile writes the whole queue in one call.
 * Any failure raises through RaiseUnableToWrite, which names the file.
 */
#include "platform/ui/ini_file.h"

#include "platform/ui/exceptions.h"

namespace {

TProfileEntry EntryOf(const QString& section, const QString& key, const QString& value)
{
    return {section.toStdString(), key.toStdString(), value.toStdString()};
}

}  // namespace

void TCustomIniFile::WriteInteger(const QString& section, const QString& key, long long value)
{
    WriteString(section, key, QString::number(value));
}

void TCustomIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomIniFile::RaiseUnableToWrite() const
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(FFileName));
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!WritePrivateProfileStrings({EntryOf(section, key, value)}, FileName().toStdString()))
        RaiseUnableToWrite();
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    TProfileEntry entry = EntryOf(section, key, value);
    // The entry is checked when it is written, so a bad key raises here and never enters the
    // queue.
    if (!IsProfileEntry(entry)) RaiseUnableToWrite();
    FEntries.push_back(std::move(entry));
}

void TMemIniFile::UpdateFile()
{
    if (!WritePrivateProfileStrings(FEntries, FileName().toStdString())) RaiseUnableToWrite();
    // Reached only after a successful write; on failure the exception skips it and the queue is
    // kept for another UpdateFile.
    FEntries.clear();
}
