#pragma once
// A list of texts, each carrying a record the list owns: the shape of the enumeration lists
// (item text = a key such as a GUID text, attached = what was enumerated under it).

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

template <class TRecord>
class TRecordList {
public:
    struct TItem {
        std::string Text;
        std::unique_ptr<TRecord> Object;  // owned; may be null
    };

    std::size_t Count() const { return FItems.size(); }
    const std::string& Strings(std::size_t index) const { return FItems.at(index).Text; }
    // The record of an item; null for an index out of range or an item without one.
    const TRecord* Objects(std::size_t index) const
    {
        return index < FItems.size() ? FItems[index].Object.get() : nullptr;
    }
    void Add(std::string text, std::unique_ptr<TRecord> record)
    {
        FItems.push_back({std::move(text), std::move(record)});
    }
    // Deletes every record and empties the list.
    void Clear() { FItems.clear(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TItem> FItems;
};

// Creates the list on first use, else deletes its records and empties it.
template <class TRecord>
void ClearRecordList(std::unique_ptr<TRecordList<TRecord>>& list)
{
    if (!list)
        list = std::make_unique<TRecordList<TRecord>>();
    else
        list->Clear();
}

// Appends a record, creating the list on first use.
template <class TRecord>
void AddRecord(std::unique_ptr<TRecordList<TRecord>>& list, std::string text, std::unique_ptr<TRecord> record)
{
    if (!list)
        list = std::make_unique<TRecordList<TRecord>>();
    list->Add(std::move(text), std::move(record));
}
