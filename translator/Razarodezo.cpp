#include "translator/Razarodezo.h"

#include "translator/Translation.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#define RAZARODEZO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int Deliver(const std::string& text, int status, char* output, size_t* outputLength)
{
    const size_t capacity = output ? *outputLength : 0;
    *outputLength = text.size();
    if (status == RAZARODEZO_FAILED) {
        if (capacity > 0)
            std::memcpy(output, text.data(), std::min(capacity, text.size()));
        return status;
    }
    if (text.size() > capacity)
        return RAZARODEZO_BUFFER_TOO_SMALL;
    if (!text.empty())
        std::memcpy(output, text.data(), text.size());
    return RAZARODEZO_OK;
}

// No exception may cross the C boundary.
template <typename Convert>
int Run(Convert convert, const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    if (!outputLength)
        return RAZARODEZO_FAILED;
    if (!input && inputLength > 0)
        return Deliver("no input text", RAZARODEZO_FAILED, output, outputLength);
    try {
        return Deliver(convert(std::string_view(input ? input : "", inputLength)), RAZARODEZO_OK, output,
                       outputLength);
    } catch (const std::exception& e) {
        return Deliver(e.what(), RAZARODEZO_FAILED, output, outputLength);
    } catch (...) {
        return Deliver("unknown failure", RAZARODEZO_FAILED, output, outputLength);
    }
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
