#include "rmkit/object_names.h"

#include <algorithm>
#include <new>

namespace {

char NameBuffer[256];
char ClassNameBuffer[256];

// The whole text of a query under the GetName buffer contract: its size first, then the text
// into room of that size; "" when either step fails.
template <class Query>
std::string QueryWhole(Query query)
{
    DWORD size = 0;
    if (FAILED(query(&size, nullptr)) || size == 0)
        return {};
    std::string text(size, '\0');
    if (FAILED(query(&size, text.data())) || size == 0)
        return {};
    text.resize(std::min<std::size_t>(size - 1, text.size()));
    return text;
}

// The query's text in buffer, cut to the buffer when it is longer: the query refuses a buffer
// too small and leaves it as it was, which would hand back the text of the call before.
template <class Query>
const char* QueryInto(char (&buffer)[256], Query query)
{
    try {
        DWORD size = sizeof buffer;
        if (SUCCEEDED(query(&size, buffer)))
            return buffer;
        const std::string whole = QueryWhole(query);
        const std::size_t kept = std::min(whole.size(), sizeof buffer - 1);
        whole.copy(buffer, kept);
        buffer[kept] = '\0';
        return buffer;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

const char* ObjectName(IDirect3DRMObject* object)
{
    if (!object)
        return "";
    return QueryInto(NameBuffer, [&](LPDWORD size, LPSTR buffer) { return object->GetName(size, buffer); });
}

const char* ObjectClassName(IDirect3DRMObject* object)
{
    if (!object)
        return "";
    return QueryInto(ClassNameBuffer, [&](LPDWORD size, LPSTR buffer) { return object->GetClassName(size, buffer); });
}

std::string WholeObjectName(IDirect3DRMObject* object)
{
    if (!object)
        return {};
    return QueryWhole([&](LPDWORD size, LPSTR buffer) { return object->GetName(size, buffer); });
}
