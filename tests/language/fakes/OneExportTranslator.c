/* A translator library that lacks "BIG5toGB". */
#include "translator/Razarodezo.h"

#include <string.h>

/* Hands the input back unchanged. The needed length is reported before the size check, so a
   refused caller knows what to allocate. */
int GBtoBIG5(const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    size_t capacity = *outputLength;
    *outputLength = inputLength;
    if (capacity < inputLength)
        return RAZARODEZO_BUFFER_TOO_SMALL;
    if (inputLength > 0)
        memcpy(output, input, inputLength);
    return RAZARODEZO_OK;
}
