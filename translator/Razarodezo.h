/* The translator library's interface: plain C, so that a library built by any
 * toolchain can take this one's place. See docs/translator-abi.md. */
#ifndef RAZARODEZO_H
#define RAZARODEZO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RAZARODEZO_OK 0
#define RAZARODEZO_BUFFER_TOO_SMALL 1
#define RAZARODEZO_FAILED (-1)

/* Converts inputLength bytes of GB (code page 936) text into Big5 (code page
 * 950) text, or back. The caller owns both buffers. On entry *outputLength is
 * the capacity of output (output may be NULL when it is 0); on return it is
 * the length of the complete result, or of the error text.
 *   RAZARODEZO_OK               output holds the whole result;
 *   RAZARODEZO_BUFFER_TOO_SMALL nothing useful was written: call again with
 *                               a buffer of at least *outputLength bytes;
 *   RAZARODEZO_FAILED           output holds an error text (cut to the
 *                               capacity).
 * No terminating zero is written or expected; the input may hold zero bytes.
 * Both functions may be called from any thread. */
typedef int (*RazarodezoConvertFn)(const char* input, size_t inputLength, char* output,
                                   size_t* outputLength);

int GBtoBIG5(const char* input, size_t inputLength, char* output, size_t* outputLength);
int BIG5toGB(const char* input, size_t inputLength, char* output, size_t* outputLength);

#ifdef __cplusplus
}
#endif

#endif
