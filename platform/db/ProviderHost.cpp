/*
 * Exposes registered providers as late-bound automation methods. Each data call finds its provider
 * by the name in the first argument, unwraps the remaining variants into the types that IProvider
 * takes, and writes the output values back through the caller's references. An unknown name raises
 * before any provider is called.
 */
#include "platform/db/ProviderHost.h"

#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/DataPacket.h"

namespace plat {

IProvider::~IProvider() = default;

TProviderHost::TProviderHost()
{
    DefineMethod("AS_GetProviderNames", 0, [this](Args&) {
        Variant names = MakeList(static_cast<int>(m_names.size()));
        int i = 0;
        // The map is ordered by upper-case key, so the names come out in that order, not in the
        // order of adding, but spelled as added.
        for (const auto& [key, name] : m_names)
            names.At(i++) = name;
        return names;
    });
    // ProviderName, Count, var RecsOut, Options, CommandText, var Params, var OwnerData
    DefineMethod("AS_GetRecords", 7, [this](Args& a) {
        int recsOut = 0;
        Variant result = Provider(a[0].Deref().AsString())
                             .GetRecords(a[1].Deref().AsInt(), recsOut, a[3].Deref().AsInt(), a[4].Deref().AsString(),
                                         a[5].Deref(), a[6].Deref());
        // GetRecords fills an int, which is copied to the caller's variant after it returns; if it
        // raises, this argument stays untouched. Params and OwnerData are handed over by reference
        // instead, so the provider changes them directly.
        a[2].Deref() = recsOut;
        return result;
    });
    // ProviderName, Delta, MaxErrors, var ErrorCount, var OwnerData
    DefineMethod("AS_ApplyUpdates", 5, [this](Args& a) {
        int errorCount = 0;
        Variant result = Provider(a[0].Deref().AsString())
                             .ApplyUpdates(a[1].Deref(), a[2].Deref().AsInt(), errorCount, a[4].Deref());
        a[3].Deref() = errorCount;
        return result;
    });
    DefineMethod("AS_DataRequest", 2, [this](Args& a) {
        return Provider(a[0].Deref().AsString()).DataRequest(a[1].Deref());
    });
}

TProviderHost::~TProviderHost() = default;

void TProviderHost::AddProvider(const std::string& name, std::shared_ptr<IProvider> provider)
{
    const std::string key = UpperCase(name);
    // Adding a name again, in whatever case, replaces both the provider and its spelling:
    // "pvdMain" followed by "PVDMAIN" leaves one entry, listed as "PVDMAIN".
    m_providers[key] = std::move(provider);
    m_names[key] = name;
}

IProvider& TProviderHost::Provider(const std::string& name) const
{
    auto it = m_providers.find(UpperCase(name));
    if (it == m_providers.end())
        throw EOleError("Provider '" + name + "' not found");
    return *it->second;
}

} // namespace plat
