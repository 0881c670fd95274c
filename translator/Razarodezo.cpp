/*
 * Exposes the two conversions as C functions that report through a status code. Both go through
 * Run, which checks the arguments, hands the conversion a sink over the caller's buffer and maps
 * the outcome to a code. The length argument carries the capacity in and the result size out, so
 * it is overwritten only at the end.
 */
#include "translator/Razarodezo.h"

#include "translator/Translation.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#define RAZARODEZO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void DeliverError(const std::string& text, char* output, size_t* outputLength)
{
    // Must be read before the next line replaces it with the full text length.
    const size_t capacity = output ? *outputLength : 0;
    *outputLength = text.size();
    if (capacity > 0)
        std::memcpy(output, text.data(), std::min(capacity, text.size()));
}

// No exception may cross the C boundary. The pieces go straight into the
// caller's buffer while they fit; past that they are only counted, so a
// result is never held twice.
template <typename Convert>
int Run(Convert convert, const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    if (!outputLength)
        return RAZARODEZO_FAILED;
    if (!input && inputLength > 0) {
        DeliverError("no input text", output, outputLength);
        return RAZARODEZO_FAILED;
    }
    const size_t capacity = output ? *outputLength : 0;
    size_t length = 0;
    const auto sink = [&](std::string_view piece) {
        // The length grows even when a piece is not copied, so no later piece can land after a
        // gap. With capacity 10 and pieces of 8, 5 and 1 bytes, only the first is copied and 14 is
        // reported.
        if (length + piece.size() <= capacity && !piece.empty())
            std::memcpy(output + length, piece.data(), piece.size());
        length += piece.size();
    };
    try {
        convert(std::string_view(input ? input : "", inputLength), sink);
    } catch (const std::exception& e) {
        DeliverError(e.what(), output, outputLength);
        return RAZARODEZO_FAILED;
    } catch (...) {
        DeliverError("unknown failure", output, outputLength);
        return RAZARODEZO_FAILED;
    }
    *outputLength = length;
    return length <= capacity ? RAZARODEZO_OK : RAZARODEZO_BUFFER_TOO_SMALL;
}

} // namespace

RAZARODEZO_EXPORT int GBtoBIG5(const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    return Run(razarodezo::GBToBig5, input, inputLength, output, outputLength);
}

RAZARODEZO_EXPORT int BIG5toGB(const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    return Run(razarodezo::Big5ToGB, input, inputLength, output, outputLength);
}
