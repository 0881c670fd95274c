#pragma once

#include "platform/core/Variant.h"

#include <string>

namespace plat {

// Options of GetRecords.
enum TGetRecordOption : int {
    grMetaData = 1, // the caller wants the field descriptors (always sent)
    grReset = 2, // start again from the first row, whatever OwnerData says
};

// The provider side of a client dataset: what an application server offers
// for one named provider. Every argument and result is a variant so that a
// late-bound call (AS_GetRecords and its siblings, docs/data-packets.md) can
// carry it.
class IProvider {
public:
    virtual ~IProvider();
    // Up to count rows (-1: all of them, 0: none, only the descriptors) as a
    // data packet, from the row that ownerData names (its integer offset;
    // empty: the first). Answers the rows sent in recsOut and the next offset
    // in ownerData.
    virtual Variant GetRecords(int count, int& recsOut, int options, const std::string& commandText,
                               Variant& params, Variant& ownerData) = 0;
    // Applies a delta in one transaction and answers the error list. When
    // maxErrors is not -1 and more errors than maxErrors occur, the provider
    // stops and applies nothing at all.
    virtual Variant ApplyUpdates(const Variant& delta, int maxErrors, int& errorCount, Variant& ownerData) = 0;
    virtual Variant DataRequest(const Variant& data) = 0;
};

// Whether an apply with this many errors was kept by the provider.
inline bool ApplyCommitted(int maxErrors, int errorCount)
{
    return maxErrors < 0 || errorCount <= maxErrors;
}

} // namespace plat
