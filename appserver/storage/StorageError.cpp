/*
 * Builds the storage exception: the message goes to the base class, kind and code stay here.
 */
#include "appserver/storage/StorageError.h"

namespace appsv::storage {

StorageError::StorageError(StorageErrorKind kind, std::string message, std::string engineCode)
    : plat::EDatabaseError(std::move(message))
    , m_kind(kind)
    , m_engineCode(std::move(engineCode))
{
}

} // namespace appsv::storage
