/* A translator library built apart from the system: "GBtoBIG5" always
 * reports a failure, "BIG5toGB" answers far more than the caller's first
 * buffer holds (each input byte a hundred times). */
#include "translator/Razarodezo.h"

#include <string.h>

int GBtoBIG5(const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    static const char message[] = "odd translator refuses";
    size_t capacity = *outputLength;
    (void)input;
    (void)inputLength;
    *outputLength = sizeof message - 1;
    memcpy(output, message, capacity < sizeof message - 1 ? capacity : sizeof message - 1);
    return RAZARODEZO_FAILED;
}

int BIG5toGB(const char* input, size_t inputLength, char* output, size_t* outputLength)
{
    size_t capacity = *outputLength;
    size_t i;
    *outputLength = inputLength * 100;
    if (capacity < inputLength * 100)
        return RAZARODEZO_BUFFER_TOO_SMALL;
    for (i = 0; i < inputLength * 100; ++i)
        output[i] = input[i / 100];
    return RAZARODEZO_OK;
}
